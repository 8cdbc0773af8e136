#pragma once
// A 段 on the けんてい page: "７のだん" and a stamp for each mode passed
// (あがり, さがり, ばらばら); all three make a はなまる.

#include <QPushButton>

namespace ui {

class DanButton final : public QPushButton {
    Q_OBJECT
public:
    static constexpr QRgb StampRed = 0xD02020;

    DanButton(int dan, QWidget* parent);
    int dan() const { return dan_; }
    void setStamps(bool agari, bool sagari, bool barabara);
    // One of the 段 the teacher set to practise: marked "めあて".
    void setGoal(bool goal);
    bool goal() const { return goal_; }
    bool hanamaru() const { return stamps_[0] && stamps_[1] && stamps_[2]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();
    int dan_;
    bool stamps_[3] = {false, false, false};
    bool goal_ = false;
};

} // namespace ui
