/*
 * Keeps a seat's class data in one SQLite file: answers waiting to be sent, copies of the server's
 * answers, roster and plan, and a few settings. An answer enters through queue(), is read for
 * sending by waiting(), and is moved to heard by sent(). setRoster(), setPlan() and setHeard()
 * replace a copy within a transaction, so a failed step leaves the old one. open() comes first, on
 * the thread that will use the object, since a Qt database connection belongs to the thread that
 * made it.
 */
#include "Outbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace classroom {

namespace {

// outbox names each row's server and heard does not: open() empties heard when the server changes,
// but leaves waiting answers for the class they belong to. The id is the primary key in both,
// which lets the inserts ignore a repeat.
const char* const Tables[] = {
    R"(CREATE TABLE IF NOT EXISTS outbox (
        id TEXT PRIMARY KEY, server TEXT NOT NULL, pupil INTEGER NOT NULL, round TEXT NOT NULL,
        round_started INTEGER NOT NULL, at INTEGER NOT NULL, i INTEGER NOT NULL,
        j INTEGER NOT NULL, mode TEXT NOT NULL, right INTEGER NOT NULL, seconds REAL NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS heard (
        id TEXT PRIMARY KEY, pupil INTEGER NOT NULL, round TEXT NOT NULL,
        round_started INTEGER NOT NULL, at INTEGER NOT NULL, i INTEGER NOT NULL,
        j INTEGER NOT NULL, mode TEXT NOT NULL, right INTEGER NOT NULL, seconds REAL NOT NULL))",
    "CREATE INDEX IF NOT EXISTS heard_by_pupil ON heard (pupil, at)",
    "CREATE TABLE IF NOT EXISTS roster (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
    "place INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS plan (dan INTEGER PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
};

// This order is shared by the SELECTs, the INSERTs, answerFrom() and bindAnswer(). A change here
// has to be made in both functions, and a new column needs another ? in each INSERT.
const QString Columns =
    QStringLiteral("id, pupil, round, round_started, at, i, j, mode, right, seconds");

ClassAnswer answerFrom(const QSqlQuery& q) {
    ClassAnswer a;
    a.id = q.value(0).toString();
    a.pupil = q.value(1).toLongLong();
    drill::RecordedAnswer& r = a.answer;
    r.round = q.value(2).toString();
    r.roundStarted = q.value(3).toLongLong();
    r.at = q.value(4).toLongLong();
    r.fact = {q.value(5).toInt(), q.value(6).toInt()};
    // A mode key this program does not know reads as Agari, so the answer still counts instead of
    // being dropped.
    r.mode = drill::modeFromKey(q.value(7).toString()).value_or(drill::Mode::Agari);
    r.right = q.value(8).toBool();
    r.seconds = q.value(9).toDouble();
    return a;
}

// Adds ten values in the order of Columns. queue() binds the server before calling it, because its
// INSERT has that column in front.
void bindAnswer(QSqlQuery& q, const ClassAnswer& a) {
    const drill::RecordedAnswer& r = a.answer;
    q.addBindValue(a.id);
    q.addBindValue(a.pupil);
    q.addBindValue(r.round);
    q.addBindValue(r.roundStarted);
    q.addBindValue(r.at);
    q.addBindValue(r.fact.i);
    q.addBindValue(r.fact.j);
    q.addBindValue(drill::modeKey(r.mode));
    q.addBindValue(r.right ? 1 : 0);
    q.addBindValue(r.seconds);
}

} // namespace

Outbox::Outbox(QString path, QString server, QString connection)
    : path_(std::move(path))
    , server_(std::move(server))
    , connection_(std::move(connection)) {}

Outbox::~Outbox() {
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        // This handle has to leave scope before removeDatabase(), which otherwise warns that the
        // connection is still in use. The false keeps database() from opening it.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QString Outbox::defaultPath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an unset one. With /data the file is
    // /data/kazukko/class-outbox.sqlite.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("kazukko/class-outbox.sqlite"));
}

bool Outbox::open(QString* error) {
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(QFileInfo(path_).absolutePath());
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    // Options count only when set before opening. A statement that meets another connection's lock
    // keeps trying for up to 5000 ms before it fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    QSqlQuery q(db);
    // With a write-ahead log, one connection can read while another writes to the same file.
    bool ok = db.open() && q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
              q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // After the first failure ok skips the remaining statements, so q still holds that error for
    // the message at the end.
    for (const char* statement : Tables)
        ok = ok && q.exec(QString::fromLatin1(statement));
    // Copies made before names had readings and numbers gain the columns.
    bool hasReading = false;
    // CREATE TABLE IF NOT EXISTS leaves an older roster table as it was, so its columns are looked
    // up; table_info gives the name in field 1. SQLite needs the defaults to add NOT NULL columns,
    // and rows already there get '' and 0.
    ok = ok && q.exec(QStringLiteral("PRAGMA table_info(roster)"));
    while (ok && q.next())
        hasReading = hasReading || q.value(1).toString() == QLatin1String("reading");
    if (ok && !hasReading)
        ok = q.exec(QStringLiteral(
                 "ALTER TABLE roster ADD COLUMN reading TEXT NOT NULL DEFAULT ''")) &&
             q.exec(
                 QStringLiteral("ALTER TABLE roster ADD COLUMN number INTEGER NOT NULL DEFAULT 0"));
    if (ok && setting(QStringLiteral("server")) != server_) {
        // Copies of another class's server: not this one's.
        ok = db.transaction() && q.exec(QStringLiteral("DELETE FROM heard")) &&
             q.exec(QStringLiteral("DELETE FROM roster")) &&
             q.exec(QStringLiteral("DELETE FROM plan")) &&
             q.exec(QStringLiteral("DELETE FROM settings")) && db.commit();
        // Written after the deletes commit: a stop in between leaves the old server's key, and the
        // next open clears the copies again.
        ok = ok && setSetting(QStringLiteral("server"), server_);
    }
    if (!ok && error)
        *error = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
    return ok;
}

// A second call with the same id changes nothing and still returns true.
bool Outbox::queue(const ClassAnswer& answer) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO outbox (server, %1) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(Columns));
    q.addBindValue(server_);
    bindAnswer(q, answer);
    return q.exec();
}

// Oldest first, with rowid settling equal times, so a limit of 50 takes the 50 oldest. A failed
// query gives an empty list, the same as nothing waiting.
QList<ClassAnswer> Outbox::waiting(int limit) const {
    QList<ClassAnswer> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT %1 FROM outbox WHERE server = ? ORDER BY at, rowid LIMIT ?")
                  .arg(Columns));
    q.addBindValue(server_);
    q.addBindValue(limit);
    if (q.exec())
        while (q.next())
            out.append(answerFrom(q));
    return out;
}

QList<ClassAnswer> Outbox::waitingOf(qint64 pupil) const {
    QList<ClassAnswer> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(
        QStringLiteral("SELECT %1 FROM outbox WHERE server = ? AND pupil = ? ORDER BY at, rowid")
            .arg(Columns));
    q.addBindValue(server_);
    q.addBindValue(pupil);
    if (q.exec())
        while (q.next())
            out.append(answerFrom(q));
    return out;
}

int Outbox::waitingCount() const {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT count(*) FROM outbox WHERE server = ?"));
    q.addBindValue(server_);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool Outbox::sent(const QList<ClassAnswer>& answers) {
    // Kept with what the server now holds, then out of the outbox.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return false;
    QSqlQuery copy(db);
    copy.prepare(
        QStringLiteral("INSERT OR IGNORE INTO heard (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(Columns));
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM outbox WHERE id = ?"));
    // Copy and delete share one transaction: if the third of five answers fails, the first two are
    // back in the outbox as well. The insert passes over an id that setHeard() has already
    // brought.
    for (const ClassAnswer& a : answers) {
        bindAnswer(copy, a);
        remove.addBindValue(a.id);
        if (!copy.exec() || !remove.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

QList<progress::Child> Outbox::roster() const {
    QList<progress::Child> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(QStringLiteral("SELECT id, name, reading, number FROM roster ORDER BY place")))
        while (q.next())
            out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toInt()});
    return out;
}

// Each pupil's index in the list becomes place, which roster() sorts by, so the given order is
// kept.
bool Outbox::setRoster(const QList<progress::Child>& pupils) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("DELETE FROM roster")) &&
              q.prepare(QStringLiteral(
                  "INSERT INTO roster (id, name, reading, number, place) VALUES (?, ?, ?, ?, ?)"));
    for (qsizetype k = 0; ok && k < pupils.size(); ++k) {
        q.addBindValue(pupils[k].id);
        q.addBindValue(pupils[k].name);
        // A null QString is bound as NULL, which the NOT NULL column would refuse, and the whole
        // new roster with it.
        q.addBindValue(pupils[k].reading + QStringLiteral("")); // never NULL
        q.addBindValue(pupils[k].number);
        q.addBindValue(int(k));
        ok = q.exec();
    }
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

QList<int> Outbox::plan() const {
    QList<int> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(QStringLiteral("SELECT dan FROM plan ORDER BY dan")))
        while (q.next())
            out.append(q.value(0).toInt());
    return out;
}

// dan is the primary key, so a repeat such as {6, 6} fails and the old plan stays. The order given
// is not kept: {7, 6} is read back as 6, 7. An empty list clears the plan.
bool Outbox::setPlan(const QList<int>& dans) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("DELETE FROM plan")) &&
              q.prepare(QStringLiteral("INSERT INTO plan (dan) VALUES (?)"));
    for (int dan : dans) {
        q.addBindValue(dan);
        ok = ok && q.exec();
    }
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

// Equal times go by id, so the order does not depend on whether sent() or setHeard() stored a row
// first.
QList<ClassAnswer> Outbox::heard(qint64 pupil) const {
    QList<ClassAnswer> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT %1 FROM heard WHERE pupil = ? ORDER BY at, id").arg(Columns));
    q.addBindValue(pupil);
    if (q.exec())
        while (q.next())
            out.append(answerFrom(q));
    return out;
}

// -1 marks a failed query, apart from 0 for a pupil with no answers; waitingCount() gives 0 for
// both.
int Outbox::heardCount(qint64 pupil) const {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT count(*) FROM heard WHERE pupil = ?"));
    q.addBindValue(pupil);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Replaces one pupil's rows and leaves the others'. Rows that sent() put here go too unless the
// list has them, so the list has to be that pupil's full set.
bool Outbox::setHeard(qint64 pupil, const QList<ClassAnswer>& answers) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    bool ok = q.prepare(QStringLiteral("DELETE FROM heard WHERE pupil = ?"));
    q.addBindValue(pupil);
    // The same query object is prepared again for the INSERT, so the DELETE has to run before
    // that.
    ok = ok && q.exec() &&
         q.prepare(QStringLiteral("INSERT OR IGNORE INTO heard (%1) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(Columns));
    for (const ClassAnswer& a : answers) {
        bindAnswer(q, a);
        ok = ok && q.exec();
    }
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

// A missing key and a failed read both give a null string, which ClassStore reads as pupil 0 or as
// not keeping the roster.
QString Outbox::setting(const QString& key) const {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool Outbox::setSetting(const QString& key, const QString& value) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"));
    q.addBindValue(key);
    q.addBindValue(value);
    return q.exec();
}

} // namespace classroom
