#pragma once
// The large buttons of the けんてい page and its rounds.

#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"

#include <QPushButton>

namespace ui {

template <typename Button = QPushButton>
Button* bigButton(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                  int pixels = 18) {
    auto* b = new Button(text, parent);
    b->setObjectName(name);
    scaled::place(b, geometry);
    scaled::setFont(b, japaneseFont(Face::Gothic, pixels, true));
    b->setAutoDefault(true); // Enter presses it, as Space does
    return b;
}

} // namespace ui
