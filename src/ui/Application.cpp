/*
 * Sets the application's name, version and looks when constructed, then wraps event delivery so
 * that an exception from a handler becomes an error box instead of unwinding through Qt's event
 * loop.
 */
#include "Application.h"

#include "Dialogs.h"
#include "Looks.h"
#include "services/Error.h"

namespace ui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kazukko"));
    setApplicationVersion(QStringLiteral("1.0"));
    setDesktopFileName(QStringLiteral("kazukko"));
    applyLooks(*this);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const services::Error& error) {
        dialogs().errorBox(errorBoxText(error.message()));
    } catch (const std::exception& error) {
        dialogs().errorBox(errorBoxText(QString::fromLocal8Bit(error.what())));
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}

} // namespace ui
