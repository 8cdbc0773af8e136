/*
 * Answers the window from a local outbox file and leaves network work to a ClassLink on its own
 * thread. open() has to succeed before anything can be recorded. record() writes an answer to the
 * outbox and then pokes the link, while the link's signals bring back its state and word of fresh
 * copies. The teacher's changes pass through teach(), which runs them on the link's thread and
 * posts a Reply to this one.
 */
#include "ClassStore.h"

#include "Outbox.h"

#include "progress/Csv.h"

#include <QPointer>
#include <QSet>
#include <QUuid>

#include <atomic>

#include <algorithm>

namespace classroom {

namespace {

// Keys in the outbox's settings: the id of the pupil whose turn it is, "0" for nobody, and whether
// this login keeps the roster. Outbox::open deletes both when the server changes.
const QString PupilKey = QStringLiteral("pupil");
const QString KeeperKey = QStringLiteral("keeps-roster");

} // namespace

ClassStore::ClassStore(ClassConfig config, QString outboxPath, QString seat, LinkTimes times)
    : config_(std::move(config))
    , outboxPath_(std::move(outboxPath))
    , seat_(std::move(seat))
    , times_(times) {
    thread_.setObjectName(QStringLiteral("kazukko-class"));
}

ClassStore::~ClassStore() {
    // link_ is set only after the outbox has opened, and open() then starts the thread. The
    // blocking call depends on that: with no running thread to answer it, it would wait forever.
    if (link_) {
        // Waits for a connection attempt in progress: a few seconds at most.
        QMetaObject::invokeMethod(link_, &ClassLink::stop, Qt::BlockingQueuedConnection);
        // The loop ends only after stop() has run in it, and the link is deleted when its thread
        // can no longer be inside it.
        thread_.quit();
        thread_.wait();
        delete link_;
    }
}

bool ClassStore::open() {
    // Qt keeps connections in one process-wide table by name, so each open() takes a new number:
    // kazukko-class-window-1, then kazukko-class-window-2.
    static std::atomic<int> stores{0};
    outbox_ = std::make_unique<Outbox>(outboxPath_, config_.serverKey(),
                                       QStringLiteral("kazukko-class-window-%1").arg(++stores));
    if (!outbox_->open(&error_))
        return false;
    open_ = true;
    // The next child at a seat is rarely the last one: a turn is never
    // carried over from the last start.
    outbox_->setSetting(PupilKey, QStringLiteral("0"));

    link_ = new ClassLink(config_, outboxPath_, seat_, times_);
    link_->moveToThread(&thread_);
    // The link lives on the other thread, so what it emits there is queued and these lambdas run
    // on the store's thread. They can therefore write members and use the outbox without a lock.
    connect(link_, &ClassLink::stateChanged, this, [this](LinkState state, const QString& detail) {
        state_ = state;
        detail_ = detail;
        emit stateChanged();
    });
    connect(link_, &ClassLink::copiesChanged, this, &ClassStore::changed);
    // The server's last word is kept, so a teacher's computer knows its role at the next start
    // even without a connection.
    keepsRoster_ = outbox_->setting(KeeperKey) == QLatin1String("1");
    connect(link_, &ClassLink::rosterKeeperKnown, this, [this](bool keeps) {
        if (keeps == keepsRoster_)
            return;
        keepsRoster_ = keeps;
        outbox_->setSetting(KeeperKey, keeps ? QStringLiteral("1") : QStringLiteral("0"));
        emit stateChanged();
    });
    thread_.start();
    // This call and the next wait in the link's event queue in order, so start() runs before the
    // first watchPupil().
    QMetaObject::invokeMethod(link_, &ClassLink::start, Qt::QueuedConnection);
    const qint64 pupil = currentChild().id;
    QMetaObject::invokeMethod(
        link_, [link = link_, pupil] { link->watchPupil(pupil); }, Qt::QueuedConnection);
    return true;
}

QList<progress::Child> ClassStore::children() const {
    return outbox_ ? outbox_->roster() : QList<progress::Child>{};
}

// Looks the saved id up in the roster at every call, so a pupil taken off the roster copy stops
// being current at once. record() treats id 0 as nobody.
progress::Child ClassStore::currentChild() const {
    if (!outbox_)
        return {};
    const qint64 id = outbox_->setting(PupilKey).toLongLong();
    for (const progress::Child& c : children())
        if (c.id == id)
            return c;
    return {};
}

bool ClassStore::chooseChild(qint64 id) {
    const QList<progress::Child> pupils = children();
    if (!open_ || std::none_of(pupils.begin(), pupils.end(),
                               [id](const progress::Child& c) { return c.id == id; }))
        return false;
    if (!outbox_->setSetting(PupilKey, QString::number(id)))
        return false;
    QMetaObject::invokeMethod(
        link_, [link = link_, id] { link->watchPupil(id); }, Qt::QueuedConnection);
    return true;
}

void ClassStore::forgetChild() {
    if (!open_ || !outbox_->setSetting(PupilKey, QStringLiteral("0")))
        return;
    QMetaObject::invokeMethod(
        link_, [link = link_] { link->watchPupil(0); }, Qt::QueuedConnection);
}

bool ClassStore::record(const drill::RecordedAnswer& answer) {
    const progress::Child who = currentChild();
    if (!open_ || who.id == 0) {
        error_ = QStringLiteral("だれの　こたえか　わかりません");
        return false;
    }
    // The id is made once, here, and stays with the answer through the outbox to the server, so
    // sending it again after a lost reply adds no second row.
    ClassAnswer a{QUuid::createUuid().toString(QUuid::WithoutBraces), who.id, answer};
    if (!outbox_->queue(a)) {
        error_ = QStringLiteral("この　コンピュータに　かけません");
        return false;
    }
    QMetaObject::invokeMethod(link_, &ClassLink::poke, Qt::QueuedConnection);
    return true;
}

QList<ClassAnswer> ClassStore::pupilAnswers(qint64 pupil) const {
    if (!outbox_)
        return {};
    QList<ClassAnswer> all = outbox_->heard(pupil);
    QSet<QString> ids;
    for (const ClassAnswer& a : all)
        ids.insert(a.id);
    // Sent between the two reads, an answer is in both: it counts once.
    for (const ClassAnswer& a : outbox_->waitingOf(pupil))
        if (!ids.contains(a.id))
            all.append(a);
    // Waiting answers were appended behind the others: times 100, 300 and a waiting 200 become
    // 100, 200, 300. A stable sort leaves equal times in the order they were joined.
    std::stable_sort(all.begin(), all.end(), [](const ClassAnswer& a, const ClassAnswer& b) {
        return a.answer.at < b.answer.at;
    });
    return all;
}

QList<drill::RecordedAnswer> ClassStore::answers() const {
    return answersOf(currentChild().id);
}

QList<drill::RecordedAnswer> ClassStore::answersOf(qint64 child) const {
    QList<drill::RecordedAnswer> out;
    for (const ClassAnswer& a : pupilAnswers(child))
        out.append(a.answer);
    return out;
}

int ClassStore::answerCount(qint64 child) const {
    return int(pupilAnswers(child).size());
}

progress::NameProblem ClassStore::addChild(const QString&, qint64*) {
    return progress::NameProblem::NotKept; // the teacher's roster
}

progress::NameProblem ClassStore::renameChild(qint64, const QString&) {
    return progress::NameProblem::NotKept;
}

bool ClassStore::removeChild(qint64, QDate, QString*) {
    error_ = QStringLiteral("クラスの　なまえは　せんせいが　きめます");
    return false;
}

void ClassStore::watchClass(bool on) {
    if (link_)
        QMetaObject::invokeMethod(
            link_, [link = link_, on] { link->watchClass(on); }, Qt::QueuedConnection);
}

// `work` runs on the link's thread, so the callers below capture copies of their arguments and
// hand results back only through the Reply. `done` runs later, on the store's thread.
void ClassStore::teach(std::function<void(QSqlDatabase&, Reply&)> work, QObject* context,
                       Done done) {
    QPointer<QObject> receiver(context);
    const auto answer = [this, receiver, done](const Reply& reply) {
        // Back on the window's thread; the store outlives the link's work
        // (its destructor waits for it), the caller may not have.
        QMetaObject::invokeMethod(
            this,
            [receiver, done, reply] {
                // Checked on arrival, because the caller may go while the server works. A null
                // context counts as gone: the work still runs, but `done` is not called.
                if (receiver)
                    done(reply);
            },
            Qt::QueuedConnection);
    };
    // Without a link the failure is still posted, so `done` never runs inside the caller's own
    // call.
    if (!link_) {
        Reply reply;
        reply.error = error_;
        answer(reply);
        return;
    }
    QMetaObject::invokeMethod(
        link_,
        [link = link_, work = std::move(work), answer] {
            Reply reply;
            QString why;
            if (!link->withServer([&](QSqlDatabase& db) { work(db, reply); }, &why)) {
                reply.done = false;
                reply.error = why;
            }
            answer(reply);
        },
        Qt::QueuedConnection);
}

void ClassStore::addPupils(const QList<RosterLine>& lines, QObject* context, Done done) {
    teach(
        [lines](QSqlDatabase& db, Reply& reply) {
            const std::optional<RosterResult> result =
                classroom::addPupils(db, lines, &reply.error);
            // Done means the list was handled; single names may still have been turned down, and
            // those are in reply.roster.refused.
            reply.done = result.has_value();
            if (result)
                reply.roster = *result;
        },
        context, std::move(done));
}

void ClassStore::renamePupil(qint64 id, const QString& name, QObject* context, Done done) {
    teach(
        [id, name](QSqlDatabase& db, Reply& reply) {
            // None gives done. Another NameProblem gives done false with `problem` set. An empty
            // optional means the server refused: done is false and `error` has the reason.
            const auto problem = classroom::renamePupil(db, id, name, &reply.error);
            reply.done = problem == progress::NameProblem::None;
            if (problem)
                reply.problem = *problem;
        },
        context, std::move(done));
}

void ClassStore::removePupil(qint64 id, const QString& copyFolder, QDate today, QObject* context,
                             Done done) {
    teach(
        [id, copyFolder, today](QSqlDatabase& db, Reply& reply) {
            // Runs on the link's thread before anything is deleted. If the file cannot be written
            // it returns false, and the pupil stays on the server.
            const auto keep = [&](const progress::Child& pupil, const QList<ClassAnswer>& answers,
                                  QString* why) {
                progress::ChildRows rows{pupil.name, {}};
                for (const ClassAnswer& a : answers)
                    rows.rows.append(a.answer);
                return progress::writeRemovedCopy(copyFolder, rows, today, &reply.copyPath, why);
            };
            reply.done = classroom::removePupil(db, id, keep, &reply.error);
        },
        context, std::move(done));
}

// Changes the server only; plan() goes on giving the outbox's copy until that is replaced.
void ClassStore::setPlan(const QList<int>& dans, QObject* context, Done done) {
    teach([dans](QSqlDatabase& db,
                 Reply& reply) { reply.done = classroom::setPlan(db, dans, &reply.error); },
          context, std::move(done));
}

QList<int> ClassStore::plan() const {
    return outbox_ ? outbox_->plan() : QList<int>{};
}

int ClassStore::waitingCount() const {
    return outbox_ ? outbox_->waitingCount() : 0;
}

QString ClassStore::stateText() const {
    // Without a default, a compiler can warn when a LinkState is added but has no line here.
    switch (state_) {
    case LinkState::Trying:
        return QStringLiteral("クラスに　つないで　います");
    case LinkState::Connected:
        return QStringLiteral("クラスに　つながって　います");
    case LinkState::Unreachable:
        return QStringLiteral("つながって　いません　こたえは　あとで　おくります");
    case LinkState::Refused:
        return QStringLiteral("クラスに　はいれません　せんせいに　しらせてね　"
                              "こたえは　この　コンピュータに　とって　あります");
    case LinkState::Newer:
        return QStringLiteral("クラスの　きろくが　この　かずっこより　あたらしいです　"
                              "こたえは　この　コンピュータに　とって　あります");
    case LinkState::NoDriver:
        return QStringLiteral("クラスに　つなぐ　ぶひんが　ありません　"
                              "こたえは　この　コンピュータに　とって　あります");
    }
    return {};
}

} // namespace classroom
