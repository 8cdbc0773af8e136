/*
 * Makes the program's fonts and SVG images and sets the application's style, font and icon.
 * applyLooks installs ProgramStyle, which asks scaled::factor for the zoom at each metric, so a
 * widget that reads its metrics again after a zoom gets the new sizes. Both fittingFont searches
 * build their fonts with japaneseFont, one pixel smaller at a time.
 */
#include "Looks.h"

#include "ui/kit/Scaling.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QSvgRenderer>

#include <cmath>

namespace ui {

namespace {

// Tooltips that come when the child waits for them, and metrics (frames,
// scroll bars, tabs, margins) that grow with the window's zoom.
class ProgramStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        const double f = scaled::factor(widget);
        // Zero and negative metrics pass through, since Qt uses -1 in some of them for "not set".
        // A frame of 3 at 1.5 is 4.5, rounded to 5.
        return f == 1.0 || base <= 0 ? base : int(std::lround(base * f));
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QFont japaneseFont(Face face, int pixels, bool bold) {
    QFont font;
    switch (face) {
    case Face::PGothic:
        font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
        break;
    case Face::Gothic:
        font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
        break;
    case Face::PMincho:
        font.setFamilies({QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP")});
        break;
    }
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPixmap svgPixmap(const QString& name, QSize size, qreal devicePixelRatio) {
    // Painted in device pixels: 32 x 32 at a ratio of 2 is drawn as 64 x 64, and the ratio set at
    // the end makes it count as 32 x 32 again.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/") + name);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon svgIcon(const QString& name, QSize size) {
    // Only at the screen's own density: each rendering costs start-up time.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QIcon icon(svgPixmap(name, size, 1.0));
    if (ratio > 1.0)
        icon.addPixmap(svgPixmap(name, size, ratio));
    return icon;
}

bool japaneseFontInstalled() {
    return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

void applyLooks(QApplication& app) {
    app.setStyle(new ProgramStyle);
    // Goes through scaled, which keeps 12 px as the size at 100 % and scales from it at each
    // program zoom.
    scaled::setApplicationFont(japaneseFont(Face::PGothic, 12));
    QIcon icon;
    // The sizes desktops ask for; larger ones cost start-up time for little.
    for (int side : {16, 32, 48, 64})
        icon.addPixmap(svgPixmap(QStringLiteral("kazukko.svg"), QSize(side, side)));
    app.setWindowIcon(icon);
}

QFont fittingFont(Face face, int pixels, bool bold, const QString& text, int width, int smallest) {
    QFont font = japaneseFont(face, pixels, bold);
    // From 20 down to a smallest of 10, sizes 20 to 11 are measured; 10 is returned unmeasured, so
    // the text may still be too wide.
    while (pixels > smallest && QFontMetrics(font).horizontalAdvance(text) > width)
        font = japaneseFont(face, --pixels, bold);
    return font;
}

QFont fittingFont(Face face, int pixels, bool bold, const QString& text, QSize room, int smallest) {
    const auto fits = [&](const QFont& font) {
        // The height of 1 << 20 lets the wrapped text run down freely. Width is tested as well,
        // since a single long word cannot wrap and may stick out.
        const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                           Qt::TextWordWrap, text);
        return need.width() <= room.width() && need.height() <= room.height();
    };
    QFont font = japaneseFont(face, pixels, bold);
    while (pixels > smallest && !fits(font))
        font = japaneseFont(face, --pixels, bold);
    return font;
}

} // namespace ui
