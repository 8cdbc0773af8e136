#pragma once
// A line a screen reader speaks as soon as it changes: a notification that
// is shown anew with each text. It may also be seen (the quiz's result line)
// or be a single pixel that only assistive technology notices. Once hidden
// (its page left), it is a plain label again, so showing the page does not
// speak an old line.

#include <QLabel>

namespace ui {

class Announcer final : public QLabel {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);

    // Shows text and speaks it; spoken, when given, is what is read instead
    // (words for the symbols on screen). Nothing is spoken for no text.
    void announce(const QString& text, const QString& spoken = {});
    void clear();

    // What a screen reader reads, and whether it is still news.
    QString spoken() const { return spoken_; }
    bool fresh() const { return fresh_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QString spoken_;
    bool fresh_ = false;
    bool reshowing_ = false;
};

} // namespace ui
