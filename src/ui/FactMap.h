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
    static constexpr int Cell = 19;
    explicit FactMap(QWidget* parent);

    void setStanding(drill::Fact fact, drill::Standing standing);
    // All 81 at once: one description for the whole map.
    void setStandings(const std::array<drill::Standing, 81>& standings);
    // The stand-in for a fact that takes the keyboard focus.
    QWidget* cell(drill::Fact fact) const { return cells_[index(fact)]; }
    FactKeyboard* keys() const { return keys_; }
    static QString spokenStanding(drill::Standing standing); // "できた", "にがて", "まだ"
    drill::Standing standing(drill::Fact fact) const { return standings_[index(fact)]; }
    static QString mark(drill::Standing standing); // "・", "△", "○"

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static std::size_t index(drill::Fact f) { return std::size_t((f.i - 1) * 9 + f.j - 1); }
    void describe();
    void nameCell(drill::Fact fact);
    std::array<drill::Standing, 81> standings_{};
    std::array<QWidget*, 81> cells_{};
    FactKeyboard* keys_ = nullptr;
};

} // namespace ui
