#pragma once
// A table a screen reader reads one cell at a time. As a table by its role,
// each move to another row would read the whole row, a pupil's name ten
// times over; this one is a table by its interface only, and each cell says
// its spoken text (Qt::AccessibleTextRole), which names its row and column.

#include <QTableWidget>

namespace ui {

class CellTable final : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
};

} // namespace ui
