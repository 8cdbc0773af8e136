/*
 * Tells assistive technology what the program's widgets are, what they are called and what can be
 * done with them. installAccessibility registers factory with Qt, which calls it when an object's
 * interface is first wanted; factory picks a class by the Qt class name or returns null to leave
 * the object to Qt. Tabs and quiz cells are not widgets, so the interface of their bar or grid
 * creates them on demand, registers them with Qt and keeps their ids to find them again. The
 * announce functions reach a cell by that same route and send an event about it.
 */
#include "Accessibility.h"

#include "Announcer.h"
#include "QuizGrid.h"
#include "Speech.h"
#include "Unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>

namespace ui {

namespace {

// A fact label of the table page: a button that speaks its fact.
class FactLabelAccessible final : public QAccessibleWidget {
public:
    explicit FactLabelAccessible(ClickLabel* label)
        : QAccessibleWidget(label, QAccessible::Button) {
        // Qt reports the objects connected to this signal as controlled by the label. The string
        // has to match the signal's signature.
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override {
        // Press is listed first, followed by what the base class offers, such as taking the focus.
        // doAction splits them the same way, so a name that is not press must still reach the base
        // class.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            static_cast<ClickLabel*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// What a screen reader hears of an announcer: a notification, shown anew
// with each line.
class NoticeAccessible final : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        // The line is read from the widget at each query, so the name is whatever the notice holds
        // at that moment and nothing has to be kept in step here.
        if (t == QAccessible::Name)
            return static_cast<Notice*>(widget())->spoken;
        return QAccessibleWidget::text(t);
    }
};

// A mode of けんてい: one of three, chosen with the arrows as radio buttons are.
class RadioAccessible final : public QAccessibleWidget {
public:
    explicit RadioAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Both flags are set here because the base class knows only a widget, not a button. The
        // checked flag is read live, so a change made with the mouse shows at the next query.
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // click() emits the same signals as a press with the mouse and does nothing while the
        // button is disabled. Any other action name is ignored.
        if (name == pressAction())
            button()->click();
    }
};

// The quiz grid's in-place editor. It belongs to the cell it writes into,
// which reads as the editor does; Qt's table has no place for it among its
// children and would complain each time it is asked.
class GridEditorAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit GridEditorAccessible(GridEditor* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}
    GridEditor* edit() const { return static_cast<GridEditor*>(widget()); }
    QAccessibleInterface* parent() const override {
        // An item view places its editors in its viewport, so the grid is two parents up. Without
        // a grid, a table interface or a cell at this position, the plain widget parent is
        // reported instead.
        QWidget* grid = edit()->parentWidget() ? edit()->parentWidget()->parentWidget() : nullptr;
        QAccessibleInterface* table = grid ? QAccessible::queryAccessibleInterface(grid) : nullptr;
        if (table && table->tableInterface())
            if (QAccessibleInterface* cell =
                    table->tableInterface()->cellAt(edit()->row(), edit()->column()))
                return cell;
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text t) const override {
        // The name is built from the text being typed, not from what the cell last stored.
        // quizCellName takes the column before the row, the reverse of cellAt.
        if (t == QAccessible::Name)
            return quizCellName(edit()->column(), edit()->row(), edit()->text());
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }
    // The cast to the exact base matters: with two base classes the text part lies at another
    // address than the object, and a void pointer cannot be adjusted afterwards. Other requests go
    // to the base class, which supplies the actions.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // Text: what is typed, with the caret and the selection.
    void selection(int, int* start, int* end) const override {
        *start = edit()->selectionStart();
        *end = *start < 0 ? -1 : *start + int(edit()->selectedText().size());
        // QLineEdit gives -1 as the start when nothing is selected; the caller gets the empty
        // range 0 to 0 instead.
        if (*start < 0)
            *start = 0, *end = 0;
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // The interface speaks of start and end, QLineEdit of start and length: 1 to 3 becomes a
    // length of 2. A line edit has a single selection, so adding one replaces the old one, and
    // setSelection can share this.
    void addSelection(int start, int end) override { edit()->setSelection(start, end - start); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override { addSelection(start, end); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        // A negative end asks for everything from start on, which mid expresses as a length of -1.
        // Otherwise start 1 and end 3 give the two characters at 1 and 2.
        return edit()->text().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    // No positions of single characters are offered: the empty rectangle here and the -1 below
    // stand for unknown.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        // No text attributes are reported, and the range they would apply to is empty, starting
        // and ending at offset.
        return {};
    }
};

// A toolbar button. A press through assistive technology is a click, so it
// runs the same handler (and writes the option) as the mouse does.
class ToolButtonAccessible final : public QAccessibleWidget {
public:
    // The role is decided once, when the interface is created, whereas the state and the actions
    // ask isCheckable each time. A button has to be made checkable before its interface is first
    // queried, or it keeps the plain button role.
    explicit ToolButtonAccessible(QToolButton* button)
        : QAccessibleWidget(button,
                            button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button) {}
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A checked button is reported as pressed too, since it stays down on the screen.
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
            s.pressed = button()->isChecked();
        }
        return s;
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        // Toggle is offered only where there is something to toggle. In doAction both names lead
        // to one click, which also flips a checkable button.
        if (button()->isCheckable())
            names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction())
            button()->click();
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        // The shortcut belongs to the press alone; toggle and a button without a shortcut give an
        // empty list.
        if (name == pressAction() && !button()->shortcut().isEmpty())
            return {button()->shortcut().toString(QKeySequence::NativeText)};
        return {};
    }
};

// One page tab; it reports whether its page is the one shown.
class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // A tab is known only by its position. If tabs are moved or removed, this object speaks for
    // whichever tab now has that index.
    TabAccessible(QTabBar* bar, QAccessibleInterface* parent, int index)
        : bar_(bar)
        , parent_(parent)
        , index_(index) {}

    // False once the bar is gone or has fewer tabs than this index needs. The methods below ask
    // this before they use bar_.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    // A tab is drawn by the bar and is no object of its own. Qt therefore cannot find its
    // interface through an object, and TabBarAccessible has to register it by hand.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return bar_->tabText(index_);
        if (t == QAccessible::Description)
            return bar_->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // tabRect counts from the bar's corner, but assistive technology expects screen
        // coordinates. Only the corner is mapped; the size stays the same.
        const QRect r = bar_->tabRect(index_);
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        // Starts from the bar's state and then sets what differs between tabs. The bar widget
        // holds the keyboard focus, so the focus is reported on the selected tab and only while
        // the bar has it.
        QAccessible::State s = parent_->state();
        s.focusable = true;
        s.selectable = true;
        s.selected = isValid() && bar_->currentIndex() == index_;
        s.focused = s.selected && bar_->hasFocus();
        // The order of the tests matters: isValid() comes first and stops the expression before a
        // bar that no longer exists is used.
        s.invisible = !isValid() || !bar_->isTabVisible(index_);
        s.disabled = isValid() && !bar_->isTabEnabled(index_);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Switching the current index makes the bar emit its usual change signal, so the page
        // follows as it does after a click.
        if (name == pressAction() && isValid())
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    // Not owned. The parent deletes its tabs in its destructor, so it is there for as long as they
    // are.
    QAccessibleInterface* parent_;
    int index_;
};

// The row of tabs. Each tab's interface is made when it is first asked for and then handed out
// again, so that a screen reader meets the same object every time.
class TabBarAccessible final : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarAccessible() override {
        // Registered interfaces belong to Qt's cache, and these have no QObject whose end would
        // remove them. Without this loop they would outlive the bar with a dangling parent.
        for (QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // Looking here first keeps one interface per index; creating a new one each time would
        // give the same tab several identities.
        if (const auto found = tabs_.constFind(index); found != tabs_.constEnd())
            return QAccessible::accessibleInterface(*found);
        // The method is const because the interface demands it, but the tab stores a parent it may
        // call freely, hence the cast. Registering hands the tab over to Qt, and only its id is
        // kept.
        auto* tab = new TabAccessible(bar(), const_cast<TabBarAccessible*>(this), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Searches only the tabs already handed out. One that was never created cannot be asked
        // about, so a stranger gets -1.
        for (auto it = tabs_.constBegin(); it != tabs_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
        // tabAt gives -1 where there is no tab, and then there is no child at that point.
        const int index = bar()->tabAt(local);
        return index >= 0 ? child(index) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        // The bar is called by the tab that is open, so its name changes with the page.
        if (t == QAccessible::Name)
            return bar()->tabText(bar()->currentIndex());
        return QAccessibleWidget::text(t);
    }

private:
    mutable QHash<int, QAccessible::Id> tabs_;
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

    bool isValid() const override { return !grid_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table()->window(); }
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        // Row 0 holds the factors above the columns and column 0 those beside the rows. The corner
        // where they meet belongs to neither and stays an ordinary cell.
        if (row_ == 0 && column_ > 0)
            return QAccessible::ColumnHeader;
        if (column_ == 0 && row_ > 0)
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    QString text(QAccessible::Text t) const override {
        // There is no name or value once the grid has gone or while the cell has no item.
        const QTableWidgetItem* item = grid_ ? grid_->item(row_, column_) : nullptr;
        if (!item)
            return {};
        if (t == QAccessible::Name) {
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
        // visualRect counts from the viewport, not from the frame of the grid, so the viewport
        // must do the mapping to the screen.
        const QRect r = grid_->visualRect(grid_->model()->index(row_, column_));
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!grid_)
            return s;
        const QModelIndex index = grid_->model()->index(row_, column_);
        // Only rows and columns 1 to 9 can be entered, 81 cells in all. The factors around them
        // are reported as read-only.
        s.focusable = row_ > 0 && column_ > 0;
        s.selectable = s.focusable;
        s.selected = grid_->selectionModel()->isSelected(index);
        // The current cell counts as focused only while the grid itself has the keyboard focus.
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
    QAccessibleInterface* table() const override {
        // Asked for each time instead of stored; Qt returns the interface it already keeps for the
        // grid.
        return QAccessible::queryAccessibleInterface(grid_);
    }

private:
    QPointer<QuizGrid> grid_;
    int row_;
    int column_;
};

// Creates and keeps its cells as TabBarAccessible does its tabs. The table interface and the plain
// child list lead to the same cell objects, because child goes through cellAt.
class QuizGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit QuizGridAccessible(QuizGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~QuizGridAccessible() override {
        // The cells have no QObject either, so they must be removed from Qt's cache by hand.
        for (QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
    }
    QuizGrid* grid() const { return static_cast<QuizGrid*>(widget()); }

    // The children are the cells, row by row (the grid sends its own news
    // of focus in this numbering).
    int childCount() const override { return 100; }
    QAccessibleInterface* child(int index) const override {
        // Index 37 is row 3, column 7. cellAt uses the same number as its key.
        return index >= 0 && index < 100 ? cellAt(index / 10, index % 10) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The key of a cell is also its child index, so it can be returned as it is. Cells not
        // created yet cannot match.
        for (auto it = cells_.constBegin(); it != cells_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // indexAt wants viewport coordinates. A point outside the cells gives an invalid index and
        // so no child.
        const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // Null unless the grid has the focus and a current cell; otherwise a screen reader would
        // be sent to a cell where typing does not arrive.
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
    QAccessibleInterface* cellAt(int row, int column) const override {
        // The range test has to come before the key is formed: row 0, column 10 would get key 10
        // and be mistaken for row 1, column 0.
        if (row < 0 || row >= 10 || column < 0 || column >= 10)
            return nullptr;
        const int key = row * 10 + column;
        if (const auto found = cells_.constFind(key); found != cells_.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new QuizCellAccessible(grid(), row, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        // The cell now belongs to Qt's cache and must not be deleted by a caller.
        return cell;
    }
    int selectedCellCount() const override {
        return int(grid()->selectionModel()->selectedIndexes().size());
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        // Goes through cellAt, so a selected cell that nobody has asked about yet is created here.
        for (const QModelIndex& index : grid()->selectionModel()->selectedIndexes())
            out << cellAt(index.row(), index.column());
        return out;
    }
    QString columnDescription(int column) const override {
        // A column is described by its factor in row 0, and a row below by its factor in column 0;
        // a missing item gives an empty text.
        const QTableWidgetItem* item = grid()->item(0, column);
        return item ? item->text().trimmed() : QString();
    }
    QString rowDescription(int row) const override {
        const QTableWidgetItem* item = grid()->item(row, 0);
        return item ? item->text().trimmed() : QString();
    }
    // Selection is told by single cells only. Whole rows and columns never count as selected, and
    // requests to select or release them are refused with false.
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

// A text label, heard in words: a pause where the screen has punctuation
// that a speech synthesizer would read out by name.
class SpokenLabelAccessible final : public QAccessibleWidget {
public:
    explicit SpokenLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        // A name set on purpose wins over the text on the screen. Either way the result goes
        // through forSpeech.
        if (!label()->accessibleName().isEmpty())
            return forSpeech(label()->accessibleName());
        QString shown = label()->text();
        // Markup is laid out in a document and read back as plain text, so no tags are spoken. A
        // label declared as plain text skips this, and a < in it stays a character.
        if (label()->textFormat() != Qt::PlainText && Qt::mightBeRichText(shown)) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        // In a label the & marks the shortcut letter and is not shown, so it is not to be heard
        // either.
        return forSpeech(shown.remove(u'&'));
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto out = QAccessibleWidget::relations(match);
        // This class builds on the plain widget interface and not on Qt's own for labels, so the
        // link from a label to the field it names is added here. match is a set of flags, and the
        // link is given only when Labelled is among them.
        if ((match & QAccessible::Labelled) && label()->buddy())
            if (QAccessibleInterface* buddy =
                    QAccessible::queryAccessibleInterface(label()->buddy()))
                out.append({buddy, QAccessible::Labelled});
        return out;
    }
};

// Qt calls this with the object's own class name and then with those of its base classes until one
// gets an answer. The names must be complete with their namespace: after a class is renamed its
// test silently stops matching. The matching name is also what makes the static casts below valid.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("ui::TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("ui::ClickLabel"))
        return new FactLabelAccessible(static_cast<ClickLabel*>(widget));
    if (className == QLatin1String("ui::Notice"))
        return new NoticeAccessible(static_cast<Notice*>(widget));
    if (className == QLatin1String("ui::ModeButton"))
        return new RadioAccessible(static_cast<QAbstractButton*>(widget));
    if (className == QLatin1String("ui::QuizGrid"))
        return new QuizGridAccessible(static_cast<QuizGrid*>(widget));
    if (className == QLatin1String("ui::GridEditor"))
        return new GridEditorAccessible(static_cast<GridEditor*>(widget));
    if (className == QLatin1String("QTabBar"))
        return new TabBarAccessible(static_cast<QTabBar*>(widget));
    // Only labels that show text are taken; one with a picture is left to Qt's own interface.
    if (className == QLatin1String("QLabel") && static_cast<QLabel*>(widget)->pixmap().isNull())
        return new SpokenLabelAccessible(static_cast<QLabel*>(widget));
    // A stack of pages is no place a screen reader should name: only its
    // page counts, which says what it is.
    if (className == QLatin1String("QStackedWidget"))
        return new QAccessibleWidget(widget, QAccessible::Client);
    // Only buttons placed directly in ToolBar1 are meant. Other tool buttons fall through to Qt's
    // own interface.
    if (className == QLatin1String("QToolButton") && widget->parentWidget() &&
        widget->parentWidget()->objectName() == QLatin1String("ToolBar1"))
        return new ToolButtonAccessible(static_cast<QToolButton*>(widget));
    return nullptr;
}

// The cell's interface, created if nobody has asked for it before. Null when the widget offers no
// table or the position lies outside it, so callers have to check.
QAccessibleInterface* cellOf(QWidget* grid, int row, int col) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    if (!table || !table->tableInterface())
        return nullptr;
    return table->tableInterface()->cellAt(row, col);
}

} // namespace

// Further calls do nothing. It has to run before the widgets are first queried, because Qt keeps
// the interface it once made for an object.
void installAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

void announceCellFocus(QWidget* grid, int row, int col) {
    // With no assistive technology listening, the work of creating cells is saved.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* cell = cellOf(grid, row, col)) {
        // A cell has no QObject, so the event is built from its interface. It can live on the
        // stack because updateAccessibility deals with it before returning.
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void announceCellText(QWidget* grid, int row, int col) {
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* cell = cellOf(grid, row, col)) {
        // A new text is announced as a new name, since the name includes what the cell holds. Call
        // this after the item has been updated: the listener may ask for the name as soon as the
        // event arrives.
        QAccessibleEvent event(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace ui
