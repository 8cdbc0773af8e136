#include "Placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

QScreen* screenOf(const QWidget* opener) {
    if (!opener)
        opener = QApplication::activeWindow();
    if (opener && opener->screen())
        return opener->screen();
    return QGuiApplication::primaryScreen();
}

void centreOn(QWidget* window, QScreen* screen) {
    if (!screen)
        return;
    if (window->screen() != screen)
        window->setScreen(screen);
    // The frame when the window system has drawn one, else the client alone.
    QRect frame = window->isVisible() ? window->frameGeometry() : QRect(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace ui
