#pragma once
// The main window as a screen reader sees it: a frame, and the table page's
// fact labels as buttons that can be pressed.

namespace ui {

// Installed by the window as it is made; once is enough.
void installWindowAccessibility();

} // namespace ui
