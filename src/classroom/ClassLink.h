#pragma once
// The seat's sender: on a thread of its own it connects to the class's
// server, sends what waits in the outbox, and brings back the roster, the
// plan and the watched pupil's answers into the outbox's copies. Nothing
// here runs on the window's thread, so a slow or absent server never holds
// up a key press.

#include "ClassConfig.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSqlDatabase;
class QTimer;

namespace classroom {

class Outbox;

enum class LinkState {
    Trying,      // not yet heard from
    Connected,   // answers go at once
    Unreachable, // no server, or no network: answers wait
    Refused,     // the server is there but will not let this seat in
    Newer,       // the server's tables are newer than this program
    NoDriver,    // Qt's PostgreSQL driver is not installed
};

struct LinkTimes {
    int connectTimeoutSeconds = 3;
    int retryMs = 2000;    // after a failed connection
    int refreshMs = 15000; // roster, plan and the watched pupil's answers
    int pingMs = 3000;     // an idle seat's line follows the server within this
};

class ClassLink final : public QObject {
    Q_OBJECT
public:
    ClassLink(ClassConfig config, QString outboxPath, QString seat, LinkTimes times = {});
    ~ClassLink() override;

    // Slots to be called on the link's own thread (queued).
    Q_INVOKABLE void start();
    Q_INVOKABLE void poke();
    Q_INVOKABLE void watchPupil(qint64 id);
    // The teacher's view: every pupil's answers are brought back too.
    Q_INVOKABLE void watchClass(bool on);
    Q_INVOKABLE void stop();

    // Runs `work` on the link's connection, connecting first if need be,
    // then brings the copies up to date; false and why when the server
    // cannot be reached. On the link's thread only.
    bool withServer(const std::function<void(QSqlDatabase&)>& work, QString* why);

signals:
    void stateChanged(classroom::LinkState state, const QString& detail);
    // The outbox's copies of the roster, the plan or the answers changed.
    void copiesChanged();
    // So many answers left the outbox for the server.
    void sent(int count);
    // Whether this login keeps the roster, as the server said on connecting.
    void rosterKeeperKnown(bool keeps);

private:
    void cycle();
    bool connectNow();
    void disconnectNow();
    bool sendWaiting();
    bool refresh();
    bool ping();
    void setState(LinkState state, const QString& detail);

    ClassConfig config_;
    QString outboxPath_;
    QString seat_;
    LinkTimes times_;
    QString connection_;
    std::unique_ptr<Outbox> outbox_;
    QTimer* timer_ = nullptr;
    bool connected_ = false;
    bool running_ = false;
    bool inCycle_ = false;
    qint64 pupil_ = 0;
    bool wholeClass_ = false;
    bool refreshWanted_ = true;
    QElapsedTimer sinceAttempt_;
    QElapsedTimer sinceRefresh_;
    QElapsedTimer sincePing_;
    LinkState state_ = LinkState::Trying;
    QString detail_;
};

// What a refused connection's error says, in a child's words on the page
// and plainly for the grown-up who reads the detail.
LinkState stateForError(const QString& error);

} // namespace classroom

Q_DECLARE_METATYPE(classroom::LinkState)
