#include "Announcer.h"

namespace ui {

Announcer::Announcer(QWidget* parent)
    : QLabel(parent) {}

void Announcer::announce(const QString& text) {
    // Screen readers speak a notification when it turns up, so it turns up
    // again for every new text, even the same one twice.
    if (isVisible())
        hide();
    setText(text);
    setAccessibleName(text);
    show();
}

void Announcer::clear() {
    setText(QString());
    setAccessibleName(QString());
}

} // namespace ui
