#include "Zoom.h"

#include <algorithm>
#include <cmath>

namespace zoom {

int parsePercent(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < Normal || value > Largest)
        return Normal;
    return value;
}

bool fits(int percent, const Screen& screen) {
    if (percent <= Normal)
        return true; // nothing smaller to fall back on
    const double f = percent / 100.0;
    // Sizes are whole pixels; half a pixel is no reason to refuse.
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

Fit fitInside(QSizeF normal, QSizeF area) {
    if (normal.isEmpty())
        return {};
    const auto drawn = [&normal](int percent) {
        return QSizeF(std::floor(normal.width() * percent / 100.0 + 0.5),
                      std::floor(normal.height() * percent / 100.0 + 0.5));
    };
    // Whole percents: a step's own window size gives the step, and a window
    // dragged by a pixel does not lay everything out again.
    const double raw = std::min(area.width() / normal.width(), area.height() / normal.height());
    int percent = int(std::lround(raw * 100));
    while (percent > Normal &&
           (drawn(percent).width() > area.width() || drawn(percent).height() > area.height()))
        --percent;
    percent = std::max(percent, Normal);
    const QSizeF size = drawn(percent);
    return {percent / 100.0, QPoint(int(std::max(0.0, (area.width() - size.width()) / 2)),
                                    int(std::max(0.0, (area.height() - size.height()) / 2)))};
}

int percentOf(double factor) {
    return std::clamp(int(std::lround(factor * 100)), Normal, Largest);
}

QPoint keepInside(QRect frame, QSize size, QRect available) {
    QPoint at = frame.topLeft();
    if (!available.isValid())
        return at;
    // Left or up as far as needed, but not past the area's own corner: a
    // window larger than the area keeps its title bar in reach.
    at.setX(std::max(std::min(at.x(), available.right() + 1 - size.width()), available.left()));
    at.setY(std::max(std::min(at.y(), available.bottom() + 1 - size.height()), available.top()));
    return at;
}

} // namespace zoom
