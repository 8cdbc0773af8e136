#pragma once
// The window's zoom: five steps from 100 % to 200 % for the keys, any size
// in between or beyond for a window resized by its edges or maximised, which
// of them fit on a monitor, and where a window goes when it grows.

#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

namespace zoom {

inline constexpr std::array<int, 5> Steps{100, 125, 150, 175, 200};
inline constexpr int Normal = 100;
// A window stretched over a large monitor; past this a kept zoom is nonsense.
inline constexpr int Largest = 400;

// "150" → 150, any whole percent from 100 to 400; anything else → 100.
int parsePercent(const QString& text);

// What the window takes on a monitor at a zoom: its client area scaled,
// plus the window manager's frame, which does not scale.
struct Screen {
    QSizeF client;    // the window's client area at 100 %
    QSizeF frame;     // what the frame adds
    QSizeF available; // the monitor's available area
};
bool fits(int percent, const Screen& screen);

// The next step above or below percent, which need not be a step itself;
// nothing past either end, or when the step above does not fit.
std::optional<int> stepUp(int percent, const Screen& screen);
std::optional<int> stepDown(int percent);

// The largest step that fits; 100 % when none does.
int largestFitting(const Screen& screen);

// Content of size `normal` at 100 %, drawn as large as `area` allows with
// its proportions kept, centred: the factor, never below 1, and its offset.
struct Fit {
    double factor = 1.0;
    QPoint offset;
};
Fit fitInside(QSizeF normal, QSizeF area);

// The factor as the percent kept for the next start.
int percentOf(double factor);

// Where a window's frame of `size` goes when it grows from `frame`: its
// top-left corner kept, moved left or up only as far as it must to stay
// inside `available`, never past its top-left corner.
QPoint keepInside(QRect frame, QSize size, QRect available);

} // namespace zoom
