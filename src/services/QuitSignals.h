#pragma once
// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, the end of a desktop session)
// arrive as a Qt signal in the event loop, where the program can end itself
// the ordinary way.

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace services {

class QuitSignals final : public QObject {
    Q_OBJECT
public:
    // Only one may exist at a time: the handlers are process-wide.
    explicit QuitSignals(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void received(int signalNumber);

private:
    void readPending();

    QList<int> signals_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace services
