/*
 * Paints the whole map in one widget and lays 81 empty child widgets over the facts, so that the
 * keyboard and a screen reader have something to focus and name. New standings come in through
 * setStandings, which renames the changed cells, rebuilds the map's own description and repaints.
 * FactKeyboard moves the focus among the cells. The standings, the cells and the painting all find
 * a fact through drill::factIndex.
 */
#include "FactMap.h"

#include "facts/TextServices.h"
#include "ui/child/FactKeyboard.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"

#include <QPainter>

#include <cmath>

namespace ui {

using drill::Standing;

FactMap::FactMap(QWidget* parent, int cell)
    : QWidget(parent)
    , cell_(cell) {
    setObjectName(QStringLiteral("FactMap"));
    // Filled before the cells are made, because nameCell reads a fact's standing as it names it.
    standings_.fill(Standing::NotAsked);
    scaled::setFixedSize(this, baseSize());
    FactKeyboard::Grid grid{};
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            auto* c = new QWidget(this);
            c->setObjectName(QStringLiteral("Map%1%2").arg(i).arg(j));
            // Column 0 and row 0 are left for the header numbers. The extra pixel takes in the
            // grid line at the right and bottom: with a side of 19, ３×４ sits at 57, 76 and is 20
            // wide.
            scaled::place(c, QRect(i * cell_, j * cell_, cell_ + 1, cell_ + 1));
            c->setAttribute(Qt::WA_TransparentForMouseEvents);
            cells_[drill::factIndex({i, j})] = c;
            grid[i][j] = c;
            nameCell({i, j});
        }
    }
    // The cells must exist by now, as the keyboard takes its frame's parent from one of them. The
    // empty press means Space and Enter are taken but do nothing. The place in the page's tab
    // order is given later, by placeInTabOrder.
    keys_ = new FactKeyboard(
        grid, nullptr, [](QWidget*) {}, this); // owned by the map
    describe();
}

// The cells are moved, not made again, so the focus, the names and the standings stay as they
// were.
void FactMap::setCell(int cell) {
    if (cell == cell_)
        return;
    cell_ = cell;
    scaled::setFixedSize(this, baseSize());
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            scaled::place(cells_[drill::factIndex({i, j})],
                          QRect(i * cell_, j * cell_, cell_ + 1, cell_ + 1));
    update();
}

void FactMap::placeInTabOrder(QWidget* before, QWidget* after) {
    keys_->placeBetween(before, after);
}

QString FactMap::spokenStanding(Standing standing) {
    switch (standing) {
    case Standing::Nigate:
        return QStringLiteral("にがて");
    case Standing::Dekita:
        return QStringLiteral("できた");
    case Standing::NotAsked:
        break;
    }
    return QStringLiteral("まだ");
}

void FactMap::nameCell(drill::Fact f) {
    setSpokenName(cells_[drill::factIndex(f)],
                  facts::toFullWidth(QStringLiteral("%1×%2").arg(f.i).arg(f.j)) +
                      QStringLiteral("　") + spokenStanding(standings_[drill::factIndex(f)]));
}

void FactMap::setStandings(const std::array<Standing, 81>& standings) {
    if (standings == standings_)
        return;
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            const std::size_t k = drill::factIndex({i, j});
            if (standings_[k] != standings[k]) {
                // Stored before the cell is named: nameCell reads standings_, not the argument.
                standings_[k] = standings[k];
                nameCell({i, j});
            }
        }
    }
    describe();
    update();
}

QString FactMap::mark(Standing standing) {
    switch (standing) {
    case Standing::Nigate:
        return QStringLiteral("△");
    case Standing::Dekita:
        return QStringLiteral("○");
    case Standing::NotAsked:
        break;
    }
    return QStringLiteral("・");
}

// Each comparison adds 0 or 1, and what is left of 81 is まだ: 20 できた and 5 にがて leave 56.
void FactMap::describe() {
    int nigate = 0;
    int dekita = 0;
    for (Standing s : standings_) {
        nigate += s == Standing::Nigate;
        dekita += s == Standing::Dekita;
    }
    setSpokenName(this, QStringLiteral("くくの　ちず"));
    setSpokenDescription(this, QStringLiteral("できた　%1こ、にがて　%2こ、まだ　%3こ。"
                                              "やじるしキーで　ひとつずつ　きけます")
                                   .arg(dekita)
                                   .arg(nigate)
                                   .arg(81 - dekita - nigate));
}

void FactMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const double f = scaled::factor(this);
    // Edges at the zoom, rounded one by one: cells and lines meet exactly.
    const auto edge = [this, f](int n) { return int(std::lround(n * cell_ * f)); };
    // A width is the difference of two rounded edges, so it can vary by a pixel but leaves no gap.
    // With a side of 19 at 125 %, the edges 24, 48 and 71 give boxes 24 and 23 wide.
    const auto box = [&edge](int i, int j) {
        return QRect(edge(i), edge(j), edge(i + 1) - edge(i), edge(j + 1) - edge(j));
    };
    // The letters grow with the cell: 12 for a side of 19, 24 for a side of 38.
    p.setFont(scaled::scaledFont(japaneseFont(Face::Gothic, cell_ * 12 / Cell, true), f));
    for (int n = 1; n <= 9; ++n) {
        p.setPen(Qt::black);
        p.drawText(box(n, 0), Qt::AlignCenter, QString::number(n));
        p.drawText(box(0, n), Qt::AlignCenter, QString::number(n));
    }
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            const QRect c = box(i, j);
            const Standing s = standings_[drill::factIndex({i, j})];
            QColor fill = Qt::white;
            QColor ink = QColor(0xAAAAAA);
            if (s == Standing::Nigate) {
                fill = QColor(0xFFD2B0);
                ink = QColor(0xB03000);
            } else if (s == Standing::Dekita) {
                fill = QColor(0xC8EEC8);
                ink = QColor(0x106010);
            }
            p.fillRect(c, fill);
            p.setPen(ink);
            p.drawText(c, Qt::AlignCenter, mark(s));
        }
    }
    // Drawn after the fills, which would cover them. Nine cells need ten lines, and the last lies
    // at 190 for a side of 19: the added pixel in baseSize keeps it inside the widget.
    p.setPen(QColor(0x808080));
    for (int n = 1; n <= 10; ++n) {
        p.drawLine(edge(n), edge(1), edge(n), edge(10));
        p.drawLine(edge(1), edge(n), edge(10), edge(n));
    }
}

} // namespace ui
