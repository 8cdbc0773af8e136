/*
 * Paints the map of facts and lays a child widget over each square to carry its spoken name and
 * take the keyboard focus. Painting and names both read standings_, indexed by drill::factIndex().
 * setStandings() changes that array, renames the squares that differ, then refreshes the summary
 * and the picture.
 */
#include "FactMap.h"

#include "FactKeyboard.h"
#include "Looks.h"
#include "Speech.h"
#include "facts/TextServices.h"

#include <QPainter>

namespace ui {

using drill::Standing;

FactMap::FactMap(QWidget* parent, int cell)
    : QWidget(parent)
    , cell_(cell) {
    setObjectName(QStringLiteral("FactMap"));
    standings_.fill(Standing::NotAsked);
    // One heading strip and nine facts each way, plus a pixel for the last grid line: squares of
    // 40 give 401 pixels, with that line at 400.
    setFixedSize(cell_ * 10 + 1, cell_ * 10 + 1);
    // Indexed by the factors themselves, 1 to 9, so row and column 0 stay unfilled.
    FactKeyboard::Grid grid{};
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            auto* c = new QWidget(this);
            c->setObjectName(QStringLiteral("Map%1%2").arg(i).arg(j));
            // One pixel wider and taller than the square, so the widget covers the grid lines on
            // all four sides.
            c->setGeometry(i * cell_, j * cell_, cell_ + 1, cell_ + 1);
            // The mouse acts on the map itself, as if these widgets were not there.
            c->setAttribute(Qt::WA_TransparentForMouseEvents);
            cells_[drill::factIndex({i, j})] = c;
            grid[i][j] = c;
            // Needs the widget already in cells_ and standings_ already filled, since it reads
            // both.
            nameCell({i, j});
        }
    }
    keys_ = new FactKeyboard(
        grid, nullptr, [](QWidget*) {}, this); // owned by the map
    describe();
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

// An unchanged array returns early, with no names set and no repaint. Otherwise each standing is
// stored before nameCell() reads it.
void FactMap::setStandings(const std::array<Standing, 81>& standings) {
    if (standings == standings_)
        return;
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            const std::size_t k = drill::factIndex({i, j});
            if (standings_[k] != standings[k]) {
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

void FactMap::describe() {
    int nigate = 0;
    int dekita = 0;
    for (Standing s : standings_) {
        // Each comparison adds 0 or 1. With 30 できた and 12 にがて, the remainder spoken as まだ is 81 -
        // 30 - 12 = 39.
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
    // The text grows with the squares: size 12 at the standard Cell of 19, and 40 * 12 / 19 = 25
    // at squares of 40.
    p.setFont(japaneseFont(Face::Gothic, cell_ * 12 / Cell, true));
    for (int n = 1; n <= 9; ++n) {
        p.setPen(Qt::black);
        p.drawText(QRect(n * cell_, 0, cell_, cell_), Qt::AlignCenter, QString::number(n));
        p.drawText(QRect(0, n * cell_, cell_, cell_), Qt::AlignCenter, QString::number(n));
    }
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            // The first factor picks the column and the second the row, as in the constructor, so
            // picture and focus widgets line up.
            const QRect c(i * cell_, j * cell_, cell_, cell_);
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
    p.setPen(QColor(0x808080));
    // Drawn after the fills, which would otherwise cover the lines. Ten lines each way enclose
    // nine squares; starting at cell_ leaves the heading strips unruled.
    for (int n = 1; n <= 10; ++n) {
        p.drawLine(n * cell_, cell_, n * cell_, 10 * cell_);
        p.drawLine(cell_, n * cell_, 10 * cell_, n * cell_);
    }
}

} // namespace ui
