#pragma once
// A small 9 × 9 map of the facts: not yet asked, にがて or できた, told apart
// by a mark as well as by colour.

#include "drill/Drill.h"

#include <QWidget>

#include <array>

namespace ui {

class FactMap final : public QWidget {
    Q_OBJECT
public:
    static constexpr int Cell = 19;
    explicit FactMap(QWidget* parent);

    void setStanding(drill::Fact fact, drill::Standing standing);
    drill::Standing standing(drill::Fact fact) const { return standings_[index(fact)]; }
    static QString mark(drill::Standing standing); // "・", "△", "○"

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static std::size_t index(drill::Fact f) { return std::size_t((f.i - 1) * 9 + f.j - 1); }
    void describe();
    std::array<drill::Standing, 81> standings_{};
};

} // namespace ui
