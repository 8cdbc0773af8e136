/*
 * Gives screen readers hand-written interfaces for widgets that Qt's stock ones would present
 * badly. Qt hands factory a class name and a widget; a match yields an interface that asks the
 * widget for its name and state at each call, and nullptr leaves the widget to Qt. Tabs and table
 * cells are no widgets, so the tab bar and the cell table create an interface for one when it is
 * first asked for, register it with QAccessible, remember its id and delete it in their
 * destructors. installAccessibility has to run before the widgets are first queried, because Qt
 * keeps the interface it made for a widget. The announce functions reach a cell through these same
 * interfaces and send Qt the matching event.
 */
#include "Accessibility.h"

#include "ui/kit/CellTable.h"
#include "ui/kit/SpokenCombo.h"

#include "ui/kit/Announcer.h"
#include "ui/kit/Speech.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>

namespace ui {

namespace {

// What a screen reader hears of an announcer: a notification, shown anew
// with each line.
class NoticeAccessible final : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
    // The name is read from the notice at each query, so a new line needs no update here. The cast
    // rests on factory making this class for ui::Notice alone.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<Notice*>(widget())->spoken;
        return QAccessibleWidget::text(t);
    }
};

// The line around it is a status bar to a screen reader: a notification in
// a status bar is spoken as it is, without the word for a notification
// (通知) before it, which the Japanese voice cannot say.
class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::StatusBar) {}
    // The name is the line as spoken, not the label's visible text, so symbols on screen are heard
    // as the words given to announce().
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<Announcer*>(widget())->spoken();
        return QAccessibleWidget::text(t);
    }
};

// A mode of けんてい: one of three, chosen with the arrows as radio buttons are.
class RadioAccessible final : public QAccessibleWidget {
public:
    explicit RadioAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {
        // Qt reports the objects connected to a controlling signal as controlled by this button.
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    // The base class knows general widget state such as focus and visibility but nothing of
    // checking, so without these two flags a reader could not tell the chosen mode from the
    // others.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // click() and not setChecked(), so that the clicked signal is sent and its handlers run. A
    // disabled button ignores it, and an unknown action name does nothing.
    void doAction(const QString& name) override {
        if (name == pressAction())
            button()->click();
    }
};

// A toolbar button. A press through assistive technology is a click, so it
// runs the same handler (and writes the option) as the mouse does.
class ToolButtonAccessible final : public QAccessibleWidget {
public:
    // The role is settled here, once. A button has to be made checkable before its first query to
    // be heard as a check box, while state() and actionNames() look again at each call.
    explicit ToolButtonAccessible(QToolButton* button)
        : QAccessibleWidget(button,
                            button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button) {}
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    // For a checkable button pressed follows checked: it says that the option is on, not that a
    // mouse button is down at this moment.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
            s.pressed = button()->isChecked();
        }
        return s;
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (button()->isCheckable())
            names << toggleAction();
        return names;
    }
    // Clicking a checkable button flips it, so press and toggle have one and the same effect.
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction())
            button()->click();
    }
    // The shortcut belongs to the press action alone and is written as the platform shows it.
    // Toggle, or a button without a shortcut, gives an empty list.
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction() && !button()->shortcut().isEmpty())
            return {button()->shortcut().toString(QKeySequence::NativeText)};
        return {};
    }
};

// One page tab; it reports whether its page is the one shown.
class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar* bar, QAccessibleInterface* parent, int index)
        : bar_(bar)
        , parent_(parent)
        , index_(index) {}

    // With three tabs the indexes 0 to 2 are valid. When one tab is removed, the object for index
    // 2 stays registered but turns invalid, and its text and rectangle become empty.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    // There is no QObject behind a tab, so Qt finds this interface by its registered id and does
    // not drop it along with any object; TabBarAccessible has to delete it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    // A name set for accessibility goes before the text on the tab, which is the fallback when
    // none was set.
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString spoken = bar_->accessibleTabName(index_);
            return spoken.isEmpty() ? bar_->tabText(index_) : spoken;
        }
        if (t == QAccessible::Description)
            return bar_->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // tabRect is in the bar's coordinates and Qt expects screen coordinates here. Moving the
    // corner is enough, as the size stays the same.
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = bar_->tabRect(index_);
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s = parent_->state();
        s.focusable = true;
        s.selectable = true;
        // The keyboard focus belongs to the bar as a whole, so selected is worked out first and
        // only the current tab can count as focused. In these lines isValid() also keeps a
        // destroyed bar from being touched.
        s.selected = isValid() && bar_->currentIndex() == index_;
        s.focused = s.selected && bar_->hasFocus();
        s.invisible = !isValid() || !bar_->isTabVisible(index_);
        s.disabled = isValid() && !bar_->isTabEnabled(index_);
        return s;
    }
    // The cast to the action base must come before the pointer turns into void*: with two base
    // classes, the plain this pointer would be the wrong address for the caller.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Changing the current index sends the bar's currentChanged signal, so whatever shows the
    // pages follows as it does after a mouse click.
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid())
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Becomes null when the bar is destroyed, which isValid() notices even if a reader still asks
    // about this tab.
    QPointer<QTabBar> bar_;
    // Not owned. The bar's interface deletes its tabs in its own destructor, so it is still there
    // for as long as they are.
    QAccessibleInterface* parent_;
    // A position, not a particular tab: after tabs are moved or inserted, this object speaks for
    // whichever tab now stands there.
    int index_;
};

// Shows the bar as a list of page tabs, whose entries come into being as they are asked for.
class TabBarAccessible final : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // Registered interfaces stay in QAccessible's cache until they are deleted by id. Without this
    // loop the tabs would remain there with a parent pointer to a destroyed object.
    ~TabBarAccessible() override {
        for (QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    int childCount() const override { return bar()->count(); }
    // The range is checked before the cache, so an entry left from a removed tab is not handed
    // out. An index gives the same object each time, which indexOfChild needs because it compares
    // pointers.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (const auto found = tabs_.constFind(index); found != tabs_.constEnd())
            return QAccessible::accessibleInterface(*found);
        // Qt declares child() const, but the tab needs a parent pointer that is not const, hence
        // the cast. Registering hands the tab to QAccessible; the hash keeps just the id.
        auto* tab = new TabAccessible(bar(), const_cast<TabBarAccessible*>(this), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    // Finds only tabs that child() has already made; anything else is -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = tabs_.constBegin(); it != tabs_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    // The point comes in screen coordinates. tabAt answers -1 where no tab lies, and that becomes
    // nullptr.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
        const int index = bar()->tabAt(local);
        return index >= 0 ? child(index) : nullptr;
    }
    // The bar goes by the name of its current tab, chosen as TabAccessible chooses it. With no
    // tabs the index is -1 and both lookups give an empty string.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const int at = bar()->currentIndex();
            const QString spoken = bar()->accessibleTabName(at);
            return spoken.isEmpty() ? bar()->tabText(at) : spoken;
        }
        return QAccessibleWidget::text(t);
    }

private:
    // Tab index to registered id, for the tabs asked for so far. Mutable because the const child()
    // fills it.
    mutable QHash<int, QAccessible::Id> tabs_;
};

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
        // A name set by hand replaces the visible text altogether, so none of the clean-up below
        // applies to it.
        if (!label()->accessibleName().isEmpty())
            return forSpeech(label()->accessibleName());
        QString shown = label()->text();
        // Tags and entities would otherwise be read out. A label set to plain text shows its tags
        // literally, so it is left out of the conversion.
        if (label()->textFormat() != Qt::PlainText && Qt::mightBeRichText(shown)) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        // A mnemonic written after the words, as "名前(&N)", is no word.
        for (qsizetype at = shown.indexOf(QStringLiteral("(&")); at >= 0;
             at = shown.indexOf(QStringLiteral("(&"), at))
            if (at + 3 < shown.size() && shown[at + 3] == u')')
                shown.remove(at, 4);
            else
                ++at;
        // In "名前(&N)" the loop finds "(&" at 2 and ")" at 5 and cuts four characters, leaving
        // "名前". In "(&Open)" there is no ")" three places on, so the loop steps past it and this
        // line drops just the &, leaving "(Open)".
        return forSpeech(shown.remove(u'&'));
    }
    // Adds the widget this label names to what the base class found, and only when the caller
    // asked for that relation. A buddy without an interface is left out.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto out = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            if (QAccessibleInterface* buddy =
                    QAccessible::queryAccessibleInterface(label()->buddy()))
                out.append({buddy, QAccessible::Labelled});
        return out;
    }
};

// A drop-down list heard by its choice's spoken text. On Linux a screen
// reader takes a list's name for its choice, and Qt's own interface gives
// the text on screen.
class SpokenComboAccessible final : public QAccessibleWidget {
public:
    explicit SpokenComboAccessible(SpokenCombo* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}
    SpokenCombo* box() const { return static_cast<SpokenCombo*>(widget()); }
    // Name and value give the same answer. A spoken text stored with the choice is used as it is;
    // only the on-screen text goes through forSpeech.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const QString spoken = box()->currentData(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? forSpeech(box()->currentText()) : spoken;
        }
        return QAccessibleWidget::text(t);
    }
    // The list counts as expanded while its view is on screen, so the answer follows the popup
    // without a flag of its own.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    // Both actions open the list; neither makes a choice.
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction())
            box()->showPopup();
    }
};

// One cell of a CellTable; a header cell where its row or column is -1.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(CellTable* table, int row, int column)
        : table_(table)
        , row_(row)
        , column_(column) {}

    // Only the upper bounds are tested, because -1 is a legal value that marks a header. They can
    // fail after rows or columns are removed, since the cell object stays registered.
    bool isValid() const override {
        return table_ && row_ < table_->rowCount() && column_ < table_->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table()->window(); }
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        if (row_ < 0)
            return QAccessible::ColumnHeader;
        if (column_ < 0)
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    // Headers and cells share one path once the right item is found. The name is what is spoken;
    // the value is the text just as the screen has it.
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const QTableWidgetItem* item = row_ < 0      ? table_->horizontalHeaderItem(column_)
                                       : column_ < 0 ? table_->verticalHeaderItem(row_)
                                                     : table_->item(row_, column_);
        // A table widget has no item for a cell or header that was never given one, so an empty
        // place has empty text.
        if (!item)
            return {};
        if (t == QAccessible::Name) {
            const QString spoken = item->data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? forSpeech(item->text()) : spoken;
        }
        if (t == QAccessible::Value)
            return item->text();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // visualRect counts from the viewport, not from the table's outer corner, so the mapping
    // starts there; through the table itself the result would be off by the frame and the headers.
    // Headers have no model index and answer with an empty rectangle.
    QRect rect() const override {
        if (!isValid() || row_ < 0 || column_ < 0)
            return {};
        const QRect r = table_->visualRect(table_->model()->index(row_, column_));
        return QRect(table_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // Built from an empty state, since a cell has no widget to ask. A header gets no more than its
    // visibility, so it is never reported as selected or focused.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !table_->isVisible();
        if (row_ < 0 || column_ < 0)
            return s;
        const QModelIndex index = table_->model()->index(row_, column_);
        s.focusable = true;
        s.selectable = true;
        s.selected = table_->selectionModel()->isSelected(index);
        // The current cell stays current when the keyboard goes elsewhere, so the table's own
        // focus has to be tested as well.
        s.focused = table_->hasFocus() && table_->currentIndex() == index;
        // Matches setText, which does nothing.
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }
    bool isSelected() const override { return state().selected; }
    // None: the cell's own words name its row and column already.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // Looked up at each call instead of stored. Qt returns the interface it already keeps for the
    // table, so this serves as parent() too.
    QAccessibleInterface* table() const override {
        return QAccessible::queryAccessibleInterface(table_);
    }

private:
    QPointer<CellTable> table_;
    int row_;
    int column_;
};

// There are two ways to a cell: child() takes a flat number that covers the headers, cellAt()
// takes the row and column of a real cell. Both end in cell(), so a cell has one object however it
// is reached.
class CellTableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CellTableAccessible(CellTable* table)
        : QAccessibleWidget(table, QAccessible::Grouping) {}
    // Cells have no QObject either, so their registered interfaces must be deleted here, while the
    // table's interface they belong to still exists.
    ~CellTableAccessible() override {
        for (QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
    }
    CellTable* t() const { return static_cast<CellTable*>(widget()); }

    // Numbered as Qt's table view numbers its news of focus: a header row
    // and a header column first, shown or not.
    static constexpr int top() { return 1; }
    static constexpr int left() { return 1; }
    int width() const { return t()->columnCount() + left(); }
    // With 3 rows and 4 columns this is (3 + 1) * (4 + 1) = 20. The corner where the headers meet
    // is counted, although child() has nothing to give for it.
    int childCount() const override { return (t()->rowCount() + top()) * width(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // With 3 columns width() is 4. Index 5 gives row 5 / 4 - 1 = 0 and column 5 % 4 - 1 = 0,
        // the first cell; index 2 gives row -1 and column 1, a column header; index 4 gives row 0
        // and column -1, a row header; index 0 is the corner.
        const int row = index / width() - top();
        const int column = index % width() - left();
        if (row < 0 && column < 0)
            return nullptr;
        return cell(row, column);
    }
    // The sum of child() run backwards: with 3 columns, cell (0, 0) is (0 + 1) * 4 + 0 + 1 = 5.
    // The width is read now, so the number follows the present column count. A cell that was never
    // asked for gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = cells_.constBegin(); it != cells_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return (it.key().first + top()) * width() + it.key().second + left();
        return -1;
    }
    // indexAt works in viewport coordinates and knows cells only, so a point beyond the last row
    // or column gives nullptr.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = t()->indexAt(t()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    // Leads a reader from the table, which holds the keyboard focus, to the cell the user is on.
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = t()->currentIndex();
        return t()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column())
                                                    : nullptr;
    }
    // Other types go to the base class, so that what QAccessibleWidget offers, such as its
    // actions, is not lost.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Refuses -1, so headers are reached through child() alone. The nullptr for a place outside
    // the table makes the announce functions send nothing.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= t()->rowCount() || column < 0 || column >= t()->columnCount())
            return nullptr;
        return cell(row, column);
    }
    int selectedCellCount() const override {
        return int(t()->selectionModel()->selectedIndexes().size());
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        for (const QModelIndex& index : t()->selectionModel()->selectedIndexes())
            out << cellAt(index.row(), index.column());
        return out;
    }
    // A column without a header item gives an empty description.
    QString columnDescription(int column) const override {
        const QTableWidgetItem* item = t()->horizontalHeaderItem(column);
        return item ? forSpeech(item->text()) : QString();
    }
    QString rowDescription(int row) const override {
        const QTableWidgetItem* item = t()->verticalHeaderItem(row);
        return item ? forSpeech(item->text()) : QString();
    }
    // Selection is told cell by cell. Whole rows and columns are never reported as selected, and
    // requests to select or unselect them are turned down with false.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return t()->columnCount(); }
    int rowCount() const override { return t()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {} // cells read what is there

private:
    // Checks no range; child() and cellAt() do that first. Here -1 is allowed in the row or the
    // column and makes a header.
    QAccessibleInterface* cell(int row, int column) const {
        const std::pair<int, int> key{row, column};
        if (const auto found = cells_.constFind(key); found != cells_.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* c = new CellAccessible(t(), row, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(c));
        return c;
    }
    // Keyed by row and column and not by child number, since that number shifts when the column
    // count changes. Mutable because const lookups fill it.
    mutable QHash<std::pair<int, int>, QAccessible::Id> cells_;
};

// Qt tries the object's own class name first and then those of its base classes until an interface
// comes back. So an Announcer, which is a QLabel, is met under its own name before the QLabel test
// could take it. The static casts rest on the name just compared.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("ui::Notice"))
        return new NoticeAccessible(static_cast<Notice*>(widget));
    // A question to a grown-up is a dialog to a screen reader: said as an
    // alert, it would start with 警告, which the Japanese voice cannot say.
    if (className == QLatin1String("QMessageBox"))
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    if (className == QLatin1String("ui::Announcer"))
        return new AnnouncerAccessible(static_cast<Announcer*>(widget));
    if (className == QLatin1String("ui::ModeButton"))
        return new RadioAccessible(static_cast<QAbstractButton*>(widget));
    if (className == QLatin1String("ui::CellTable"))
        return new CellTableAccessible(static_cast<CellTable*>(widget));
    if (className == QLatin1String("ui::SpokenCombo"))
        return new SpokenComboAccessible(static_cast<SpokenCombo*>(widget));
    if (className == QLatin1String("QTabBar"))
        return new TabBarAccessible(static_cast<QTabBar*>(widget));
    // A label that shows a picture has no words to clean up and is left to Qt.
    if (className == QLatin1String("QLabel") && static_cast<QLabel*>(widget)->pixmap().isNull())
        return new SpokenLabelAccessible(static_cast<QLabel*>(widget));
    // A stack of pages is no place a screen reader should name: only its
    // page counts, which says what it is.
    if (className == QLatin1String("QStackedWidget"))
        return new QAccessibleWidget(widget, QAccessible::Client);
    // Only buttons placed directly in the toolbar with this object name are taken. If that name
    // changes, they fall back to Qt's interface without any error.
    if (className == QLatin1String("QToolButton") && widget->parentWidget() &&
        widget->parentWidget()->objectName() == QLatin1String("ToolBar1"))
        return new ToolButtonAccessible(static_cast<QToolButton*>(widget));
    return nullptr;
}

// Works for any widget whose interface offers a table, and may create the cell's interface on the
// way.
QAccessibleInterface* cellOf(QWidget* grid, int row, int col) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    if (!table || !table->tableInterface())
        return nullptr;
    return table->tableInterface()->cellAt(row, col);
}

} // namespace

// Repeated calls do nothing. Qt asks the factory installed last before earlier ones and its own,
// so the answers given here win.
void installAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

// Without an assistive client nothing is looked up, so no cell interfaces are built for nobody.
// The event can live on the stack because Qt has dealt with it when updateAccessibility returns.
void announceCellFocus(QWidget* grid, int row, int col) {
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* cell = cellOf(grid, row, col)) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void announceCellText(QWidget* grid, int row, int col) {
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* cell = cellOf(grid, row, col)) {
        // A cell's text is reported as its name, hence this event. Call it after the item has
        // changed, since a reader asks for the name again and would otherwise hear the old one.
        QAccessibleEvent event(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace ui
