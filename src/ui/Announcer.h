#pragma once
// A line a screen reader speaks as soon as it changes: a notification that
// is shown anew with each text. It may also be seen (the quiz's result line)
// or be a single pixel that only assistive technology notices.

#include <QLabel>

namespace ui {

class Announcer final : public QLabel {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);

    void announce(const QString& text);
    void clear();
};

} // namespace ui
