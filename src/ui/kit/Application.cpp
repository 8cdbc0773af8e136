/*
 * Prepares the application object, turns exceptions from event handlers into error boxes, and ends
 * the program in order when asked. The constructor installs accessibility before the caller can
 * create windows. Quit signals lead to closeEverything, which clears away other windows before the
 * main one.
 */
#include "Application.h"

#include "services/Error.h"
#include "services/QuitSignals.h"
#include "ui/kit/Accessibility.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Looks.h"

#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>
#include <cstdio>

namespace ui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kazukko"));
    setApplicationVersion(QStringLiteral(KAZUKKO_VERSION));
    setDesktopFileName(QStringLiteral("kazukko"));
    installAccessibility();
    // Qt's own dialogs and menus (print, save, a text box's menu) in the
    // user's language: Japanese under ja_*.
    auto* qt = new QTranslator(this);
    // The translator belongs to the application, so it lives as long as it is installed. If no
    // catalogue fits the locale, load() fails and Qt keeps its built-in texts.
    if (qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qt);
    applyLooks(*this);
    if (!japaneseFontInstalled())
        std::fputs("kazukko: no installed font has Japanese characters, so every text shows "
                   "as boxes; install the package fonts-ipafont (apt install fonts-ipafont)\n",
                   stderr);
}

// False tells Qt that the event was not handled. Exceptions of other types than these two pass
// through.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const services::Error& error) {
        dialogs().errorBox(errorBoxText(error.message()));
    } catch (const std::exception& error) {
        dialogs().errorBox(errorBoxText(QString::fromLocal8Bit(error.what())));
    }
    return false;
}

void Application::closeEverything(QWidget* mainWindow) {
    // A modal box runs an event loop of its own; it has to end before the
    // handler that opened it can finish.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == mainWindow || !window->isVisible())
            continue;
        // reject() ends a dialog's exec() as a cancel would, so the waiting handler can carry on.
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
    // quit() is called only when a visible main window refuses to close.
    if (mainWindow && mainWindow->isVisible() && !mainWindow->close())
        QCoreApplication::quit();
}

void Application::closeOnQuitSignals(QWidget* mainWindow) {
    auto* quitSignals = new services::QuitSignals({SIGTERM, SIGINT, SIGHUP}, mainWindow);
    // The window is also the connection's context, so the lambda cannot run once it is destroyed.
    connect(quitSignals, &services::QuitSignals::received, mainWindow,
            [mainWindow] { closeEverything(mainWindow); });
}

} // namespace ui
