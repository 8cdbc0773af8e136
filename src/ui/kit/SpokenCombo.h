#pragma once
// A drop-down list whose choice a screen reader hears in words: its items'
// spoken texts (Qt::AccessibleTextRole), not the kanji on screen, which
// the Japanese voice cannot say.

#include <QComboBox>

namespace ui {

class SpokenCombo final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

} // namespace ui
