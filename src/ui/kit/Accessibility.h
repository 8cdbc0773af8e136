#pragma once
// What a screen reader sees where Qt's defaults fall short, in every window:
// tabs that report which page is selected, toolbar buttons whose every kind
// of press is a click, labels heard in words, the modes as radio buttons,
// and notices that are spoken when shown. The quiz grid and the main window
// add their own (QuizGridAccessible, WindowAccessibility).

class QWidget;

namespace ui {

// Installs the interfaces below for the whole application; once is enough.
void installAccessibility();

// Tells a screen reader that the table cell (row, col) of the grid now has
// the focus, or that its text changed.
void announceCellFocus(QWidget* grid, int row, int col);
void announceCellText(QWidget* grid, int row, int col);

} // namespace ui
