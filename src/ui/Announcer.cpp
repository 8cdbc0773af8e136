#include "Announcer.h"

#include "Speech.h"

namespace ui {

Announcer::Announcer(QWidget* parent)
    : QLabel(parent) {}

void Announcer::announce(const QString& text, const QString& spoken) {
    setText(text);
    spoken_ = spoken.isEmpty() ? forSpeech(text) : spoken;
    setAccessibleName(spoken_);
    if (spoken_.isEmpty()) {
        fresh_ = false;
        return;
    }
    // Screen readers speak a notification when it turns up, so it turns up
    // again for every new text, even the same one twice.
    fresh_ = true;
    reshowing_ = true;
    if (isVisible())
        hide();
    reshowing_ = false;
    show();
}

void Announcer::clear() {
    setText(QString());
    spoken_.clear();
    fresh_ = false;
    setAccessibleName(QString());
}

void Announcer::hideEvent(QHideEvent* event) {
    if (!reshowing_)
        fresh_ = false;
    QLabel::hideEvent(event);
}

} // namespace ui
