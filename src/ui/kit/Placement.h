#pragma once
// Where a new window or dialog opens: on the monitor of the window it was
// opened from, centred, so that on two monitors nothing opens out of sight.

class QScreen;
class QWidget;

namespace ui {

// The monitor of `opener`, or of the active window, or the primary one.
QScreen* screenOf(const QWidget* opener);
// Centres `window` (shown or about to be) on the available part of `screen`.
void centreOn(QWidget* window, QScreen* screen);

} // namespace ui
