#pragma once
// The window's zoom: five steps from 100 % to 200 %, and which of them fit
// on a screen. Sizes are in the screen's own pixels.

#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

namespace zoom {

inline constexpr std::array<int, 5> Steps{100, 125, 150, 175, 200};
inline constexpr int Normal = 100;

// "150" → 150; anything that is not exactly one of the steps → 100.
int parsePercent(const QString& text);

// What the window takes on screen at a step: its client area scaled, plus
// the window manager's frame, which does not scale.
struct Screen {
    QSizeF client;    // the window's client area at 100 %
    QSizeF frame;     // what the frame adds
    QSizeF available; // the screen's available area
};
bool fits(int percent, const Screen& screen);

// The next step up or down; nothing past either end, or when the next step
// up does not fit (a larger one would not fit either).
std::optional<int> stepUp(int percent, const Screen& screen);
std::optional<int> stepDown(int percent);

// The largest step that fits; 100 % when none does.
int largestFitting(const Screen& screen);

// Qt's scale factor for a step on top of the one the user set, as text:
// 1.5 → "1.5".
QByteArray scaleFactor(int percent, double userFactor);

} // namespace zoom
