#pragma once
// What a screen reader sees of the program where Qt's defaults fall short:
// the main window as a frame, the fact labels as buttons that can be
// pressed, tabs that report which page is selected, toolbar buttons whose
// every kind of press is a click, and notices that are spoken when shown.

class QWidget;

namespace ui {

// Installs the interfaces below for the whole application; once is enough.
void installAccessibility();

// Tells a screen reader that the table cell (row, col) of the grid now has
// the focus, or that its text changed.
void announceCellFocus(QWidget* grid, int row, int col);
void announceCellText(QWidget* grid, int row, int col);

} // namespace ui
