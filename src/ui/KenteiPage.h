#pragma once
// けんてい: drill a 段 up (あがり), down (さがり) or shuffled (ばらばら),
// hear each question, answer without the answer in view, earn a stamp per
// mode, and review the facts the child gets wrong (にがて). Built and its
// record opened only when the page is first shown.

#include "classroom/ClassConfig.h"
#include "classroom/ClassLink.h"
#include "drill/Drill.h"
#include "progress/Children.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace facts {
class RandomSource;
}
namespace services {
class ChildRecord;
}

namespace ui {

class Announcer;
class ChildChooser;
class DanButton;
class FactMap;
class GrownUpsGate;
class GrownUpsView;
class TeacherView;

// What the page touches, handed in so tests can stand in for each.
struct KenteiServices {
    std::function<void(const QString& fileName)> play; // may throw services::Error
    std::function<bool()> isPlaying;
    std::function<bool()> effectsOn;
    std::function<void()> beep;
    facts::RandomSource* random = nullptr;
    const drill::Clock* clock = nullptr;
    QString storePath;
    // A screen reader is running: feedback is then read whole, and the
    // round goes on only when the child presses Enter or Space.
    std::function<bool()> screenReader;
    QString reportsPlugin; // the grown-ups' charts and the card
    // A class's server (kazukko/class.ini), or none: the family's record.
    std::optional<classroom::ClassConfig> classConfig;
    classroom::LinkTimes classTimes;
};

class KenteiPage final : public QWidget {
    Q_OBJECT
public:
    KenteiPage(KenteiServices services, QWidget* parent);
    ~KenteiPage() override;

    // The page's focusable controls in tab order (the map's 81 facts one stop).
    QList<QWidget*> tabOrder() const;
    // Puts them in the window's tab order after `before`.
    void placeInTabOrder(QWidget* before);

    // Opens the record and shows what it holds; the window calls it once.
    void openRecord();

    drill::Mode mode() const { return mode_; }
    void setMode(drill::Mode mode);
    void startDan(int dan);
    void startReview();
    void leaveRound();

    bool inRound() const { return round_ != nullptr; }
    // The round in progress: its 段 (0 for a review) and mode.
    int roundDan() const { return roundDan_; }
    drill::Mode roundMode() const { return roundMode_; }
    QString statusText() const;
    const QList<drill::RecordedAnswer>& answers() const { return rows_; }
    std::vector<drill::Fact> nigateFacts() const;

    // Whose turn it is: the name shown, and changing it.
    QString childName() const;
    services::ChildRecord* record() const { return store_.get(); }
    bool inClass() const;
    void showChooser();
    bool chooseChild(qint64 id);
    void addChild(const QString& name);
    // The grown-ups' gate, then their view.
    void openGate();
    void openGrownUps();
    GrownUpsView* grownUpsView() const;
    TeacherView* teacherView() const; // a teacher's login: the class

    // Controls, named for tests and screen readers.
    std::array<DanButton*, 10> danButtons{}; // [1..9]
    std::array<QPushButton*, 3> modeButtons{};
    QPushButton* nigateButton = nullptr;
    FactMap* map = nullptr;
    QLabel* status = nullptr;
    QLabel* roundTitle = nullptr;
    QLabel* question = nullptr;
    QLineEdit* input = nullptr;
    QLabel* feedback = nullptr;
    QLabel* hint = nullptr;
    QPushButton* backButton = nullptr;
    Announcer* announcer = nullptr;
    QLabel* childLabel = nullptr;
    QPushButton* changeChildButton = nullptr;
    QPushButton* grownUpsButton = nullptr;
    ChildChooser* chooser = nullptr;
    GrownUpsGate* gate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Step { Ask, Feedback, Done };
    void buildChoosing(QWidget* view);
    void buildRound(QWidget* view);
    void start(std::vector<drill::Fact> facts, drill::Mode mode, int dan);
    void askNext();
    void submit();
    void showFeedback(const QString& text);
    void afterFeedback();
    void finish();
    void refresh();
    void showStatus(const QString& text);
    void reloadChild();
    void showChoosing(QWidget* focus);
    std::vector<drill::Fact> factsThatAre(drill::Standing standing) const;

    KenteiServices s_;
    void openClass(const classroom::ClassConfig& config);
    void showPlan();
    QString classLine() const;

    std::unique_ptr<services::ChildRecord> store_;
    QList<progress::Child> chooserShows_; // the names on the chooser's buttons
    QList<drill::RecordedAnswer> rows_;   // this child's, this session's too, kept or not
    QString storeMessage_;
    drill::Mode mode_ = drill::Mode::Agari;

    QStackedWidget* views_ = nullptr;
    QWidget* choosing_ = nullptr;
    QWidget* rounding_ = nullptr;
    QTimer* voiceDone_ = nullptr;
    QTimer* questionVoice_ = nullptr;
    QPointer<GrownUpsView> grownUps_;
    QPointer<TeacherView> teacher_;

    std::unique_ptr<drill::Round> round_;
    drill::Mode roundMode_ = drill::Mode::Agari;
    int roundDan_ = 0;
    QString roundId_;
    Step step_ = Step::Ask;
};

} // namespace ui
