#pragma once
// けんてい: drill a 段 up (あがり), down (さがり) or shuffled (ばらばら),
// hear each question, answer without the answer in view, earn a stamp per
// mode, and review the facts the child gets wrong (にがて). Built only when
// the page is first shown. The record it shows and keeps answers in is
// handed to it; the grown-ups' side is asked for, not opened, here.

#include "ui/child/KenteiServices.h"

#include "drill/Drill.h"
#include "progress/Children.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace services {
class ChildRecord;
}

namespace ui {

class Announcer;
class ChildChooser;
class DanButton;
class FactMap;
class KenteiRound;

class KenteiPage : public QWidget {
    Q_OBJECT
public:
    KenteiPage(KenteiServices services, QWidget* parent);
    ~KenteiPage() override;

    // The page's focusable controls in tab order (the map's 81 facts one stop).
    QList<QWidget*> tabOrder() const;
    // Puts them in the window's tab order after `before`.
    void placeInTabOrder(QWidget* before);

    // The record to show and keep answers in, opened elsewhere and kept
    // there; none when nothing can be kept. `message` is the status line.
    void setRecord(services::ChildRecord* record, const QString& message, bool inClass);
    services::ChildRecord* record() const { return record_; }
    // At a class's seat, how long the page waits untouched before it asks
    // who is there again.
    void setSeatIdle(int milliseconds);
    bool inClass() const { return inClass_; }

    drill::Mode mode() const { return mode_; }
    void setMode(drill::Mode mode);
    void startDan(int dan);
    void startReview();
    void leaveRound();

    bool inRound() const;
    // The round in progress: its 段 (0 for a review) and mode.
    int roundDan() const;
    drill::Mode roundMode() const;
    QString statusText() const;
    void showStatus(const QString& text);
    const QList<drill::RecordedAnswer>& answers() const { return rows_; }
    std::vector<drill::Fact> nigateFacts() const;

    // Whose turn it is: the name shown, and changing it.
    QString childName() const;
    void showChooser();
    bool chooseChild(qint64 id);
    void addChild(const QString& name);
    // The record's children or answers changed elsewhere.
    void reloadChild();

    // Another part's panel in the page's place (the grown-ups' gate):
    // Escape leaves it, as showChoosing does, for `backTo`.
    void addPanel(QWidget* panel);
    void showPanel(QWidget* panel, QWidget* backTo);
    void showChoosing(QWidget* focus);

    // Controls, named for tests and screen readers.
    std::array<DanButton*, 10> danButtons{}; // [1..9]
    std::array<QPushButton*, 3> modeButtons{};
    QPushButton* nigateButton = nullptr;
    FactMap* map = nullptr;
    QLabel* status = nullptr;
    KenteiRound* round = nullptr;
    QLabel* roundTitle = nullptr; // the round's, named here as before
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

signals:
    // おうちの　かた was pressed.
    void grownUpsAsked();
    void childChosen(qint64 id);
    void childAdded(qint64 id);
    // A round's answers are all in.
    void roundFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildChoosing(QWidget* view);
    void start(std::vector<drill::Fact> facts, drill::Mode mode, int dan);
    void keep(const drill::RecordedAnswer& answer);
    void refresh();
    void showPlan();
    bool waitsForPupil();
    // A class's seat that has never had the names: rounds for practice only.
    bool practiceOnly() const;
    void askWhoIsThere();
    std::vector<drill::Fact> factsThatAre(drill::Standing standing) const;

    KenteiServices s_;
    services::ChildRecord* record_ = nullptr;
    bool inClass_ = false;
    QTimer* idle_ = nullptr;              // a seat untouched for a while: whose turn is asked again
    QList<progress::Child> chooserShows_; // the names on the chooser's buttons
    QList<drill::RecordedAnswer> rows_;   // this child's, this session's too, kept or not
    QString storeMessage_;
    drill::Mode mode_ = drill::Mode::Agari;

    QStackedWidget* views_ = nullptr;
    QWidget* choosing_ = nullptr;
    QWidget* panelBackTo_ = nullptr;
};

} // namespace ui
