/*
 * Gives a screen reader its view of the quiz grid, of its cells and of the editor open inside a
 * cell. A factory registered once with Qt picks the interface by class name when one is first
 * asked for. The grid's interface makes its cell interfaces on demand, keeps their ids and deletes
 * them when it goes. A cell stores only its grid, row and column, and reads text, place and state
 * from the live grid, so nothing has to be pushed to it after an edit. The editor names its cell
 * as its parent and builds its name with the same function as the cells, so both read alike.
 */
#include "ui/child/QuizGridAccessible.h"

#include "ui/child/QuizGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace ui {

namespace {

// The quiz grid's in-place editor. It belongs to the cell it writes into,
// which reads as the editor does; Qt's table has no place for it among its
// children and would complain each time it is asked.
class GridEditorAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit GridEditorAccessible(GridEditor* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}
    GridEditor* edit() const { return static_cast<GridEditor*>(widget()); }
    // Qt creates the editor inside the grid's viewport, so the grid is two parents up. Either step
    // may be null, and then, as when no cell is found, the ordinary widget parent is returned.
    QAccessibleInterface* parent() const override {
        QWidget* grid = edit()->parentWidget() ? edit()->parentWidget()->parentWidget() : nullptr;
        QAccessibleInterface* table = grid ? QAccessible::queryAccessibleInterface(grid) : nullptr;
        if (table && table->tableInterface())
            if (QAccessibleInterface* cell =
                    table->tableInterface()->cellAt(edit()->row(), edit()->column()))
                return cell;
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return quizCellName(edit()->column(), edit()->row(), edit()->text());
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }
    // The cast to the interface type must come before the pointer turns into void*: with two base
    // classes the two addresses differ, and the caller casts straight back to the interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // Text: what is typed, with the caret and the selection.
    void selection(int, int* start, int* end) const override {
        *start = edit()->selectionStart();
        *end = *start < 0 ? -1 : *start + int(edit()->selectedText().size());
        // QLineEdit gives -1 as the start when nothing is selected; the caller then gets the empty
        // range 0 to 0. With "12" wholly selected the range is 0 to 2.
        if (*start < 0)
            *start = 0, *end = 0;
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // Offsets come in as start and end, but QLineEdit wants start and length: 1 to 3 becomes start
    // 1, length 2. A line edit has one selection, so adding replaces the old one.
    void addSelection(int start, int end) override { edit()->setSelection(start, end - start); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override { addSelection(start, end); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        // A negative end means up to the end of the text, which is what -1 means to mid. For
        // "123", 1 to 3 gives "23".
        return edit()->text().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }
};

// The quiz grid, as a screen reader sees it: ten rows of ten cells, each
// read by its fact and what it holds. It is a table by its interface, but
// not by its role: a screen reader reads the whole row of a table whenever
// Up or Down reaches another row, and a child wants the one cell.
class QuizCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    QuizCellAccessible(QuizGrid* grid, int row, int column)
        : grid_(grid)
        , row_(row)
        , column_(column) {}

    // Turns false by itself once the grid is destroyed, because the grid is held in a QPointer.
    bool isValid() const override { return !grid_.isNull(); }
    // A cell is no QObject, so Qt cannot tie this interface to an object's lifetime; the grid's
    // interface has to delete it by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table()->window(); }
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        if (row_ == 0 && column_ > 0)
            return QAccessible::ColumnHeader;
        if (column_ == 0 && row_ > 0)
            return QAccessible::RowHeader;
        // The corner, row 0 and column 0, heads neither a row nor a column and so counts as a
        // plain cell.
        return QAccessible::Cell;
    }
    QString text(QAccessible::Text t) const override {
        const QTableWidgetItem* item = grid_ ? grid_->item(row_, column_) : nullptr;
        if (!item)
            return {};
        if (t == QAccessible::Name) {
            // The grid's items answer this role with the spoken fact only for rows and columns
            // from 1 up; header items normally give nothing here, so their trimmed text is used.
            const QString spoken = item->data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? item->text().trimmed() : spoken; // a header: its factor
        }
        if (t == QAccessible::Value)
            return item->text();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!grid_)
            return {};
        const QRect r = grid_->visualRect(grid_->model()->index(row_, column_));
        // visualRect is in viewport coordinates, while a screen reader expects screen coordinates.
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!grid_)
            return s;
        const QModelIndex index = grid_->model()->index(row_, column_);
        // Row 0 and column 0 are the fixed headers: they can't be focused or selected, and are
        // reported as read only.
        s.focusable = row_ > 0 && column_ > 0;
        s.selectable = s.focusable;
        s.selected = grid_->selectionModel()->isSelected(index);
        s.focused = grid_->hasFocus() && grid_->currentIndex() == index;
        s.invisible = !grid_->isVisible();
        s.readOnly = !s.focusable;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // Asks Qt for the grid's interface instead of keeping a pointer, so the cell never holds one
    // that has been deleted.
    QAccessibleInterface* table() const override {
        return QAccessible::queryAccessibleInterface(grid_);
    }

private:
    QPointer<QuizGrid> grid_;
    int row_;
    int column_;
};

class QuizGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit QuizGridAccessible(QuizGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Grouping) {}
    // Registered interfaces without an object stay in Qt's registry until deleted by id, so the
    // cells must be released here.
    ~QuizGridAccessible() override {
        for (QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
    }
    QuizGrid* grid() const { return static_cast<QuizGrid*>(widget()); }

    // The children are the cells, row by row (the grid sends its own news
    // of focus in this numbering).
    int childCount() const override { return 100; }
    // Row and column are the tens and units of the index: 42 is row 4, column 2, the cell read as
    // ２×４. It undoes the key built in cellAt.
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < 100 ? cellAt(index / 10, index % 10) : nullptr;
    }
    // Looks only among cells already made, comparing pointers. The key doubles as the child index;
    // an interface that isn't one of them gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = cells_.constBegin(); it != cells_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point arrives in screen coordinates and indexAt wants viewport ones. A point outside
        // the cells gives an invalid index, hence no child.
        const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = grid()->currentIndex();
        return grid()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column())
                                                       : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Makes a cell's interface at the first request and returns that same one afterwards, which
    // the pointer comparison in indexOfChild relies on. Positions outside 0 to 9 give null.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= 10 || column < 0 || column >= 10)
            return nullptr;
        const int key = row * 10 + column;
        if (const auto found = cells_.constFind(key); found != cells_.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new QuizCellAccessible(grid(), row, column);
        // Registering hands the interface to Qt and yields the id under which it is found and
        // later deleted.
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override {
        return int(grid()->selectionModel()->selectedIndexes().size());
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        for (const QModelIndex& index : grid()->selectionModel()->selectedIndexes())
            out << cellAt(index.row(), index.column());
        return out;
    }
    // Header texts are read from row 0 of the grid itself, and the row descriptions likewise from
    // column 0.
    QString columnDescription(int column) const override {
        const QTableWidgetItem* item = grid()->item(0, column);
        return item ? item->text().trimmed() : QString();
    }
    QString rowDescription(int row) const override {
        const QTableWidgetItem* item = grid()->item(row, 0);
        return item ? item->text().trimmed() : QString();
    }
    // Selection is told cell by cell: whole rows and columns are never reported as selected, and
    // requests to select them are refused.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 10; }
    int rowCount() const override { return 10; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {} // ten by ten, always

private:
    // Keyed by row * 10 + column, 0 to 99. It is mutable because the const lookups fill it as they
    // go.
    mutable QHash<int, QAccessible::Id> cells_;
};

// No header cells: a cell's name says both its factors already, and a
// screen reader would read them out again as headers at every move.
QList<QAccessibleInterface*> QuizCellAccessible::columnHeaderCells() const {
    return {};
}

QList<QAccessibleInterface*> QuizCellAccessible::rowHeaderCells() const {
    return {};
}

// Names must match the meta-object's, namespace included, and the casts rest on that match.
// Renaming either class without changing it here would quietly bring back Qt's own interface. Null
// tells Qt to look elsewhere.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("ui::QuizGrid"))
        return new QuizGridAccessible(static_cast<QuizGrid*>(object));
    if (className == QLatin1String("ui::GridEditor"))
        return new GridEditorAccessible(static_cast<GridEditor*>(object));
    return nullptr;
}

} // namespace

void installQuizGridAccessibility() {
    // A static local is set once, so each further grid's constructor call does nothing.
    // installFactory returns void; the comma supplies a value to store. It has to run before a
    // grid's interface is first asked for, since Qt keeps the one it makes.
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed)
}

} // namespace ui
