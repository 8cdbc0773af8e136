#pragma once
// One of the three modes of けんてい: a push button to look at, one of a set
// of radio buttons to a screen reader, chosen with the arrows.

#include <QPushButton>

namespace ui {

class ModeButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

} // namespace ui
