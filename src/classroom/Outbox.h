#pragma once
// A seat's own SQLite file beside the home record: every answer is written
// here first, before anything goes over the network, and stays until the
// server has it. Beside the answers waiting to go, the seat keeps its last
// copy of the roster, the plan and the answers the server holds of the
// pupils it has shown, so that it works, and shows stamps, when the server
// cannot be reached. Each thread opens it through a connection of its own.

#include "ClassServer.h"

#include <QString>

namespace classroom {

class Outbox {
public:
    // `server` names the class's server: copies from another are dropped.
    Outbox(QString path, QString server, QString connection);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    static QString defaultPath(); // $XDG_DATA_HOME/kazukko/class-outbox.sqlite

    bool open(QString* error);
    QString path() const { return path_; }

    // Waiting to go: kept until the server has them.
    bool queue(const ClassAnswer& answer);
    QList<ClassAnswer> waiting(int limit = -1) const; // oldest first
    QList<ClassAnswer> waitingOf(qint64 pupil) const;
    int waitingCount() const;
    bool sent(const QList<ClassAnswer>& answers);

    // The seat's copies of what the server holds.
    QList<progress::Child> roster() const;
    bool setRoster(const QList<progress::Child>& pupils);
    QList<int> plan() const;
    bool setPlan(const QList<int>& dans);
    QList<ClassAnswer> heard(qint64 pupil) const;
    bool setHeard(qint64 pupil, const QList<ClassAnswer>& answers);
    int heardCount(qint64 pupil) const; // -1 when it cannot be read

    QString setting(const QString& key) const;
    bool setSetting(const QString& key, const QString& value);

private:
    QString path_;
    QString server_;
    QString connection_;
};

} // namespace classroom
