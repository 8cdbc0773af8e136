#pragma once
// The class for its teacher, in a window of its own: every pupil's stamps
// by 段, the facts the class finds にがて, the class's answers per day, any
// pupil opened into the per-child view; the roster (add, rename, import,
// remove with a CSV copy) and the plan; the cards of the whole class in
// one PDF. What it shows is the seat's copy of the server's record, so it
// opens at once; every change goes to the server, which has the last word.

#include "drill/Drill.h"
#include "progress/Children.h"
#include "progress/Report.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace classroom {
class ClassStore;
}

namespace ui {

class Announcer;
class GrownUpsView;
class ReportsPlugin;

struct TeacherServices {
    classroom::ClassStore* store = nullptr;
    QString pluginPath;
    const drill::Clock* clock = nullptr;
    QString copyFolder; // where a removed pupil's answers are kept
};

class TeacherView final : public QWidget {
    Q_OBJECT
public:
    explicit TeacherView(TeacherServices services, QWidget* parent = nullptr);
    ~TeacherView() override;

    progress::Period period() const;
    // The pupil's own view, as at home, over the class's record.
    GrownUpsView* openPupil(qint64 id);
    GrownUpsView* pupilView() const;
    bool busy() const { return busy_; }
    // The class's cards, a page each, in the roster's order.
    QList<progress::Card> cards() const;

    QComboBox* periodBox = nullptr;
    QPushButton* closeButton = nullptr;
    QLabel* serverLine = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* stampTable = nullptr; // pupils × 段
    QPushButton* openButton = nullptr;
    QLabel* nigateEmpty = nullptr;
    QTableWidget* nigateTable = nullptr; // the class's にがて facts
    QLabel* dayEmpty = nullptr;
    QTableWidget* dayTable = nullptr;
    QWidget* dayChart = nullptr;
    QListWidget* pupilList = nullptr;
    QLineEdit* nameEdit = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* exportButton = nullptr;
    std::array<QCheckBox*, 10> planChecks{}; // [1..9]
    QPushButton* planButton = nullptr;
    QLabel* planLine = nullptr;
    QPushButton* cardsButton = nullptr;
    QPushButton* csvButton = nullptr; // the class's answers for a spreadsheet
    QLabel* message = nullptr;
    Announcer* announcer = nullptr;

public slots:
    void reload(); // the roster and answers read again from the copy, then drawn

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();
    void render();
    void renderStamps();
    void renderNigate(const QHash<qint64, QList<drill::RecordedAnswer>>& shown);
    void renderDays();
    void renderRoster();
    void renderPlan();
    void showServer();
    qint64 chosenPupil() const;
    QString pupilName(qint64 id) const;
    void addPupil();
    void importPupils();
    void exportPupils();
    void renamePupil();
    void removePupil();
    void setPlan();
    void saveCards();
    void saveCsv();
    void setBusy(bool busy);
    // What could not be done, in words: `notDone` ("めあては変えられませんでした").
    void sayFailure(const QString& error, const QString& notDone, const QString& notDoneSpoken);
    QDate today() const;
    void say(const QString& text, const QString& spoken = {});

    TeacherServices s_;
    QPointer<classroom::ClassStore> store_; // may go before the window does
    ReportsPlugin* plugin_ = nullptr;
    QList<progress::Child> pupils_;
    QHash<qint64, QList<drill::RecordedAnswer>> rows_;
    QVBoxLayout* dayPage_ = nullptr;
    QHBoxLayout* dayRow_ = nullptr;
    QPointer<GrownUpsView> pupilView_;
    bool busy_ = false;
    QPointer<QWidget> actedOn_; // where the focus was when the server was asked
    bool built_ = false;
};

} // namespace ui
