/*
 * Turns the zoom keys into a percentage, stores it through save_ and asks for a restart with
 * changeRequested. The steps come from the zoom functions, which work from percent_ and, for
 * growing, from the screen's measurements. percent_ changes only through setPercent, so this
 * object goes on describing the running zoom after a request.
 */
#include "ZoomControl.h"

#include "Dialogs.h"
#include "services/Error.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace ui {

ZoomControl::ZoomControl(QWidget* window, QSize normalSize, std::function<void(int)> save)
    : QObject(window)
    , window_(window)
    , normalSize_(normalSize)
    , save_(std::move(save)) {
    setObjectName(QStringLiteral("ZoomControl"));
    const auto bind = [this](std::initializer_list<QKeySequence> keys,
                             void (ZoomControl::*slot)()) {
        // One shortcut for each key, owned by the window, all leading to the same slot.
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, window_);
            // Also inside the grid's editor and the けんてい answer box.
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, slot);
        }
    };
    const auto ctrl = [](Qt::Key key) {
        return QKeySequence(QKeyCombination(Qt::ControlModifier, key));
    };
    const auto keypad = [](Qt::Key key) {
        return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
    };
    // "+" sits on a shifted key on most layouts, and on the keypad.
    bind({ctrl(Qt::Key_Plus),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Plus)),
          ctrl(Qt::Key_Equal), keypad(Qt::Key_Plus)},
         &ZoomControl::zoomIn);
    bind({ctrl(Qt::Key_Minus), keypad(Qt::Key_Minus)}, &ZoomControl::zoomOut);
    bind({ctrl(Qt::Key_0), keypad(Qt::Key_0)}, &ZoomControl::reset);
    bind({QKeySequence(Qt::Key_F11)}, &ZoomControl::fitScreen);
}

zoom::Screen ZoomControl::screen() const {
    if (screen_)
        return screen_();
    // In the screen's own pixels: the zoom in effect is part of its ratio.
    const QScreen* screen =
        window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    const qreal ratio = screen->devicePixelRatio();
    // Takes the running zoom back out of the ratio. At 150 % on an unscaled display the ratio is
    // 1.5, and 1.5 × 100 / 150 gives 1 screen pixel for each pixel of the normal size. The client
    // size is thus the one at 100 %, whatever the zoom now.
    const qreal perNormalPixel = ratio * zoom::Normal / percent_;
    zoom::Screen s;
    s.client = QSizeF(normalSize_) * perNormalPixel;
    // What the title bar and borders add around the window.
    s.frame = QSizeF(window_->frameGeometry().size() - window_->size()) * ratio;
    s.available = QSizeF(screen->availableGeometry().size()) * ratio;
    return s;
}

void ZoomControl::zoomIn() {
    // Growing needs the screen's measurements, shrinking does not. With no step left there is a
    // beep, and nothing is stored or requested.
    if (const auto next = zoom::stepUp(percent_, screen()))
        change(*next);
    else
        dialogs().beep();
}

void ZoomControl::zoomOut() {
    if (const auto next = zoom::stepDown(percent_))
        change(*next);
    else
        dialogs().beep();
}

void ZoomControl::reset() {
    change(zoom::Normal);
}

void ZoomControl::fitScreen() {
    change(zoom::largestFitting(screen()));
}

void ZoomControl::change(int percent) {
    // Ctrl+0 at 100 %, or F11 at the size that already fits best, causes neither a save nor a
    // restart.
    if (percent == percent_)
        return;
    try {
        // Stored before the signal, since the signal may end this run.
        save_(percent);
    } catch (const services::Error& error) {
        // Not stored, but the child still gets the size asked for.
        dialogs().errorBox(errorBoxText(error.message()));
    }
    emit changeRequested(percent);
}

void ZoomControl::centre() {
    const QScreen* screen =
        window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QSize frame = window_->frameGeometry().size();
    // The area's own origin counts, as on a second screen. An area at x 0, 1920 wide, and a frame
    // of 1000 give x 460; a frame wider than the area starts left of it.
    window_->move(area.x() + (area.width() - frame.width()) / 2,
                  area.y() + (area.height() - frame.height()) / 2);
}

QString ZoomControl::keysInWords() {
    // Written by hand, so it has to follow the keys bound in the constructor.
    return QStringLiteral("おおきく　コントロール　プラス、ちいさく　コントロール　マイナス、"
                          "もとの　おおきさ　コントロール　ゼロ、がめんいっぱい　エフ　じゅういち");
}

} // namespace ui
