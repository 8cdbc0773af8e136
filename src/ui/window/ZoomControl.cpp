#include "ZoomControl.h"

#include "services/Error.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/ZoomKeys.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

QSize sizeAt(QSize normal, int percent) {
    return QSize(int(std::lround(normal.width() * percent / 100.0)),
                 int(std::lround(normal.height() * percent / 100.0)));
}

// The windows of the program that follow the main one are never drawn past
// the largest step: on a large monitor they would not fit it.
double followingFactor(double f) {
    return std::min(f, zoom::Steps.back() / 100.0);
}

bool onWayland() {
    // The compositor places a window; it cannot place itself.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

ZoomControl::ZoomControl(QWidget* window, QSize normalSize, std::function<void(int, bool)> save)
    : QObject(window)
    , window_(window)
    , normalSize_(normalSize)
    , save_(std::move(save))
    , keepLater_(new QTimer(this)) {
    setObjectName(QStringLiteral("ZoomControl"));
    using Slot = void (ZoomControl::*)();
    const auto slotOf = [](ZoomKey key) -> Slot {
        switch (key) {
        case ZoomKey::In:
            return &ZoomControl::zoomIn;
        case ZoomKey::Out:
            return &ZoomControl::zoomOut;
        case ZoomKey::Reset:
            return &ZoomControl::reset;
        case ZoomKey::Fit:
            break;
        }
        return &ZoomControl::fitScreen;
    };
    for (const auto& [key, zoomKey] : zoomKeys()) {
        auto* shortcut = new QShortcut(key, window_);
        // Also inside the grid's editor and the けんてい answer box.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slotOf(zoomKey));
    }

    // A window dragged larger settles before what it shows is kept.
    keepLater_->setSingleShot(true);
    keepLater_->setInterval(500);
    connect(keepLater_, &QTimer::timeout, this, &ZoomControl::keep);
    window_->installEventFilter(this);
    // A new main window starts at 100 %, and so does everything that follows it.
    scaled::setWindowFactor(window_, factor_);
    scaled::setProgramFactor(factor_);
}

QScreen* ZoomControl::monitor() const {
    QScreen* screen = window_->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

zoom::Screen ZoomControl::screen() const {
    if (screen_)
        return screen_();
    zoom::Screen s;
    s.client = QSizeF(normalSize_);
    s.frame = QSizeF(window_->frameGeometry().size() - window_->size());
    s.available = QSizeF(monitor()->availableGeometry().size());
    return s;
}

bool ZoomControl::maximized() const {
    return window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void ZoomControl::startAt(int percent, bool maximized) {
    keptPercent_ = percent;
    keptMaximized_ = maximized;
    normalPercent_ = zoom::fits(percent, screen()) ? percent : zoom::largestFitting(screen());
    window_->resize(sizeAt(normalSize_, normalPercent_));
    if (maximized)
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
}

void ZoomControl::zoomIn() {
    if (const auto next = zoom::stepUp(pendingPercent_.value_or(percent()), screen())) {
        stepTo(*next);
        return;
    }
    dialogs().beep();
    emit said(QStringLiteral("これより　おおきく　できません"));
}

void ZoomControl::zoomOut() {
    if (const auto next = zoom::stepDown(pendingPercent_.value_or(percent()))) {
        stepTo(*next);
        return;
    }
    dialogs().beep();
    emit said(QStringLiteral("これより　ちいさく　できません"));
}

void ZoomControl::reset() {
    stepTo(zoom::Normal);
}

void ZoomControl::fitScreen() {
    // A Wayland window cannot place itself, and the compositor keeps its
    // corner: grown there it would leave the screen. Maximised, the
    // compositor fits it to the screen and the content fills it.
    if (onWayland()) {
        window_->setWindowState((window_->windowState() & ~Qt::WindowFullScreen) |
                                Qt::WindowMaximized);
        return;
    }
    stepTo(zoom::largestFitting(screen()));
}

void ZoomControl::stepTo(int percent) {
    if (pendingPercent_) { // still waiting for the compositor: the last step asked wins
        pendingPercent_ = percent;
        return;
    }
    if (percent == this->percent() && !maximized())
        return;
    if (maximized()) {
        // A compositor takes another size only once it has said the window
        // is no longer maximised; a window drawn at it before then is a
        // protocol error, and the connection (the program) ends.
        QWindow* handle = window_->windowHandle();
        const bool answerFirst = onWayland() && handle && window_->isVisible();
        window_->setWindowState(window_->windowState() &
                                ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        if (answerFirst) {
            pendingPercent_ = percent;
            handle->installEventFilter(this);
            return;
        }
    }
    const QSize client = sizeAt(normalSize_, percent);
    if (window_->isVisible() && !onWayland()) {
        // The top-left corner stays; the window moves only to stay inside
        // its monitor, title bar and panels included.
        const QRect frame = window_->frameGeometry();
        const QSize frameSize = client + (frame.size() - window_->size());
        window_->move(zoom::keepInside(frame, frameSize, monitor()->availableGeometry()));
    }
    window_->resize(client);
    refit(); // at once, even where the window system answers later
    normalPercent_ = percent;
    keep();
    emit said(QStringLiteral("おおきさ　%1パーセント").arg(percent));
}

void ZoomControl::refit() {
    const zoom::Fit fit = zoom::fitInside(QSizeF(normalSize_), QSizeF(window_->size()));
    if (fit.factor != factor_ || fit.offset != offset_) {
        const bool larger = fit.factor != factor_;
        factor_ = fit.factor;
        offset_ = fit.offset;
        scaled::setWindowFactor(window_, factor_, offset_);
        if (larger) {
            scaled::setProgramFactor(followingFactor(factor_));
            emit zoomed(percent());
        }
    }
    if (!maximized())
        normalPercent_ = percent();
}

void ZoomControl::keep() {
    keepLater_->stop();
    const bool isMaximized = maximized();
    if (normalPercent_ == keptPercent_ && isMaximized == keptMaximized_)
        return;
    // Tried once: a file that cannot be written is not asked again and again.
    keptPercent_ = normalPercent_;
    keptMaximized_ = isMaximized;
    try {
        save_(keptPercent_, keptMaximized_);
    } catch (const services::Error& error) {
        // Not stored, but the child still gets the size asked for.
        dialogs().errorBox(errorBoxText(error.message()));
    }
}

bool ZoomControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Resize:
            refit();
            if (window_->isVisible())
                keepLater_->start();
            break;
        case QEvent::Close:
            if (keepLater_->isActive())
                keep();
            break;
        default:
            break;
        }
    }
    // The compositor's answer: the window is no longer maximised.
    if (pendingPercent_ && watched == window_->windowHandle() &&
        event->type() == QEvent::WindowStateChange && event->spontaneous() &&
        !(window_->windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const int percent = *pendingPercent_;
        pendingPercent_.reset();
        stepTo(percent);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
