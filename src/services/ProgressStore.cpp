/*
 * Keeps children, their answers and a few settings in an SQLite file, reached through a named Qt
 * connection. open() comes first: it closes what was open, has check() judge, create or migrate
 * the tables, and settles on a status that decides whether answers can be recorded. For a report
 * the same checks run on a temporary copy. current_ holds the chosen child, set while opening by
 * ensureChild() and later by chooseChild(); record() and answers() work on that child. Failures
 * come back as return values, often with the reason in error_.
 */
#include "ProgressStore.h"

#include "progress/Csv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <QVariant>
#include <algorithm>

namespace services {

namespace {

// migrateFrom1() picks statements from here by position (0, 2 and 3), so a new or moved entry
// means changing those indexes too. children stands before answers, which refers to it.
const char* const Schema[] = {
    R"(CREATE TABLE IF NOT EXISTS children (
        id INTEGER PRIMARY KEY,
        name TEXT NOT NULL UNIQUE COLLATE NOCASE
    ))",
    R"(CREATE TABLE IF NOT EXISTS answers (
        id INTEGER PRIMARY KEY,
        round TEXT NOT NULL,
        round_started INTEGER NOT NULL,
        at INTEGER NOT NULL,
        i INTEGER NOT NULL CHECK (i BETWEEN 1 AND 9),
        j INTEGER NOT NULL CHECK (j BETWEEN 1 AND 9),
        mode TEXT NOT NULL,
        right INTEGER NOT NULL,
        seconds REAL NOT NULL,
        child INTEGER NOT NULL DEFAULT 1 REFERENCES children (id)
    ))",
    "CREATE INDEX IF NOT EXISTS answers_by_child ON answers (child, at)",
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
};

// What a record of version 1 held: one child's answers, no names.
const char* const Version1Columns = "round, round_started, at, i, j, mode, right, seconds";

// The settings row under this key holds the id of the chosen child as text. The same table holds
// each child's reading under "reading/<id>".
const char* const CurrentKey = "child";

// A name as part of a file name: letters stay, anything else becomes "_".
} // namespace

QString ProgressStore::defaultPath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path counts as unset, so the record's place never depends on the folder the
    // program was started in.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("kazukko/progress.sqlite"));
}

// Touches no file; that waits for open(). Qt keeps connections in one list by name, so the random
// part keeps two stores in one process from replacing each other's connection.
ProgressStore::ProgressStore(QString path)
    : path_(std::move(path))
    , connection_(QStringLiteral("progress-") +
                  QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// The body runs before the members are destroyed, so the connection to a report's copy is closed
// before readCopy_ deletes its folder.
ProgressStore::~ProgressStore() {
    closeConnection();
}

// SQLite makes a missing file when it opens one, so true says nothing about the contents; check()
// judges those. After a failure the connection is still registered, and the caller has to call
// closeConnection().
bool ProgressStore::openConnection(const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(file);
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
        // The inner block ends the life of this handle before removeDatabase(), which warns and
        // breaks remaining users if a handle is still around. The false keeps Qt from opening a
        // closed connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// Judges the open file in steps: sound at all, then its version number, then the tables that
// version must have. mayMigrate lets it bring version 1 up to date and mayCreate lets it fill an
// empty file; without them such files are reported as NotMigrated and Unusable.
ProgressStore::Check ProgressStore::check(bool mayMigrate, bool mayCreate) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // A file that is no database, or a damaged one, fails here.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
        q.value(0).toString() != QLatin1String("ok"))
        return Check::Unusable;
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return Check::Unusable;
    const int version = q.value(0).toInt();
    // Tested before the tables are looked at, since a later version may have changed them;
    // otherwise its file would count as damaged and be moved aside.
    if (version > SchemaVersion)
        return Check::Newer;
    // Children are found and answers read in order by their ids: an id that
    // is not the row's own key can be empty, and then nothing comes back.
    const auto keyedById = [&q](const QString& table) {
        // Gives a row only if the table has exactly one key column, named id and of type INTEGER,
        // which in SQLite makes it the row's own number. PRIMARY KEY (id, child) counts 2 and "id
        // INT PRIMARY KEY" fails the type test; both give no row, so next() is false.
        q.prepare(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0 "
                                 "HAVING count(*) = 1 AND max(name = 'id' AND pk = 1 AND "
                                 "upper(type) = 'INTEGER') = 1"));
        q.addBindValue(table);
        return q.exec() && q.next();
    };
    // LIMIT 0 reads no rows, but a missing table or column still makes the statement fail.
    if (version == SchemaVersion) {
        // The tables must be what this version writes.
        const bool ours = q.exec(QStringLiteral("SELECT id, child, %1 FROM answers LIMIT 0")
                                     .arg(QLatin1String(Version1Columns))) &&
                          q.exec(QStringLiteral("SELECT id, name FROM children LIMIT 0")) &&
                          q.exec(QStringLiteral("SELECT key, value FROM settings LIMIT 0")) &&
                          keyedById(QStringLiteral("answers")) &&
                          keyedById(QStringLiteral("children"));
        return ours ? Check::Usable : Check::Unusable;
    }
    if (version == 1) {
        if (!q.exec(QStringLiteral("SELECT id, %1 FROM answers LIMIT 0")
                        .arg(QLatin1String(Version1Columns))) ||
            !keyedById(QStringLiteral("answers")))
            return Check::Unusable;
        // NotMigrated is kept apart from Unusable because open() moves an unusable file aside,
        // while a sound version 1 record must stay where it is.
        return mayMigrate && migrateFrom1() ? Check::Usable : Check::NotMigrated;
    }
    // A new file: make the tables (version 0 means nothing was there yet).
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
        return Check::Unusable;
    if (q.value(0).toInt() != 0)
        return Check::Unusable; // some other database: not ours to change
    // The tables and the version number go into one transaction, so a failure halfway leaves the
    // file empty at version 0 and the next start can try again.
    if (!mayCreate || !db.transaction())
        return Check::Unusable;
    for (const char* statement : Schema)
        if (!q.exec(QString::fromLatin1(statement))) {
            error_ = q.lastError().text();
            db.rollback();
            return Check::Unusable;
        }
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion))) {
        error_ = q.lastError().text();
        db.rollback();
        return Check::Unusable;
    }
    return db.commit() ? Check::Usable : Check::Unusable;
}

// All or nothing: the answers of 1.0 become the first child's.
bool ProgressStore::migrateFrom1() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!db.transaction()) {
        error_ = db.lastError().text();
        return false;
    }
    // The first child must get id 1, because the new column's default of 1 hands all existing
    // answers to it without an UPDATE. Without IF NOT EXISTS, a children or settings table that is
    // already there stops the migration instead of being taken over with unknown columns. The
    // version number is part of the same transaction, so a rollback leaves a version 1 file.
    const QStringList steps = {
        QString::fromLatin1(Schema[0]).replace(QLatin1String(" IF NOT EXISTS"), QString()),
        QStringLiteral("INSERT INTO children (id, name) VALUES (1, '%1')")
            .arg(progress::UnnamedChild),
        QStringLiteral("ALTER TABLE answers ADD COLUMN child INTEGER NOT NULL DEFAULT 1 "
                       "REFERENCES children (id)"),
        QString::fromLatin1(Schema[2]),
        QString::fromLatin1(Schema[3]).replace(QLatin1String(" IF NOT EXISTS"), QString()),
        QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion),
    };
    for (const QString& step : steps)
        if (!q.exec(step)) {
            error_ = q.lastError().text();
            db.rollback();
            return false;
        }
    if (!db.commit()) {
        error_ = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

// Sets current_ to the child chosen last, or to the first one. An empty list gets an unnamed child
// if mayCreate is set; otherwise current_ is left alone and the result is still true.
bool ProgressStore::ensureChild(bool mayCreate) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    const QList<progress::Child> all = children();
    if (all.isEmpty()) {
        if (!mayCreate)
            return true;
        // addChild() refuses unless canRecord() is true, so status_ must already be Ready or
        // Recovered here.
        qint64 id = 0;
        if (addChild(progress::UnnamedChild, &id) != progress::NameProblem::None)
            return false;
        current_ = id;
        return true;
    }
    // The first child is the fallback. A kept id counts only if it is still in the list: with
    // children 1 and 2 and a kept "3", child 1 is chosen.
    current_ = all.front().id;
    q.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    q.addBindValue(QLatin1String(CurrentKey));
    if (q.exec() && q.next()) {
        const qint64 kept = q.value(0).toLongLong();
        for (const progress::Child& c : all)
            if (c.id == kept)
                current_ = kept;
    }
    return true;
}

// Call it with the connection closed. Afterwards path_ is meant to be free for a new record, and
// brokenPath_ tells where the old one went.
void ProgressStore::moveAside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    brokenPath_ = path_ + QStringLiteral(".broken-") + stamp;
    // QFile::rename() does not overwrite, so a free name is looked for: a second file within the
    // same second gets "-2" after the stamp, the next "-3".
    for (int n = 2; QFileInfo::exists(brokenPath_); ++n)
        brokenPath_ = path_ + QStringLiteral(".broken-") + stamp + u'-' + QString::number(n);
    QFile::rename(path_, brokenPath_);
    // SQLite finds these files by the database's name and could apply them to the new record made
    // at the same path.
    for (const char* side : {"-wal", "-shm", "-journal"}) // they belong to the old file
        QFile::remove(path_ + QLatin1String(side));
}

// Can be called again at any time, since it drops the previous connection and results first. Read
// ends in Ready, Absent, Newer or Unreadable; Keep ends in Ready, Recovered, Newer or CannotKeep.
ProgressStore::Status ProgressStore::open(Access access) {
    closeConnection();
    brokenPath_.clear();
    error_.clear();
    current_ = 0;
    const bool reading = access == Access::Read;

    const QFileInfo file(path_);
    if (reading) {
        if (!file.exists())
            return status_ = Status::Absent;
        // A copy is read, never the file: a 1.0 record is brought up to
        // date there and an interrupted write rolled back, and the record
        // stays byte for byte as it is.
        readCopy_ = std::make_unique<QTemporaryDir>();
        const QString copy = readCopy_->filePath(file.fileName());
        bool copied = readCopy_->isValid() && QFile::copy(path_, copy);
        // Both must sit beside the copy under its name, or SQLite would not find the unfinished or
        // not yet merged writes in them. The -shm file is left out because SQLite rebuilds it from
        // the -wal.
        for (const char* side : {"-wal", "-journal"})
            if (copied && QFileInfo::exists(path_ + QLatin1String(side)))
                copied = QFile::copy(path_ + QLatin1String(side), copy + QLatin1String(side));
        if (!copied) {
            error_ = QStringLiteral("cannot read %1").arg(path_);
            readCopy_.reset();
            return status_ = Status::Unreadable;
        }
        // QFile::copy() takes the permissions along, so the copy of a read-only record could not
        // be migrated without this.
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Check c = Check::Unusable;
        // Migrating is fine on the copy, but an empty file is not filled with tables: it ends as
        // Unreadable.
        if (openConnection(copy))
            c = check(true, false);
        switch (c) {
        case Check::Usable:
            status_ = Status::Ready;
            ensureChild(false);
            return status_;
        case Check::Newer:
            closeConnection();
            return status_ = Status::Newer;
        case Check::Unusable:
        case Check::NotMigrated:
            break;
        }
        // check() often gives its verdict without setting a text.
        if (error_.isEmpty())
            error_ = QStringLiteral("%1 is not a record this program can read").arg(path_);
        closeConnection();
        return status_ = Status::Unreadable;
    }

    if (!QDir().mkpath(file.absolutePath())) {
        error_ = QStringLiteral("cannot make %1").arg(file.absolutePath());
        return status_ = Status::CannotKeep;
    }
    // Asked before connecting, because opening the database may create the file.
    const bool existed = file.exists();
    // Set ahead of the checks because ensureChild() may need addChild(), which works only while
    // canRecord() is true. The failing branches below replace it.
    status_ = Status::Ready;
    Check c = openConnection(path_) ? check(true, true) : Check::Unusable;
    if (c == Check::NotMigrated) {
        // A 1.0 record that could not be brought up to date: leave it be.
        closeConnection();
        return status_ = Status::CannotKeep;
    }
    if (c == Check::Unusable) {
        closeConnection();
        // With no file there before, whatever lies at the path now came from this attempt, so it
        // is removed rather than kept as a damaged record.
        if (!existed || !QFileInfo::exists(path_)) {
            if (error_.isEmpty())
                error_ = QStringLiteral("cannot write %1").arg(path_);
            QFile::remove(path_);
            return status_ = Status::CannotKeep;
        }
        // Something is there that cannot be used: keep it for whoever wants
        // to look, and start afresh.
        moveAside();
        if (!openConnection(path_) || check(true, true) != Check::Usable) {
            closeConnection();
            return status_ = Status::CannotKeep;
        }
        // c stays Unusable, so the Newer branch is passed over and the new record still goes
        // through the write test and gets its first child.
        status_ = Status::Recovered;
    }
    if (c == Check::Newer) {
        closeConnection(); // not ours to touch
        return status_ = Status::Newer;
    }
    // A write at once shows a folder or file that only looks writable.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    // BEGIN IMMEDIATE asks for the write lock at once, where a plain BEGIN waits for the first
    // write. COMMIT gives it back with no row changed.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")) || !q.exec(QStringLiteral("COMMIT")) ||
        !ensureChild(true)) {
        if (error_.isEmpty())
            error_ = q.lastError().text();
        closeConnection();
        return status_ = Status::CannotKeep;
    }
    return status_;
}

// An empty list can also mean no connection or a failed query. The LEFT JOIN keeps children
// without a reading, who get an empty one; the reading of child 3 is the row with key "reading/3".
QList<progress::Child> ProgressStore::children() const {
    QList<progress::Child> out;
    if (!QSqlDatabase::contains(connection_))
        return out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT c.id, c.name, coalesce(s.value, '') FROM children c "
                               "LEFT JOIN settings s ON s.key = 'reading/' || c.id ORDER BY c.id")))
        return out;
    while (q.next())
        out.append(progress::Child{q.value(0).toLongLong(), q.value(1).toString(),
                                   q.value(2).toString(), 0});
    return out;
}

progress::Child ProgressStore::currentChild() const {
    for (const progress::Child& c : children())
        if (c.id == current_)
            return c;
    return {};
}

// False means an unknown id. If the choice cannot be saved it still holds for this run, and the
// result is true.
bool ProgressStore::chooseChild(qint64 id) {
    bool known = false;
    for (const progress::Child& c : children())
        known = known || c.id == id;
    if (!known)
        return false;
    current_ = id;
    if (!canRecord())
        return true;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"));
    q.addBindValue(QLatin1String(CurrentKey));
    q.addBindValue(QString::number(id));
    if (!q.exec())
        error_ = q.lastError().text(); // chosen now, if not at the next start
    return true;
}

namespace {

// Lets renameChild() leave out the child's own present name, so that it does not clash with
// itself. addChild() passes 0, an id SQLite does not hand out by itself, and so gets all names.
QStringList namesBut(const QList<progress::Child>& children, qint64 id) {
    QStringList out;
    for (const progress::Child& c : children)
        if (c.id != id)
            out << c.name;
    return out;
}

} // namespace

// The name is judged before canRecord(), so a bad name is reported as such even when nothing can
// be kept. The UNIQUE column is a second guard, for instance when another copy of the program has
// just added the same name; that comes back as NotKept.
progress::NameProblem ProgressStore::addChild(const QString& name, qint64* id) {
    const progress::NameProblem problem = progress::checkName(name, namesBut(children(), 0));
    if (problem != progress::NameProblem::None)
        return problem;
    if (!canRecord())
        return progress::NameProblem::NotKept;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO children (name) VALUES (?)"));
    q.addBindValue(progress::tidyName(name));
    if (!q.exec()) {
        error_ = q.lastError().text();
        return progress::NameProblem::NotKept;
    }
    if (id)
        *id = q.lastInsertId().toLongLong();
    return progress::NameProblem::None;
}

progress::NameProblem ProgressStore::renameChild(qint64 id, const QString& name) {
    const progress::NameProblem problem = progress::checkName(name, namesBut(children(), id));
    if (problem != progress::NameProblem::None)
        return problem;
    if (!canRecord())
        return progress::NameProblem::NotKept;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("UPDATE children SET name = ? WHERE id = ?"));
    q.addBindValue(progress::tidyName(name));
    q.addBindValue(id);
    // An UPDATE for an unknown id succeeds but changes no row, hence the count. SQLite counts
    // matched rows, so setting the same name again still gives 1.
    if (!q.exec() || q.numRowsAffected() != 1) {
        error_ = q.lastError().text();
        return progress::NameProblem::NotKept;
    }
    return progress::NameProblem::None;
}

// A reading that is empty once tidied deletes the row instead of storing an empty text. The child
// must exist, because settings has no link to children and a stray row would pass to a later child
// with that id.
progress::NameProblem ProgressStore::setReading(qint64 id, const QString& reading) {
    const progress::NameProblem problem = progress::checkReading(reading);
    if (problem != progress::NameProblem::None)
        return problem;
    const QList<progress::Child> all = children();
    if (!canRecord() || std::none_of(all.cbegin(), all.cend(),
                                     [id](const progress::Child& c) { return c.id == id; }))
        return progress::NameProblem::NotKept;
    const QString tidy = progress::tidyName(reading);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(tidy.isEmpty() ? QStringLiteral("DELETE FROM settings WHERE key = ?")
                             : QStringLiteral("INSERT OR REPLACE INTO settings (key, value) "
                                              "VALUES (?, ?)"));
    // The key is the first placeholder in both statements; the reading is bound only for the one
    // that has a second.
    q.addBindValue(QStringLiteral("reading/%1").arg(id));
    if (!tidy.isEmpty())
        q.addBindValue(tidy);
    if (!q.exec()) {
        error_ = q.lastError().text();
        return progress::NameProblem::NotKept;
    }
    return progress::NameProblem::None;
}

// Counts rows in the table, including those answersOf() would skip, so it can exceed the length of
// that list. It is 0 when the record cannot be read.
int ProgressStore::answerCount(qint64 id) const {
    if (!canRead())
        return 0;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT count(*) FROM answers WHERE child = ?"));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool ProgressStore::removeChild(qint64 id, QDate today, QString* copyPath) {
    progress::Child child;
    for (const progress::Child& c : children())
        if (c.id == id)
            child = c;
    if (child.id == 0 || !canRecord()) {
        error_ = QStringLiteral("no such child");
        return false;
    }
    // The copy first: a slip of the finger loses nothing.
    QString copy;
    if (!progress::writeRemovedCopy(QFileInfo(path_).absolutePath(), {child.name, answersOf(id)},
                                    today, &copy, &error_))
        return false;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    bool done = db.transaction();
    // All three go in one transaction, with the child last because answers refer to it. The
    // reading must go too, as SQLite gives out the highest id again: with children 1, 2 and 3,
    // removing 3 makes the next new child 3, who would inherit it.
    for (const QString& sql : {QStringLiteral("DELETE FROM answers WHERE child = ?"),
                               QStringLiteral("DELETE FROM settings WHERE key = 'reading/' || ?"),
                               QStringLiteral("DELETE FROM children WHERE id = ?")}) {
        // Stops at the first failure, so q still holds that statement's error for the message
        // below.
        if (!done)
            break;
        q.prepare(sql);
        q.addBindValue(id);
        done = q.exec();
    }
    if (!done || !db.commit()) {
        error_ = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
        db.rollback();
        return false;
    }
    if (copyPath)
        *copyPath = copy;
    if (current_ == id) {
        // The settings still name the removed id, which ensureChild() passes over since it is no
        // longer listed. chooseChild() then saves the new choice over it; otherwise a later child
        // given the same id would be picked at the next start.
        ensureChild(true); // the first left, or a new unnamed one
        chooseChild(current_);
    }
    return true;
}

// Returns true only after the commit. A factor outside 1 to 9 is refused by the table's CHECK, and
// the transaction is rolled back.
bool ProgressStore::record(const drill::RecordedAnswer& a) {
    if (!canRecord())
        return false;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        error_ = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO answers (child, round, round_started, at, i, j, mode, "
                             "right, seconds) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(current_);
    q.addBindValue(a.round);
    q.addBindValue(a.roundStarted);
    q.addBindValue(a.at);
    q.addBindValue(a.fact.i);
    q.addBindValue(a.fact.j);
    q.addBindValue(drill::modeKey(a.mode));
    q.addBindValue(a.right ? 1 : 0);
    q.addBindValue(a.seconds);
    // When the insert went through and the commit failed, q has no error and the text comes from
    // the connection.
    if (!q.exec() || !db.commit()) {
        error_ = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

QList<drill::RecordedAnswer> ProgressStore::answers() const {
    return answersOf(current_);
}

QList<drill::RecordedAnswer> ProgressStore::answersOf(qint64 child) const {
    QList<drill::RecordedAnswer> out;
    if (!canRead())
        return out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    // The numbers given to q.value() below follow the order in Version1Columns, from 0 for round
    // to 7 for seconds. Sorting by id as well keeps answers with the same time in the order they
    // were stored.
    q.prepare(QStringLiteral("SELECT %1 FROM answers WHERE child = ? ORDER BY at, id")
                  .arg(QLatin1String(Version1Columns)));
    q.addBindValue(child);
    if (!q.exec())
        return out;
    while (q.next()) {
        const auto mode = drill::modeFromKey(q.value(5).toString());
        const int i = q.value(3).toInt();
        const int j = q.value(4).toInt();
        // check() looks at column names, not at the limits on i and j, so a row with an unknown
        // mode or a factor out of range is skipped here and the rest are still returned.
        if (!mode || i < 1 || i > 9 || j < 1 || j > 9)
            continue;
        out.append(drill::RecordedAnswer{q.value(0).toString(), q.value(1).toLongLong(),
                                         q.value(2).toLongLong(), drill::Fact{i, j}, *mode,
                                         q.value(6).toInt() != 0, q.value(7).toDouble()});
    }
    return out;
}

} // namespace services
