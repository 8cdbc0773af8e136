#pragma once
// What the grown-ups' windows share: plain buttons, tables that say in words
// what a chart draws, sentences in place of what has nothing to show, and
// list boxes heard with their values.

#include "drill/Drill.h"
#include "progress/Csv.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QSize;
class QTabWidget;
class QVBoxLayout;
class QPushButton;
class QTableWidget;

namespace ui {

class Announcer;
class FactMap;

// A grown-ups' window: its content scrolls when the zoom makes it larger
// than the window (returned, to be laid out), Escape closes it, and it
// opens at `base` (at 100 %), never larger than the monitor of `from`.
QWidget* scrolledContent(QWidget* window, const QString& scrollName);
void closeOnEscape(QWidget* window);
void sizeWithinScreen(QWidget* window, const QSize& base, const QWidget* from);
// A tab of its own, laid out top to bottom.
QVBoxLayout* addPage(QTabWidget* tabs, const QString& name, const QString& title);
// The periods a grown-up can choose, the last week first.
QComboBox* periodChooser(QWidget* parent, const QString& name);
// Says `text` on the window's message line, heard as `spoken` (or `text`).
void say(QLabel* message, Announcer* announcer, const QString& text, const QString& spoken = {});

// The grown-ups' and the teacher's windows are windows to a screen reader
// (a frame), not a filler it would skip over. Once per program.
void installViewAccessibility();

// Where a saved file went, said in words: its folder by name, the home
// folder as such. A path read out would be a run of letters and slashes.
QString placeInWords(const QString& path);

QPushButton* button(QWidget* parent, const QString& name, const QString& text);
QString dayText(QDate day); // "3月5日"
// A fact as the grown-up reads it, "3×7＝21", and as it is heard.
QString factText(drill::Fact f);
QString factSpoken(drill::Fact f);
// A path that may break after its slashes, so a narrow line can hold it.
QString breakable(const QString& path);

// A table that says in words what a chart draws. Tab leaves it; the arrows
// move within it, each cell heard with its row and column.
// `oneCell`: read a cell at a time, not a row (a CellTable).
QTableWidget* wordsTable(QWidget* parent, const QString& name, const QString& spokenName,
                         const QStringList& columns, bool oneCell = false);
// One row of such a table: its heading and its cells, each heard with both.
void addRow(QTableWidget* t, const QString& heading, const QStringList& cells,
            const QString& spokenHeading = {});

// Tab into such a table lands on a cell, heard with its row and column,
// and into such a list on an item, heard: not on the table or list as a
// whole, which a screen reader would name and leave it at that.
class CellOnFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The sentence shown on a page instead of what has nothing to show; a
// stop of its own, so Tab reaches it by ear.
QLabel* emptyNote(QWidget* parent, const QString& name);
void showNote(QLabel* note, const QString& text);

// The map of the facts as large as its room allows, centred, each fact
// between the けんてい page's side and `largest` (at 100 %): whole in a
// window of any size.
class MapFrame final : public QWidget {
public:
    MapFrame(FactMap* map, int largest, QWidget* parent);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    FactMap* map_;
    int largest_;
};

// Asks where to save the answers of `children` (offering `fileName` in the
// home folder), writes them for a spreadsheet and says what became of it.
void saveAnswersCsv(const QList<progress::ChildRows>& children, const QString& fileName,
                    QLabel* message, Announcer* announcer);

// A closed list box tells a screen reader its label, not its value (Qt
// gives it no text to read): the label, heard, carries the value too, and
// a change made by the keyboard is said.
void valueHeard(QLabel* label, QComboBox* box, Announcer* announcer);

} // namespace ui
