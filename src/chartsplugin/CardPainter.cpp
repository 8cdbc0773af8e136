/*
 * Paints one 九九カード, laid out in millimetres, with whatever painter it is handed. paintCard derives
 * its unit from the page width and moves y down the page: title, name and date, column headings,
 * nine table rows, then a closing box when card.meijin() holds. Stamps and flowers come from local
 * helpers that save and restore the painter, as paintCard itself does, so one painter can serve
 * several pages in a row.
 */
#include "CardPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace reports {

namespace {

const QColor StampRed(0xD0, 0x20, 0x20);
const QColor Faint(0xB0, 0xB0, 0xB0);

// A stamp as on the けんてい page: a red circle with its letter when earned,
// a faint dashed one otherwise.
void stamp(QPainter& p, QPointF centre, double r, const QString& letter, bool earned) {
    p.save();
    // The line grows with r: the card's 6 mm stamps get one 0.84 mm wide.
    QPen pen(earned ? StampRed : Faint, r * 0.14);
    if (!earned)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(earned ? QBrush(StampRed) : Qt::NoBrush);
    p.drawEllipse(centre, r, r);
    // White reads on the filled circle; an unearned stamp has no fill, so its letter takes the
    // faint colour of its outline.
    p.setPen(earned ? Qt::white : Faint);
    p.setFont(gothic(r * 1.1, true));
    p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, letter);
    p.restore();
}

// はなまる: a flower of petals around a spiral, in red.
void hanamaru(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(QPen(StampRed, r * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath spiral;
    for (int k = 0; k <= 90; ++k) {
        // Three full turns in steps of 12 degrees, short enough for the straight segments to look
        // round.
        const double t = k / 90.0 * 3 * 2 * M_PI;
        // The radius grows evenly from 0.0825 r to 0.55 r, so each turn lies outside the one
        // before.
        const double rr = r * 0.55 * (0.15 + 0.85 * k / 90.0);
        const QPointF pt(c.x() + rr * std::cos(t), c.y() + rr * std::sin(t));
        if (k == 0)
            spiral.moveTo(pt);
        else
            spiral.lineTo(pt);
    }
    p.drawPath(spiral);
    for (int k = 0; k < 8; ++k) {
        // Eight circles, 45 degrees apart. With centres at 0.78 r and a radius of 0.24 r they
        // reach in to 0.54 r, about where the spiral ends, and out to 1.02 r.
        const double a = k * M_PI / 4;
        const QPointF pc(c.x() + r * 0.78 * std::cos(a), c.y() + r * 0.78 * std::sin(a));
        p.drawEllipse(pc, r * 0.24, r * 0.24);
    }
    p.restore();
}

} // namespace

QFont gothic(double pixels, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    // Pixels, not points, so that text keeps its proportion to the millimetre unit at any
    // resolution. Qt wants a size above zero, hence the floor of 1.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

void paintCard(QPainter& p, const QRectF& page, const progress::Card& card) {
    // At 300 dots per inch the 180 mm are about 2126 dots, so mm is about 11.8. The height is not
    // consulted: with the closing box the layout takes 252 mm of the 267 mm that A4 leaves, so
    // only 15 mm are free for taller rows.
    const double mm = page.width() / 180.0; // A4 inside 15 mm margins
    const double left = page.left();
    double y = page.top();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);

    p.setFont(gothic(14 * mm, true));
    p.drawText(QRectF(left, y, page.width(), 18 * mm), Qt::AlignCenter,
               QStringLiteral("九九カード"));
    y += 22 * mm;
    p.setFont(gothic(8 * mm, true));
    p.drawText(QRectF(left, y, page.width() * 0.6, 10 * mm), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("なまえ　%1").arg(card.name));
    p.setFont(gothic(5 * mm));
    p.drawText(QRectF(left, y, page.width(), 10 * mm), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1ねん %2がつ %3にち")
                   .arg(card.date.year())
                   .arg(card.date.month())
                   .arg(card.date.day()));
    y += 16 * mm;

    // The columns: 段, the three stamps, はなまる, a best time per mode.
    const double colDan = left, colStamps = left + 30 * mm, colHana = left + 78 * mm,
                 colTimes = left + 100 * mm, timeWidth = 80.0 / 3 * mm;
    const QString modeNames[3] = {QStringLiteral("あがり"), QStringLiteral("さがり"),
                                  QStringLiteral("ばらばら")};
    p.setFont(gothic(4 * mm, true));
    p.drawText(QRectF(colStamps, y, 48 * mm, 8 * mm), Qt::AlignCenter, QStringLiteral("はんこ"));
    // Wider than its column, from 74 to 104 mm, so that its middle falls at 89 mm, above the
    // centres of the flowers.
    p.drawText(QRectF(colHana - 4 * mm, y, 30 * mm, 8 * mm), Qt::AlignCenter,
               QStringLiteral("はなまる"));
    for (int m = 0; m < 3; ++m)
        p.drawText(QRectF(colTimes + m * timeWidth, y, timeWidth, 8 * mm), Qt::AlignCenter,
                   modeNames[m]);
    p.setFont(gothic(3.2 * mm));
    p.drawText(QRectF(colTimes, y + 6 * mm, 80 * mm, 6 * mm), Qt::AlignCenter,
               QStringLiteral("いちばん　はやい　じかん"));
    y += 13 * mm;

    const double rowHeight = 19 * mm;
    const QString letters[3] = {QStringLiteral("あ"), QStringLiteral("さ"), QStringLiteral("ば")};
    for (int dan = 1; dan <= 9; ++dan) {
        // Indexed by the number of the 段 itself, so slot 0 is not read.
        const progress::CardRow& row = card.dans[std::size_t(dan)];
        p.setPen(QPen(Faint, 0.3 * mm));
        p.drawLine(QPointF(left, y), QPointF(page.right(), y));
        p.setPen(Qt::black);
        p.setFont(gothic(7 * mm, true));
        p.drawText(QRectF(colDan, y, 30 * mm, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1のだん").arg(dan));
        // Centres at 38, 54 and 70 mm with a radius of 6 mm leave 4 mm between neighbours.
        for (int m = 0; m < 3; ++m)
            stamp(p, QPointF(colStamps + 8 * mm + m * 16 * mm, y + rowHeight / 2), 6 * mm,
                  letters[m], row.stamps[std::size_t(m)]);
        if (row.hanamaru())
            hanamaru(p, QPointF(colHana + 11 * mm, y + rowHeight / 2), 8 * mm);
        p.setPen(Qt::black);
        p.setFont(gothic(4.2 * mm));
        for (int m = 0; m < 3; ++m)
            p.drawText(QRectF(colTimes + m * timeWidth, y, timeWidth, rowHeight), Qt::AlignCenter,
                       progress::secondsText(row.bestMs[std::size_t(m)]));
        y += rowHeight;
    }
    // Each row draws only its top line, so the last one needs this to close the table.
    p.setPen(QPen(Faint, 0.3 * mm));
    p.drawLine(QPointF(left, y), QPointF(page.right(), y));
    y += 8 * mm;

    if (card.meijin()) {
        const QRectF box(left + 20 * mm, y, page.width() - 40 * mm, 22 * mm);
        p.setPen(QPen(StampRed, 1.2 * mm));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 4 * mm, 4 * mm);
        p.setPen(StampRed);
        p.setFont(gothic(12 * mm, true));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("九九　めいじん"));
    }
    p.restore();
}

} // namespace reports
