#include "Zoom.h"

#include <algorithm>
#include <cmath>

namespace zoom {

int parsePercent(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || std::find(Steps.begin(), Steps.end(), value) == Steps.end())
        return Normal;
    return value;
}

bool fits(int percent, const Screen& screen) {
    if (percent <= Normal)
        return true; // nothing smaller to fall back on
    const double f = percent / 100.0;
    // Qt rounds a scaled size to whole pixels; half a pixel is no reason to refuse.
    const double width = std::floor(screen.client.width() * f + 0.5) + screen.frame.width();
    const double height = std::floor(screen.client.height() * f + 0.5) + screen.frame.height();
    return width <= screen.available.width() && height <= screen.available.height();
}

std::optional<int> stepUp(int percent, const Screen& screen) {
    const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent);
    if (next == Steps.end() || !fits(*next, screen))
        return std::nullopt;
    return *next;
}

std::optional<int> stepDown(int percent) {
    const auto at = std::lower_bound(Steps.begin(), Steps.end(), percent);
    if (at == Steps.begin())
        return std::nullopt;
    return *(at - 1);
}

int largestFitting(const Screen& screen) {
    for (auto it = Steps.rbegin(); it != Steps.rend(); ++it)
        if (fits(*it, screen))
            return *it;
    return Normal;
}

QByteArray scaleFactor(int percent, double userFactor) {
    if (!(userFactor > 0.0) || !std::isfinite(userFactor))
        userFactor = 1.0;
    return QByteArray::number(userFactor * percent / 100.0, 'g', 6);
}

} // namespace zoom
