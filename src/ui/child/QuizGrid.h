#pragma once
// The quiz grid: 10 × 10 cells, a fixed header row and column, in-place
// editing that writes every keystroke straight into the cell, and keyboard
// moves that never reach the headers. The quiz logic reads and writes it as
// Cells, exactly as it does an in-memory sheet.

#include "facts/QuizSheet.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

class QLineEdit;

namespace ui {

// What a screen reader reads for the cell of column col and row row.
QString quizCellName(int col, int row, const QString& text);

// The in-place editor: its own class, so a screen reader sees it as part of
// the cell it writes into.
class GridEditor final : public QLineEdit {
    Q_OBJECT
public:
    GridEditor(QWidget* parent, int row, int col)
        : QLineEdit(parent)
        , row_(row)
        , col_(col) {}
    int row() const { return row_; }
    int column() const { return col_; }

private:
    int row_;
    int col_;
};

class QuizGrid final : public QTableWidget, public facts::Cells {
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 38; // the grid line is one pixel more
    static constexpr int RowHeight = 24;

    explicit QuizGrid(QWidget* parent = nullptr);

    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString& text) override;

    // The open in-place editor, or nullptr.
    QLineEdit* editor() const { return editor_; }

    enum class Caret { SelectAll, AtEnd };
    void openEditor(Caret caret);

signals:
    // The current cell in words, when the grid is arrived at or its editor
    // is closed: for a screen reader.
    void cellSaid(const QString& words);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridDelegate;
    bool editorKey(QLineEdit* editor, QKeyEvent* event);

    QPointer<QLineEdit> editor_;
    bool fromEditor_ = false; // the editor is closing: the focus comes back from it
};

} // namespace ui
