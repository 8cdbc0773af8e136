/*
 * Paints one 段 button by hand: the style draws an empty push button, and the name, three stamps,
 * goal tag and flower go on top of it. setStamps and setGoal store what they are given, then call
 * describe to rebuild the spoken words and update to queue a repaint. What is heard and what is
 * seen thus come from the same fields. The button looks up no results itself; its owner hands them
 * in.
 */
#include "DanButton.h"

#include "ui/kit/Speech.h"

#include "drill/Drill.h"
#include "facts/TextServices.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>
#include <numbers>

namespace ui {

namespace {

// Indexed like stamps_ and drill::Mode, 0 to 2: describe and paintEvent both count on that one
// order.
const QString ModeMarks[3] = {QStringLiteral("あ"), QStringLiteral("さ"), QStringLiteral("ば")};

} // namespace

DanButton::DanButton(int dan, QWidget* parent)
    : QPushButton(parent)
    , dan_(dan) {
    setObjectName(QStringLiteral("Dan%1").arg(dan));
    scaled::setFont(this, japaneseFont(Face::Gothic, 20, true));
    describe();
}

void DanButton::setStamps(bool agari, bool sagari, bool barabara) {
    stamps_[0] = agari;
    stamps_[1] = sagari;
    stamps_[2] = barabara;
    describe();
    update();
}

void DanButton::setGoal(bool goal) {
    goal_ = goal;
    describe();
    update();
}

// The text set here is also what paintEvent draws as the name. はなまる replaces the list of stamps,
// and めあて is put in front last, so it precedes either. With stamps 0 and 2 on a goal, the
// description is めあて, はんこ and the names of modes 0 and 2 joined by 、.
void DanButton::describe() {
    const QString name = facts::toFullWidth(QString::number(dan_)) + QStringLiteral("のだん");
    setText(name);
    QStringList got;
    for (int m = 0; m < 3; ++m)
        if (stamps_[m])
            got << drill::modeName(drill::Mode(m));
    QString description = got.isEmpty() ? QStringLiteral("はんこ　なし")
                                        : QStringLiteral("はんこ　") + got.join(u'、');
    if (hanamaru())
        description = QStringLiteral("はなまる");
    if (goal_)
        description = QStringLiteral("めあて　") + description;
    setSpokenName(this, name);
    setSpokenDescription(this, description);
}

void DanButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without this the style would draw the name in the middle, under the one drawn higher up
    // below.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.setRenderHint(QPainter::Antialiasing);

    // Drawn at 100 % sizes, each taken to the window's zoom.
    const double f = scaled::factor(this);
    const auto z = [f](int n) { return int(std::lround(n * f)); };
    const QRect r = rect().adjusted(z(4), z(3), -z(4), -z(3));
    p.setFont(font());
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // A goal's tag takes the top edge; the name moves down under it.
    const int below = goal_ ? z(10) : 0;
    // On a button 68 high at 100 %, the name's box runs from 3 to 38, or from 13 to 43 with a
    // goal; the stamps start at 43, so neither reaches into them.
    p.drawText(QRect(r.left(), r.top() + below, r.width(), r.height() / 2 + z(4) - below / 2),
               Qt::AlignCenter, text());

    // Three stamps in a row under the name: filled red when earned.
    const int d = z(20);
    const int gap = z(6);
    const int y = r.bottom() - d - z(1);
    int x = r.center().x() - (3 * d + 2 * gap) / 2;
    p.setFont(scaled::font(this, japaneseFont(Face::Gothic, 12, true)));
    for (int m = 0; m < 3; ++m, x += d + gap) {
        const QRect c(x, y, d, d);
        if (stamps_[m]) {
            p.setPen(QPen(QColor(StampRed), 2 * f));
            p.setBrush(QColor(StampRed));
            p.drawEllipse(c);
            p.setPen(Qt::white);
        } else {
            p.setPen(QPen(QColor(0x999999), f, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c);
            p.setPen(QColor(0x999999));
        }
        p.drawText(c, Qt::AlignCenter, ModeMarks[m]);
    }
    if (goal_) {
        // "めあて" on a yellow tag in the top-left corner.
        p.setFont(scaled::font(this, japaneseFont(Face::Gothic, 10, true)));
        const QRect tag(r.center().x() - z(22), r.top() - z(1), z(44), z(15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFFD23C));
        p.drawRoundedRect(tag, 3 * f, 3 * f);
        p.setPen(QColor(0x5A3C00));
        p.drawText(tag, Qt::AlignCenter, QStringLiteral("めあて"));
    }
    if (hanamaru()) {
        // はなまる: a red spiral with petals, at the right of the name.
        const QPointF centre(r.right() - 16 * f, r.top() + 16 * f);
        QPainterPath flower;
        // The sine runs six times in one turn, giving six petals, with the radius between 8.5 and
        // 13.5 at 100 %. The last point, at 360, meets the first and closes the outline. The
        // centre lies 16 in from the edges, so the petals and their pen stay inside.
        for (int k = 0; k <= 360; k += 5) {
            const double a = k * std::numbers::pi / 180.0;
            const double radius = (11 + 2.5 * std::sin(6 * a)) * f;
            const QPointF pt(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
            k == 0 ? flower.moveTo(pt) : flower.lineTo(pt);
        }
        p.setPen(QPen(QColor(StampRed), 2 * f));
        p.setBrush(Qt::NoBrush);
        p.drawPath(flower);
        p.drawEllipse(centre, 6 * f, 6 * f);
        p.drawEllipse(centre, 2.5 * f, 2.5 * f);
    }
}

} // namespace ui
