#include "QuizGrid.h"

#include "facts/TextServices.h"
#include "ui/child/QuizGridAccessible.h"
#include "ui/kit/Accessibility.h"
#include "ui/kit/Speech.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace ui {

namespace {

bool isHeader(const QModelIndex& index) {
    return index.row() == 0 || index.column() == 0;
}

// A cell is read as its fact, then what it holds: "４×２　８", "４×２　から",
// "４×２　まる".
class CellItem final : public QTableWidgetItem {
public:
    QVariant data(int role) const override {
        if (role == Qt::AccessibleTextRole && row() > 0 && column() > 0)
            return quizCellName(column(), row(), text());
        return QTableWidgetItem::data(role);
    }
};

} // namespace

QString quizCellName(int col, int row, const QString& text) {
    const QString content = forSpeech(text);
    return facts::toFullWidth(QStringLiteral("%1×%2").arg(col).arg(row)) + QStringLiteral("　") +
           (content.isEmpty() ? QStringLiteral("から") : content);
}

// Draws the cells the classic way and runs the in-place editor.
class GridDelegate final : public QStyledItemDelegate {
public:
    explicit GridDelegate(QuizGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect cellRect = option.rect.adjusted(0, 0, -1, -1);
        const QPalette& pal = grid_->palette();
        painter->save();
        if (isHeader(index)) {
            painter->fillRect(cellRect, pal.color(QPalette::Active, QPalette::Button));
            painter->setPen(pal.color(QPalette::Active, QPalette::Light)); // raised
            painter->drawLine(cellRect.topLeft(), cellRect.topRight());
            painter->drawLine(cellRect.topLeft(), cellRect.bottomLeft());
            painter->setPen(pal.color(QPalette::Active, QPalette::Dark));
            painter->drawLine(cellRect.bottomLeft(), cellRect.bottomRight());
            painter->drawLine(cellRect.topRight(), cellRect.bottomRight());
            painter->setPen(pal.color(QPalette::Active, QPalette::ButtonText));
        } else {
            // The current cell of the focused grid keeps the window colour and
            // shows a focus frame; anywhere else the selection is highlighted.
            const bool current = index == grid_->currentIndex();
            const bool focused = current && grid_->hasFocus();
            const bool highlighted = (option.state & QStyle::State_Selected) && !focused;
            painter->fillRect(
                cellRect,
                pal.color(QPalette::Active, highlighted ? QPalette::Highlight : QPalette::Base));
            if (focused) {
                QPen dotted(pal.color(QPalette::Active, QPalette::Text), 1, Qt::DotLine);
                painter->setPen(dotted);
                painter->drawRect(cellRect.adjusted(0, 0, -1, -1));
            }
            painter->setPen(pal.color(QPalette::Active,
                                      highlighted ? QPalette::HighlightedText : QPalette::Text));
        }
        painter->setFont(option.font);
        painter->setClipRect(cellRect);
        painter->drawText(cellRect.adjusted(2, 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
        painter->setClipping(false);

        // Grid lines on the right and bottom edge: dark around the headers.
        painter->setPen(isHeader(index) ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new GridEditor(parent, index.row(), index.column());
        edit->setFrame(false);
        edit->setMaxLength(std::numeric_limits<int>::max());
        // Write every change into the cell at once, so a check sees what is on screen.
        const QPersistentModelIndex target(index);
        QAbstractItemModel* model = grid_->model();
        QuizGrid* grid = grid_;
        connect(edit, &QLineEdit::textChanged, edit, [grid, model, target](const QString& text) {
            if (target.isValid() && model->data(target).toString() != text) {
                model->setData(target, text);
                announceCellText(grid, target.row(), target.column());
            }
        });
        // The editor is no part of the table a screen reader sees: the cell
        // it writes into keeps the focus there, and its text is the editor's.
        edit->setObjectName(QStringLiteral("GridEditor"));
        edit->setAccessibleName(quizCellName(index.column(), index.row(), index.data().toString()));
        grid_->editor_ = edit;
        QMetaObject::invokeMethod(
            grid,
            [grid, target] {
                if (target.isValid())
                    announceCellFocus(grid, target.row(), target.column());
            },
            Qt::QueuedConnection);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        const QString text = index.data().toString();
        if (edit->text() != text) // our own write-through must not move the caret
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        if (model->data(index).toString() != text)
            model->setData(index, text);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* edit = qobject_cast<QLineEdit*>(object);
            if (edit && grid_->editorKey(edit, static_cast<QKeyEvent*>(event)))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QuizGrid* grid_;
};

QuizGrid::QuizGrid(QWidget* parent)
    : QTableWidget(10, 10, parent) {
    installQuizGridAccessibility();
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(ColumnWidth + 1);
    verticalHeader()->setDefaultSectionSize(RowHeight + 1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(NoEditTriggers); // editing starts only the ways handled below
    setAutoScroll(false);
    setItemDelegate(new GridDelegate(this));

    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col) {
            auto* item = new CellItem;
            if (row == 0 || col == 0)
                item->setFlags(Qt::NoItemFlags); // headers never become current
            else
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            setItem(row, col, item);
        }
    }
    setCurrentCell(1, 1);

    // What a screen reader reads: the grid's name, and for each cell the
    // factors shown in its header row and column (not Qt's own numbering).
    setAccessibleName(QStringLiteral("くくの　もんだい"));
    QStringList factors{QString()};
    for (int n = 1; n <= 9; ++n)
        factors << QString::number(n);
    setHorizontalHeaderLabels(factors);
    setVerticalHeaderLabels(factors);
}

QString QuizGrid::cell(int col, int row) const {
    return item(row, col)->text();
}

void QuizGrid::setCell(int col, int row, const QString& text) {
    item(row, col)->setText(text);
}

void QuizGrid::openEditor(Caret caret) {
    if (!editor_)
        edit(currentIndex(), AllEditTriggers, nullptr); // the delegate records the editor
    if (!editor_)
        return;
    if (caret == Caret::SelectAll)
        editor_->selectAll();
    else
        editor_->end(false);
}

QModelIndex QuizGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    int row = currentRow();
    int col = currentColumn();
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (action) {
    case MoveUp:
        --row;
        break;
    case MoveDown:
        ++row;
        break;
    case MoveLeft:
        --col;
        break;
    case MoveRight:
        ++col;
        break;
    case MovePageUp:
        row = ctrl ? 1 : row - 9;
        break;
    case MovePageDown:
        row = ctrl ? 9 : row + 9;
        break;
    case MoveHome:
        col = 1;
        row = ctrl ? 1 : row;
        break;
    case MoveEnd:
        col = 9;
        row = ctrl ? 9 : row;
        break;
    case MoveNext:
    case MovePrevious:
        break;
    }
    return model()->index(std::clamp(row, 1, 9), std::clamp(col, 1, 9));
}

void QuizGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    // The ten columns and rows share the inside of the grid exactly, at any zoom.
    const QSize inside = contentsRect().size();
    for (int k = 0; k < 10; ++k) {
        horizontalHeader()->resizeSection(k,
                                          inside.width() * (k + 1) / 10 - inside.width() * k / 10);
        verticalHeader()->resizeSection(k,
                                        inside.height() * (k + 1) / 10 - inside.height() * k / 10);
    }
}

// A table view numbers its cells for a screen reader as if its hidden
// headers were there; the grid is read as a grid of its own (Accessibility),
// so it says which cell has the focus in that grid's numbering.
void QuizGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus() && current.isValid() && !editor_)
        announceCellFocus(this, current.row(), current.column());
}

void QuizGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
}

void QuizGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openEditor(Caret::SelectAll);
        return;
    case Qt::Key_F2:
        openEditor(Caret::AtEnd);
        return;
    case Qt::Key_Backspace:
        break;
    default:
        if (event->text().isEmpty() || !event->text().at(0).isPrint() ||
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QTableWidget::keyPressEvent(event);
            return;
        }
    }
    // A typed character (or Backspace) replaces the cell's text; once the
    // editor is open, keys simply go on into it.
    if (!editor_)
        openEditor(Caret::SelectAll);
    if (editor_)
        QApplication::sendEvent(editor_, event);
}

bool QuizGrid::editorKey(QLineEdit* editor, QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        QKeyEvent leave(QEvent::KeyPress, event->key(), event->modifiers());
        QApplication::sendEvent(this, &leave); // Tab leaves the grid
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!ctrl)
            return false; // moves the caret inside the editor
        [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QTableWidget::keyPressEvent(event); // moving the current cell closes the editor
        return true;
    default:
        return false;
    }
}

void QuizGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || isHeader(index)) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
        index == currentIndex() && !editor_) {
        setFocus(Qt::MouseFocusReason);
        openEditor(Caret::SelectAll);
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void QuizGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is just another click.
    mousePressEvent(event);
}

void QuizGrid::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return;
    const int row = std::clamp(currentRow() + (steps < 0 ? 1 : -1), 1, 9);
    setCurrentCell(row, currentColumn());
    event->accept();
}

void QuizGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The editor is deleted later; from now on it is no longer ours to use.
    if (editor == editor_)
        editor_ = nullptr;
    fromEditor_ = true;
    QTableWidget::closeEditor(editor, hint);
    fromEditor_ = false;
    // The focus comes back to the grid: a screen reader is kept on the cell,
    // not the whole table, and hears what the cell now holds. It takes the
    // cell it was on for old news, so the words are said.
    if (hasFocus())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!hasFocus() || !currentIndex().isValid())
                    return;
                announceCellFocus(this, currentRow(), currentColumn());
                emit cellSaid(quizCellName(currentColumn(), currentRow(),
                                           cell(currentColumn(), currentRow())));
            },
            Qt::QueuedConnection);
}

void QuizGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    viewport()->update();
    // Arriving from elsewhere (Tab, another page): the cell is said, with
    // what it holds, not only the table. Said, not focused: a screen reader
    // would take the editor's cell for old news when typing starts.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
        !editor_ && !fromEditor_)
        // After the page's own name, when a page key brought the focus here.
        QTimer::singleShot(300, this, [this] {
            if (hasFocus() && !editor_ && currentIndex().isValid())
                emit cellSaid(quizCellName(currentColumn(), currentRow(),
                                           cell(currentColumn(), currentRow())));
        });
}

void QuizGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

} // namespace ui
