#include "ProgressStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace services {

namespace {

const char* const Schema = R"(
    CREATE TABLE IF NOT EXISTS answers (
        id INTEGER PRIMARY KEY,
        round TEXT NOT NULL,
        round_started INTEGER NOT NULL,
        at INTEGER NOT NULL,
        i INTEGER NOT NULL CHECK (i BETWEEN 1 AND 9),
        j INTEGER NOT NULL CHECK (j BETWEEN 1 AND 9),
        mode TEXT NOT NULL,
        right INTEGER NOT NULL,
        seconds REAL NOT NULL
    ))";

} // namespace

QString ProgressStore::defaultPath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("kazukko/progress.sqlite"));
}

ProgressStore::ProgressStore(QString path)
    : path_(std::move(path))
    , connection_(QStringLiteral("progress-") +
                  QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

ProgressStore::~ProgressStore() {
    closeConnection();
}

bool ProgressStore::openConnection() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    // Another copy of the program may be writing: wait for it a while.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        error_ = db.lastError().text();
        return false;
    }
    return true;
}

void ProgressStore::closeConnection() {
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool ProgressStore::usable() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // A file that is no database, or a damaged one, fails here.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
        q.value(0).toString() != QLatin1String("ok"))
        return false;
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return false;
    const int version = q.value(0).toInt();
    if (version > SchemaVersion) {
        status_ = Status::Newer;
        return true;
    }
    if (version == SchemaVersion) {
        // The table must be what this version writes.
        return q.exec(QStringLiteral(
            "SELECT round, round_started, at, i, j, mode, right, seconds FROM answers LIMIT 0"));
    }
    // A new file: make the table (version 0 means nothing was there yet).
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
        return false;
    if (q.value(0).toInt() != 0)
        return false; // some other database: not ours to change
    if (!db.transaction())
        return false;
    if (!q.exec(QString::fromLatin1(Schema)) ||
        !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion))) {
        error_ = q.lastError().text();
        db.rollback();
        return false;
    }
    return db.commit();
}

void ProgressStore::moveAside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    brokenPath_ = path_ + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(brokenPath_); ++n)
        brokenPath_ = path_ + QStringLiteral(".broken-") + stamp + u'-' + QString::number(n);
    QFile::rename(path_, brokenPath_);
    for (const char* side : {"-wal", "-shm", "-journal"}) // they belong to the old file
        QFile::remove(path_ + QLatin1String(side));
}

ProgressStore::Status ProgressStore::open() {
    closeConnection();
    brokenPath_.clear();
    error_.clear();
    status_ = Status::Ready;

    const QFileInfo file(path_);
    if (!QDir().mkpath(file.absolutePath())) {
        error_ = QStringLiteral("cannot make %1").arg(file.absolutePath());
        return status_ = Status::CannotKeep;
    }
    const bool existed = file.exists();
    if (!openConnection() || !usable()) {
        closeConnection();
        if (!existed || !QFileInfo::exists(path_)) {
            if (error_.isEmpty())
                error_ = QStringLiteral("cannot write %1").arg(path_);
            QFile::remove(path_);
            return status_ = Status::CannotKeep;
        }
        // Something is there that cannot be used: keep it for whoever wants
        // to look, and start afresh.
        moveAside();
        status_ = Status::Ready;
        if (!openConnection() || !usable()) {
            closeConnection();
            return status_ = Status::CannotKeep;
        }
        status_ = Status::Recovered;
    }
    if (status_ == Status::Newer) {
        closeConnection(); // not ours to touch
        return status_;
    }
    // A write at once shows a folder or file that only looks writable.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")) || !q.exec(QStringLiteral("COMMIT"))) {
        error_ = q.lastError().text();
        closeConnection();
        return status_ = Status::CannotKeep;
    }
    return status_;
}

bool ProgressStore::record(const drill::RecordedAnswer& a) {
    if (!canRecord())
        return false;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        error_ = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO answers (round, round_started, at, i, j, mode, right, "
                             "seconds) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(a.round);
    q.addBindValue(a.roundStarted);
    q.addBindValue(a.at);
    q.addBindValue(a.fact.i);
    q.addBindValue(a.fact.j);
    q.addBindValue(drill::modeKey(a.mode));
    q.addBindValue(a.right ? 1 : 0);
    q.addBindValue(a.seconds);
    if (!q.exec() || !db.commit()) {
        error_ = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

QList<drill::RecordedAnswer> ProgressStore::answers() const {
    QList<drill::RecordedAnswer> out;
    if (!canRecord())
        return out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT round, round_started, at, i, j, mode, right, seconds "
                               "FROM answers ORDER BY at, id")))
        return out;
    while (q.next()) {
        const auto mode = drill::modeFromKey(q.value(5).toString());
        const int i = q.value(3).toInt();
        const int j = q.value(4).toInt();
        if (!mode || i < 1 || i > 9 || j < 1 || j > 9)
            continue;
        out.append(drill::RecordedAnswer{q.value(0).toString(), q.value(1).toLongLong(),
                                         q.value(2).toLongLong(), drill::Fact{i, j}, *mode,
                                         q.value(6).toInt() != 0, q.value(7).toDouble()});
    }
    return out;
}

} // namespace services
