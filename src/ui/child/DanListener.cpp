#include "DanListener.h"

#include "ui/kit/ZoomKeys.h"

#include "facts/Facts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace ui {

namespace {
const QColor Lit(0xFFF066);
}

DanListener::DanListener(const Labels& labels, std::function<void(const QString&)> play,
                         std::function<bool()> isPlaying, QObject* parent)
    : QObject(parent)
    , play_(std::move(play))
    , isPlaying_(std::move(isPlaying))
    , poll_(new QTimer(this)) {
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = 0; j < labels[i].size(); ++j)
            labels_[i][j] = labels[i][j];
    poll_->setInterval(30);
    connect(poll_, &QTimer::timeout, this, [this] {
        if (listening() && !isPlaying_())
            speakNext();
    });
}

DanListener::~DanListener() {
    stop();
}

void DanListener::start(int dan) {
    stop();
    dan_ = dan;
    j_ = 0;
    qApp->installEventFilter(this);
    poll_->start();
    speakNext();
}

void DanListener::stop() {
    if (!listening())
        return;
    light(false);
    poll_->stop();
    qApp->removeEventFilter(this);
    dan_ = 0;
    j_ = 0;
}

void DanListener::speakNext() {
    light(false);
    if (j_ >= 9) {
        stop();
        return;
    }
    ++j_;
    if (!labels_[std::size_t(dan_)][std::size_t(j_)]) { // the window has closed
        stop();
        return;
    }
    light(true);
    const int dan = dan_;
    const int j = j_;
    try {
        play_(facts::voiceFileName(dan, j));
    } catch (...) {
        stop(); // the error box follows; listening ends with it
        throw;
    }
}

void DanListener::light(bool on) {
    if (!dan_ || j_ < 1 || j_ > 9)
        return;
    QLabel* label = labels_[std::size_t(dan_)][std::size_t(j_)];
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window,
                     on ? Lit : QColor::fromRgb(facts::ColumnColors[std::size_t(dan_ - 1)]));
    label->setPalette(palette);
}

bool DanListener::eventFilter(QObject*, QEvent* event) {
    // Any press or key stops it, but a new zoom, which changes nothing
    // else, and Ctrl (with Shift) held down on its way to one; the event
    // goes on to do what it does.
    if (event->type() == QEvent::KeyPress) {
        const QKeyCombination key = static_cast<QKeyEvent*>(event)->keyCombination();
        if (key.key() == Qt::Key_Control || isZoomKey(key) ||
            (key.key() == Qt::Key_Shift && (key.keyboardModifiers() & Qt::ControlModifier)))
            return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        stop();
    return false;
}

} // namespace ui
