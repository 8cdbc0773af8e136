#pragma once
// Listening to a 段 on the table page: its nine voices in order, each fact
// label lit while it speaks. Any click or key stops it.

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QTimer;

namespace ui {

class DanListener final : public QObject {
    Q_OBJECT
public:
    using Labels = std::array<std::array<QLabel*, 10>, 10>; // [i][j], 1..9
    DanListener(const Labels& labels, std::function<void(const QString&)> play,
                std::function<bool()> isPlaying, QObject* parent = nullptr);
    ~DanListener() override;

    void start(int dan);
    void stop();
    bool listening() const { return dan_ != 0; }
    int dan() const { return dan_; }
    int speaking() const { return j_; } // the row being spoken, 0 when none

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void speakNext();
    void light(bool on);

    // The window deletes its labels when it closes, perhaps mid-段.
    std::array<std::array<QPointer<QLabel>, 10>, 10> labels_;
    std::function<void(const QString&)> play_;
    std::function<bool()> isPlaying_;
    QTimer* poll_;
    int dan_ = 0;
    int j_ = 0;
};

} // namespace ui
