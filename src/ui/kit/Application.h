#pragma once

#include <QApplication>

namespace ui {

// Shows any error that leaves an event handler in the error box and carries
// on: the handler stops where it failed, the program keeps running.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Ends the program as the close box would: boxes and dialogs in front are
    // dismissed first, then the main window is closed (its close handler runs).
    static void closeEverything(QWidget* mainWindow);

    // From now on SIGTERM, SIGINT and SIGHUP call closeEverything; the
    // watch ends with the window.
    static void closeOnQuitSignals(QWidget* mainWindow);
};

} // namespace ui
