/*
 * Keeps a seat's link to the class's server, sending answers out of the outbox and bringing copies
 * of the server's data back into it. start() opens the outbox and sets a timer; its ticks and the
 * requests from outside all go through cycle(), which connects if need be, sends first, then
 * refreshes or pings. A failed connection, send, refresh or ping closes the connection and reports
 * a state, and a later cycle tries again. The flags that steer this are plain members without a
 * lock, so everything after construction must be called on the link's own thread.
 */
#include "ClassLink.h"

#include "ClassServer.h"
#include "Outbox.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace classroom {

namespace {

// The most answers sent in one transaction: 450 waiting go as 200, 200 and 50.
constexpr int Batch = 200;

} // namespace

// Looks for known words anywhere in the message, and takes what it does not recognise for an
// unreachable server. The result is only for show: cycle() retries by connected_ and the clock,
// whatever the state.
LinkState stateForError(const QString& error) {
    // libpq's own words, which do not change with the server's language for
    // these: the client writes them.
    static const char* const refused[] = {
        "password authentication failed",
        "no password supplied",
        "authentication failed",
        "SSL",
        "no pg_hba.conf entry",
        "certificate",
        "does not exist",
        "permission denied",
    };
    for (const char* words : refused)
        if (error.contains(QLatin1String(words), Qt::CaseInsensitive))
            return LinkState::Refused;
    return LinkState::Unreachable;
}

ClassLink::ClassLink(ClassConfig config, QString outboxPath, QString seat, LinkTimes times)
    : config_(std::move(config))
    , outboxPath_(std::move(outboxPath))
    , seat_(std::move(seat))
    , times_(times) {
    // Queued signals carry LinkState between threads, for which Qt must know the type; the static
    // does this once per process.
    static const int registered = qRegisterMetaType<classroom::LinkState>();
    Q_UNUSED(registered);
    // Qt keeps its connections by name for the whole process, so each link needs a name of its
    // own. The counter is atomic because links may be made on different threads.
    static std::atomic<int> links{0};
    connection_ = QStringLiteral("kazukko-class-%1").arg(++links);
}

// Defined here because unique_ptr needs the whole Outbox type to delete it, and the header only
// declares it.
ClassLink::~ClassLink() = default;

// The outbox and the timer are made here, not in the constructor, so that they belong to the
// thread the link runs on.
void ClassLink::start() {
    outbox_ = std::make_unique<Outbox>(outboxPath_, config_.serverKey(),
                                       connection_ + QStringLiteral("-outbox"));
    QString why;
    // running_ stays false on failure, so cycle() does nothing and withServer() answers with this
    // reason.
    if (!outbox_->open(&why)) {
        setState(LinkState::Unreachable, why);
        return;
    }
    running_ = true;
    timer_ = new QTimer(this);
    // A tick only looks at the clocks; the times in times_ decide whether a retry, refresh or ping
    // is due.
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &ClassLink::cycle);
    timer_->start();
    cycle();
}

void ClassLink::poke() {
    cycle();
}

// An id of 0 watches nobody. Without a connection refreshWanted_ stays set until a refresh
// succeeds.
void ClassLink::watchPupil(qint64 id) {
    pupil_ = id;
    refreshWanted_ = true;
    cycle();
}

void ClassLink::watchClass(bool on) {
    wholeClass_ = on;
    refreshWanted_ = true;
    cycle();
}

// Connects at once, without the retry wait that cycle() keeps. True means that work was run, not
// that its SQL succeeded: work has to carry its own result out.
bool ClassLink::withServer(const std::function<void(QSqlDatabase&)>& work, QString* why) {
    if (!running_) {
        *why = detail_;
        return false;
    }
    if (!connected_)
        connectNow();
    if (!connected_) {
        *why = detail_;
        return false;
    }
    {
        // The handle lives only in this block, since the cycle below may close the connection.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        work(db);
    }
    refreshWanted_ = true;
    cycle();
    return true;
}

void ClassLink::stop() {
    running_ = false;
    delete timer_;
    timer_ = nullptr;
    connected_ = false;
    closeClassDatabase(connection_);
    outbox_.reset();
}

void ClassLink::setState(LinkState state, const QString& detail) {
    // Retries that fail the same way say nothing new: the page's line stays as it is.
    if (state == state_ && detail == detail_)
        return;
    state_ = state;
    detail_ = detail;
    emit stateChanged(state, detail);
}

// inCycle_ stops a slot that answers one of the signals by calling back into the link from
// starting a second cycle inside the first.
void ClassLink::cycle() {
    if (!running_ || inCycle_)
        return;
    inCycle_ = true;
    // The wait counts from the start of the attempt: one that took the whole 3 seconds to time out
    // has already used up the 2000 ms, and the next tick tries again.
    if (!connected_ && (!sinceAttempt_.isValid() || sinceAttempt_.elapsed() >= times_.retryMs))
        connectNow();
    // Answers go before the refresh, so that what comes back already includes them. False means
    // that the connection was closed on the way.
    if (connected_ && sendWaiting()) {
        if (refreshWanted_ || !sinceRefresh_.isValid() ||
            sinceRefresh_.elapsed() >= times_.refreshMs)
            refresh();
        else if (!sincePing_.isValid() || sincePing_.elapsed() >= times_.pingMs)
            ping(); // an idle seat learns that the server has gone
    }
    inCycle_ = false;
}

bool ClassLink::connectNow() {
    sinceAttempt_.start();
    QString why;
    if (!openClassDatabase(config_, connection_, times_.connectTimeoutSeconds, &why)) {
        disconnectNow();
        setState(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")) ? stateForError(why)
                                                                          : LinkState::NoDriver,
                 why);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    int version = 0;
    // The tables are checked before connected_ is set, so no answer is sent to tables of another
    // version.
    switch (schemaState(db, &version)) {
    case SchemaState::Ready:
        break;
    case SchemaState::Newer:
        disconnectNow();
        setState(LinkState::Newer, QStringLiteral("the class's tables are of version %1, newer "
                                                  "than this program's %2")
                                       .arg(version)
                                       .arg(ClassSchemaVersion));
        return false;
    case SchemaState::Missing:
    case SchemaState::Older:
        disconnectNow();
        setState(LinkState::Refused, QStringLiteral("the class's tables are not set up: run "
                                                    "kazukko --class-setup"));
        return false;
    case SchemaState::Unreadable:
        why = db.lastError().text();
        disconnectNow();
        setState(stateForError(why), why);
        return false;
    }
    // When the server gives no answer to this, no signal is sent and the connection stands all the
    // same.
    if (const std::optional<bool> keeps = keepsRoster(db))
        emit rosterKeeperKnown(*keeps);
    connected_ = true;
    refreshWanted_ = true;
    setState(LinkState::Connected, {});
    return true;
}

void ClassLink::disconnectNow() {
    // Closed, kept for the next attempt: a handle to it may still be in scope.
    connected_ = false;
    if (QSqlDatabase::contains(connection_))
        QSqlDatabase::database(connection_, false).close();
}

// Sends batch after batch until the outbox is empty. A short batch was the last one, which saves a
// further look; after exactly 200 the loop looks once more and finds nothing.
bool ClassLink::sendWaiting() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    for (;;) {
        const QList<ClassAnswer> batch = outbox_->waiting(Batch);
        if (batch.isEmpty())
            return true;
        QString why;
        if (!sendAnswers(db, batch, seat_, &why)) {
            // Still in the outbox: they go with the next connection.
            disconnectNow();
            setState(stateForError(why), why);
            return false;
        }
        // The server has them; only now do they leave the outbox. Should the
        // seat die in between, they are sent again and the server keeps one.
        outbox_->sent(batch);
        emit sent(int(batch.size()));
        if (batch.size() < Batch)
            return true;
    }
}

// The block ends the query before disconnectNow() closes the connection under it.
bool ClassLink::ping() {
    sincePing_.start();
    QString why;
    {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        if (q.exec(QStringLiteral("SELECT 1")))
            return true;
        why = q.lastError().text();
    }
    disconnectNow();
    setState(stateForError(why), why);
    return false;
}

bool ClassLink::refresh() {
    // A refresh shows as well as a ping that the server is there, so it puts the next ping off.
    sincePing_.start();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    bool ok = false;
    const QList<progress::Child> pupils = roster(db, &ok);
    bool changed = false;
    if (ok && pupils != outbox_->roster()) {
        outbox_->setRoster(pupils);
        changed = true;
    }
    QList<int> dans;
    if (ok)
        dans = plan(db, &ok);
    if (ok && dans != outbox_->plan()) {
        outbox_->setPlan(dans);
        changed = true;
    }
    if (ok && pupil_ != 0) {
        // Comparing the number is enough: sending only adds answers and leaves those already there
        // alone.
        const QList<ClassAnswer> answers = answersOf(db, pupil_, &ok);
        if (ok && answers.size() != outbox_->heard(pupil_).size()) {
            outbox_->setHeard(pupil_, answers);
            changed = true;
        }
    }
    if (ok && wholeClass_) {
        // Only the pupils whose count has changed are read again.
        const QHash<qint64, int> counts = answerCounts(db, &ok);
        for (const progress::Child& p : pupils) {
            if (!ok)
                break;
            // The watched pupil was read just above. A pupil without answers is missing from
            // counts, and value() gives 0 for them.
            if (p.id == pupil_ || counts.value(p.id) == outbox_->heardCount(p.id))
                continue;
            const QList<ClassAnswer> answers = answersOf(db, p.id, &ok);
            if (ok) {
                outbox_->setHeard(p.id, answers);
                changed = true;
            }
        }
    }
    if (!ok) {
        const QString why = db.lastError().text();
        disconnectNow();
        setState(stateForError(why), why);
        return false;
    }
    refreshWanted_ = false;
    sinceRefresh_.start();
    if (changed)
        emit copiesChanged();
    return true;
}

} // namespace classroom
