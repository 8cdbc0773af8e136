#pragma once
// A small 9 × 9 map of the facts: not yet asked, にがて or できた, told apart
// by a mark as well as by colour.

#include "drill/Drill.h"

#include <QWidget>

#include <array>

namespace ui {

class FactKeyboard;

// The map is one tab stop; the arrows move a frame over its 81 facts, each
// read as "３×４　できた", "にがて" or "まだ".
class FactMap final : public QWidget {
    Q_OBJECT
public:
    static constexpr int Cell = 19; // on the けんてい page
    // `cell`: the side of one fact in pixels; the grown-ups see it large.
    explicit FactMap(QWidget* parent, int cell = Cell);
    // Its size at 100 %.
    QSize baseSize() const { return QSize(cell_ * 10 + 1, cell_ * 10 + 1); }
    int cellSide() const { return cell_; }
    // Another side for each fact, at 100 %: the map grows or shrinks with it.
    void setCell(int cell);

    // All 81 at once, indexed by drill::factIndex: one description for the
    // whole map, names changed only where a standing did.
    void setStandings(const std::array<drill::Standing, 81>& standings);
    // The stand-in for a fact that takes the keyboard focus.
    QWidget* cell(drill::Fact fact) const { return cells_[drill::factIndex(fact)]; }
    // Its one stop between `before` and `after` in the tab order.
    void placeInTabOrder(QWidget* before, QWidget* after);
    static QString spokenStanding(drill::Standing standing); // "できた", "にがて", "まだ"
    drill::Standing standing(drill::Fact fact) const { return standings_[drill::factIndex(fact)]; }
    static QString mark(drill::Standing standing); // "・", "△", "○"

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();
    void nameCell(drill::Fact fact);
    std::array<drill::Standing, 81> standings_{};
    std::array<QWidget*, 81> cells_{};
    int cell_; // at 100 %
    FactKeyboard* keys_ = nullptr;
};

} // namespace ui
