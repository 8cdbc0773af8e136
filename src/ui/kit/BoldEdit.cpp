#include "BoldEdit.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ui {

namespace {

// What Qt's raster engine draws from its glyph cache, larger is a path.
constexpr int LargestCachedGlyph = 64;
// QLineEdit's own margins around its text.
constexpr int HorizontalMargin = 2;

} // namespace

void BoldEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    const QFont f = font();
    const QString shown = displayText();
    if (!f.bold() || f.pixelSize() <= LargestCachedGlyph || shown.isEmpty() ||
        echoMode() != QLineEdit::Normal)
        return;
    // Where QLineEdit put the text: its line in the contents, aligned.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    const QFontMetrics fm(f);
    const QRect line(contents.x() + HorizontalMargin,
                     contents.y() + (contents.height() - fm.height() + 1) / 2,
                     contents.width() - 2 * HorizontalMargin, fm.height());
    const int used = fm.horizontalAdvance(shown) + 1; // and the cursor
    const Qt::Alignment along = QStyle::visualAlignment(layoutDirection(), alignment());
    int x = line.x();
    if (used <= line.width()) {
        if (along & Qt::AlignRight)
            x = line.right() + 1 - used;
        else if (along & Qt::AlignHCenter)
            x = line.x() + (line.width() - used) / 2;
    }
    QPainterPath path;
    path.addText(x, line.y() + fm.ascent(), f, shown);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(contents);
    // As thick as the font engine makes a bold glyph it caches.
    p.setPen(QPen(palette().color(QPalette::Text), f.pixelSize() / 24.0, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

} // namespace ui
