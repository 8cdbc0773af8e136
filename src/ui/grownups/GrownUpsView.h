#pragma once
// おうちの　かた: each child's progress for a grown-up, in a window of its
// own and in ordinary Japanese. Over a chosen period: answers per day, each
// 段's share of right answers and median time, best times over the days,
// the にがて facts with why they are にがて, and the map of the facts;
// renaming and removing a child; the 九九カード, printed or saved as a PDF.
// Every chart has a table beside it that says the same in words, and an
// empty period is said in a sentence, not drawn. The charts and the card
// come from the reports plugin, loaded when the view opens.

#include "drill/Drill.h"
#include "progress/Report.h"

#include <QWidget>

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace services {
class ChildRecord;
}

namespace ui {

class Announcer;
class FactMap;
class MapFrame;
class ReportsPlugin;

struct GrownUpsServices {
    services::ChildRecord* store = nullptr;
    QString pluginPath;
    const drill::Clock* clock = nullptr;
    // Every child in the list, though their names are kept elsewhere: the
    // teacher's view of a class.
    bool everyChild = false;
};

class GrownUpsView final : public QWidget {
    Q_OBJECT
public:
    explicit GrownUpsView(GrownUpsServices services, QWidget* parent = nullptr);

    void showChild(qint64 id);
    qint64 child() const { return child_; }
    progress::Period period() const;
    ReportsPlugin* plugin() const { return plugin_; }

    QComboBox* childBox = nullptr;
    QComboBox* periodBox = nullptr;
    QPushButton* closeButton = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* dayTable = nullptr;  // the answers per day, in words
    QTableWidget* danTable = nullptr;  // each 段
    QComboBox* danBox = nullptr;       // whose best times are drawn
    QTableWidget* bestTable = nullptr; // the best times, in words
    QListWidget* nigateList = nullptr;
    FactMap* map = nullptr;
    // The sentence shown on a page instead of what has nothing to show.
    QLabel* dayEmpty = nullptr;
    QLabel* danEmpty = nullptr;
    QLabel* bestEmpty = nullptr;
    QLabel* nigateEmpty = nullptr;
    QLabel* mapEmpty = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* readingEdit = nullptr; // the name's reading, heard for a kanji name
    QPushButton* renameButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* pdfButton = nullptr;
    QPushButton* csvButton = nullptr;
    QLabel* message = nullptr;
    Announcer* announcer = nullptr;
    QWidget* dayChart = nullptr;
    QWidget* danChart = nullptr;
    QWidget* bestChart = nullptr;

signals:
    void childrenChanged(); // added, renamed or removed: the page follows

public slots:
    void reload(); // the child's rows read again, then drawn
    // A child added elsewhere: the list follows, the child shown stays.
    void refreshChildren();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitTables();
    void render(); // from the rows in hand
    void renderDays(const QList<drill::RecordedAnswer>& shown);
    void renderDans(const QList<drill::RecordedAnswer>& shown);
    void renderBest(const QList<drill::RecordedAnswer>& shown);
    void renderNigate(const QList<drill::RecordedAnswer>& shown);
    void chooseBestDan(const QList<drill::RecordedAnswer>& shown);
    QString emptyText() const;
    void fillChildren();
    void rename();
    void remove();
    void print();
    void savePdf();
    void saveCsv();
    progress::Card card() const;
    QString childName() const;
    QString childReading() const;
    QDate today() const;
    // A chart drawn anew, put before the table of its page's row.
    void replaceChart(QWidget*& chart, QWidget* fresh, QBoxLayout* into);
    void say(const QString& text, const QString& spoken = {});

    GrownUpsServices s_;
    ReportsPlugin* plugin_ = nullptr;
    qint64 child_ = 0;
    QList<drill::RecordedAnswer> rows_;
    QVBoxLayout* dayPage_ = nullptr;
    QVBoxLayout* danPage_ = nullptr;
    QVBoxLayout* bestPage_ = nullptr;
    QHBoxLayout* dayRow_ = nullptr;
    QHBoxLayout* danRow_ = nullptr;
    QHBoxLayout* bestRow_ = nullptr;
    MapFrame* mapFrame_ = nullptr;
    QLabel* mapLegend_ = nullptr;
    bool built_ = false;
};

} // namespace ui
