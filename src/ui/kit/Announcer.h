#pragma once
// A line a screen reader speaks as soon as it changes. The line itself is a
// label that may be seen (the quiz's result line) or be a single pixel; what
// is spoken is a notification inside it that turns up with each new text.
// Once the line's page is left the notification stays away, so coming back
// to the page does not speak an old line.

#include <QLabel>

namespace ui {

// The part a screen reader hears: shown for each new text, hidden for good
// when the page it is on goes away.
class Notice final : public QWidget {
    Q_OBJECT
public:
    explicit Notice(QWidget* parent);
    QString spoken;
};

class Announcer final : public QLabel {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);

    // Shows text and speaks it; spoken, when given, is what is read instead
    // (words for the symbols on screen). Nothing is spoken for no text.
    void announce(const QString& text, const QString& spoken = {});
    void clear();

    // What a screen reader reads.
    QString spoken() const { return notice_->spoken; }
    Notice* notice() const { return notice_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    Notice* notice_;
};

} // namespace ui
