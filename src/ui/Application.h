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
};

} // namespace ui
