#include "Announcer.h"

#include "ui/kit/Speech.h"

namespace ui {

Notice::Notice(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Notice"));
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

Announcer::Announcer(QWidget* parent)
    : QLabel(parent)
    , notice_(new Notice(this)) {}

void Announcer::announce(const QString& text, const QString& spoken) {
    setText(text);
    notice_->hide();
    notice_->spoken = forSpeech(spoken.isEmpty() ? text : spoken);
    notice_->setAccessibleName(notice_->spoken);
    if (notice_->spoken.isEmpty())
        return;
    // Screen readers speak a notification when it turns up, so it turns up
    // again for every new text, even the same one twice.
    show();
    notice_->show();
}

void Announcer::clear() {
    setText(QString());
    notice_->hide();
    notice_->spoken.clear();
    notice_->setAccessibleName(QString());
}

void Announcer::hideEvent(QHideEvent* event) {
    notice_->hide(); // and it stays hidden when the page comes back
    QLabel::hideEvent(event);
}

} // namespace ui
