/*
 * Drives ProgressStore against real SQLite files in temporary folders, checking the status open()
 * gives, the rows read back and what is left in the folder. Helpers build answers, make databases
 * through a separate Qt connection and read raw bytes, so files are judged without asking the
 * store. A store starts closed and has to be opened before it records or reads; several tests then
 * look again through a second store on the same path. Answers go to the child chosen at the time,
 * so tests with two children choose before they record.
 */
#include "services/ProgressStore.h"
#include "testmain.h"

#include "wavfile.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace services;
using Status = ProgressStore::Status;
using namespace Qt::Literals::StringLiterals;

namespace {

// The time in the third field grows with the fact: 7×8 gives 2078 and 7×9 gives 2079, so answers
// recorded in table order are also in time order. 1.25 is exact in binary, so it loses nothing as
// a REAL.
drill::RecordedAnswer answer(int i, int j, bool right = true, const QString& round = u"r1"_s) {
    return {round, 1000, 2000 + i * 10 + j, drill::Fact{i, j}, drill::Mode::Agari, right, 1.25};
}

// A SQLite file made outside the store, with the given user_version.
void makeDatabase(const QString& path, int version, const QString& sql = {}) {
    {
        // The named connection keeps this apart from any other. The handle and the query must be
        // gone before removeDatabase is called, hence the inner block; Qt warns when a connection
        // is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"maker"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Statements are cut at plain semicolons, so none may hold one inside a quoted text. An
        // existing file keeps its tables, which lets tests alter a record already made.
        for (const QString& statement : sql.split(u';', Qt::SkipEmptyParts))
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(u"PRAGMA user_version = %1"_s.arg(version)));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"maker"_s);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList names(const ProgressStore& store) {
    QStringList out;
    for (const progress::Child& c : store.children())
        out << c.name;
    return out;
}

} // namespace

class ProgressStoreTest : public QObject {
    Q_OBJECT
private slots:
    void newFileThenReopen();
    void unusableFilesAreMovedAside_data();
    void unusableFilesAreMovedAside();
    void newerFileIsLeftAlone();
    void folderThatCannotBeWritten();
    void twoCopiesAtOnce();
    void defaultPathFollowsXdg();
    void childrenShareOneRecord();
    void childNamesAreChecked_data();
    void childNamesAreChecked();
    void removingAChildKeepsACopy();
    void removingWhenTheCopyCannotBeWritten();
    void migratesARecordFrom1_0_0();
    void failedMigrationLeavesTheFileAsItWas();
    void readingNeverMovesOrMakesAFile_data();
    void readingNeverMovesOrMakesAFile();

private:
    // Used by the reopen test. The other tests that need a folder make their own, so that a
    // listing shows just what their own store left.
    QTemporaryDir dir_;
};

void ProgressStoreTest::newFileThenReopen() {
    const QString path = dir_.filePath(u"new/kazukko/progress.sqlite"_s);
    {
        ProgressStore store(path);
        QCOMPARE(store.status(), Status::Closed);
        QVERIFY(!QFileInfo::exists(path)); // nothing until it is opened
        QCOMPARE(store.open(), Status::Ready);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(store.answers().isEmpty());
        QVERIFY(store.record(answer(7, 8)));
        QVERIFY(store.record(answer(7, 9, false)));
    }
    // The first store has left its scope, so what this one reads came from the file and not from
    // memory.
    ProgressStore again(path);
    QCOMPARE(again.open(), Status::Ready);
    const QList<drill::RecordedAnswer> rows = again.answers();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].fact, (drill::Fact{7, 8}));
    QVERIFY(rows[0].right);
    QCOMPARE(rows[0].seconds, 1.25);
    QCOMPARE(rows[0].round, u"r1"_s);
    QCOMPARE(rows[0].mode, drill::Mode::Agari);
    QCOMPARE(rows[1].fact, (drill::Fact{7, 9}));
    QVERIFY(!rows[1].right);
}

void ProgressStoreTest::unusableFilesAreMovedAside_data() {
    QTest::addColumn<QByteArray>("content"); // empty: a database made of `version` and `sql`
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("sql");
    // The signature at the start of a SQLite file is 16 bytes long and ends in a zero byte, which
    // building from a C string leaves out, so it is appended. With it the file looks like a
    // database, but what follows is no valid page.
    QByteArray header("SQLite format 3");
    header.append('\0');
    QTest::newRow("not a database")
        << QByteArray("this is a letter, not a record\n") << 0 << QString();
    QTest::newRow("a damaged database") << header + QByteArray(4000, '\x5a') << 0 << QString();
    QTest::newRow("someone else's database")
        << QByteArray() << 0 << u"CREATE TABLE letters (text TEXT)"_s;
    // Its answers could be written but never read back in order.
    QTest::newRow("a 1.0 record without its ids")
        << QByteArray() << 1
        << u"CREATE TABLE answers (round TEXT, round_started INTEGER, at INTEGER, i INTEGER, "
           "j INTEGER, mode TEXT, right INTEGER, seconds REAL)"_s;
    // The children's ids could be empty: none of them could be chosen.
    QTest::newRow("a record whose children's id is no key")
        << QByteArray() << 2
        << u"CREATE TABLE children (id INTEGER PRIRAY MKEY, name TEXT NOT NULL);"
           "INSERT INTO children (name) VALUES ('たろう');"
           "CREATE TABLE answers (id INTEGER PRIMARY KEY, round TEXT, round_started INTEGER, "
           "at INTEGER, i INTEGER, j INTEGER, mode TEXT, right INTEGER, seconds REAL, "
           "child INTEGER);"
           "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"_s;
}

void ProgressStoreTest::unusableFilesAreMovedAside() {
    QFETCH(QByteArray, content);
    QFETCH(int, version);
    QFETCH(QString, sql);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    if (content.isEmpty())
        makeDatabase(path, version, sql);
    else
        QVERIFY(testing::writeFile(path, content));
    // The bytes are taken before open(), which moves the file to brokenPath(); comparing the two
    // shows that nothing was lost or altered in the move.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    ProgressStore store(path);
    QCOMPARE(store.open(), Status::Recovered);
    QVERIFY(store.brokenPath().startsWith(path + u".broken-"_s));
    QFile moved(store.brokenPath());
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), before); // kept as it was
    // The count of one shows that a fresh record took the old path and that no answers were
    // carried over from the moved file.
    QVERIFY(store.record(answer(3, 4)));
    QCOMPARE(store.answers().size(), 1);
}

void ProgressStoreTest::newerFileIsLeftAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    makeDatabase(path, ProgressStore::SchemaVersion + 1, u"CREATE TABLE future (x)"_s);
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ProgressStore store(path);
    QCOMPARE(store.open(), Status::Newer);
    QVERIFY(!store.canRecord());
    QVERIFY(!store.record(answer(1, 1)));
    QVERIFY(store.answers().isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // An exact listing also rules out a moved copy or a journal left beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"progress.sqlite"_s});
}

void ProgressStoreTest::folderThatCannotBeWritten() {
    // Permissions stop nothing for root, so: a folder where a plain file is.
    QTemporaryDir dir;
    QVERIFY(testing::writeFile(dir.filePath(u"kazukko"_s), "a file, not a folder"));
    ProgressStore store(dir.filePath(u"kazukko/progress.sqlite"_s));
    QCOMPARE(store.open(), Status::CannotKeep);
    QVERIFY(!store.error().isEmpty());
    QVERIFY(!store.record(answer(1, 1)));
    QVERIFY(store.answers().isEmpty());
}

void ProgressStoreTest::twoCopiesAtOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    ProgressStore first(path);
    ProgressStore second(path);
    QCOMPARE(first.open(), Status::Ready);
    QCOMPARE(second.open(), Status::Ready);
    // The two connections take turns, so each write has to release the file before the other one
    // starts. Nine facts complete the 2 table in one round and the 3 table in the other: 9 + 9
    // gives the 18 rows seen by both, and one stamp for each table.
    for (int j = 1; j <= 9; ++j) {
        QVERIFY(first.record(answer(2, j, true, u"first"_s)));
        QVERIFY(second.record(answer(3, j, true, u"second"_s)));
    }
    QCOMPARE(first.answers().size(), 18);
    QCOMPARE(second.answers().size(), 18);
    QCOMPARE(drill::stamps(first.answers()).size(), 2);
}

void ProgressStoreTest::defaultPathFollowsXdg() {
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/data-home");
    // Both paths are fetched before anything is compared, so the variable is back in place even if
    // a QCOMPARE fails and returns early.
    const QString set = ProgressStore::defaultPath();
    qunsetenv("XDG_DATA_HOME");
    const QString unset = ProgressStore::defaultPath();
    if (!old.isNull())
        qputenv("XDG_DATA_HOME", old);
    QCOMPARE(set, u"/tmp/data-home/kazukko/progress.sqlite"_s);
    QCOMPARE(unset, QDir::home().filePath(u".local/share/kazukko/progress.sqlite"_s));
}

void ProgressStoreTest::childrenShareOneRecord() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    qint64 hana = 0;
    {
        ProgressStore store(path);
        QCOMPARE(store.open(), Status::Ready);
        // The first child is there from the start, unnamed.
        QCOMPARE(names(store), QStringList{progress::UnnamedChild});
        const qint64 first = store.currentChild().id;
        // Recorded before the rename: the answer hangs on the child's id, not on the name, and is
        // found again under たろう after reopening.
        QVERIFY(store.record(answer(2, 2)));
        QCOMPARE(store.renameChild(first, u"たろう"_s), progress::NameProblem::None);
        QCOMPARE(store.addChild(u"はな"_s, &hana), progress::NameProblem::None);
        QCOMPARE(store.currentChild().name, u"たろう"_s); // adding does not choose
        QVERIFY(store.chooseChild(hana));
        QVERIFY(store.answers().isEmpty()); // only her own
        QVERIFY(store.record(answer(3, 3)));
        QVERIFY(store.record(answer(3, 4, false)));
        QCOMPARE(store.answerCount(first), 1);
        QCOMPARE(store.answerCount(hana), 2);
        // An unknown id is refused and the choice stays as it was, so a bad call cannot leave the
        // store with nobody chosen.
        QVERIFY(!store.chooseChild(9999));
        QCOMPARE(store.currentChild().id, hana);
    }
    ProgressStore again(path);
    QCOMPARE(again.open(), Status::Ready);
    QCOMPARE(names(again), (QStringList{u"たろう"_s, u"はな"_s}));
    QCOMPARE(again.currentChild().id, hana); // the last chosen, chosen again
    QCOMPARE(again.answers().size(), 2);
    // answersOf takes an id, so the single 2×2 answer can be read without choosing that child
    // first.
    QCOMPARE(again.answersOf(again.children()[0].id).size(), 1);
    QCOMPARE(again.answersOf(again.children()[0].id)[0].fact, (drill::Fact{2, 2}));
}

void ProgressStoreTest::childNamesAreChecked_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("problem");
    QTest::newRow("empty") << QString() << int(progress::NameProblem::Empty);
    QTest::newRow("taken") << u"たろう"_s << int(progress::NameProblem::Taken);
    // The space at the end is the full-width one, so trimming has to cover more than ASCII before
    // names are compared.
    QTest::newRow("taken, spaces around") << u" たろう　"_s << int(progress::NameProblem::Taken);
    // The quote would end a text literal in SQL, but the name is already turned away for not being
    // letters. The name in the next row is twelve characters long, which is over the limit.
    QTest::newRow("SQL") << u"x');--"_s << int(progress::NameProblem::NotLetters);
    QTest::newRow("too long") << u"ながいながいながいなまえ"_s
                              << int(progress::NameProblem::TooLong);
}

void ProgressStoreTest::childNamesAreChecked() {
    QFETCH(QString, name);
    QFETCH(int, problem);
    QTemporaryDir dir;
    ProgressStore store(dir.filePath(u"progress.sqlite"_s));
    QCOMPARE(store.open(), Status::Ready);
    const qint64 first = store.currentChild().id;
    QCOMPARE(store.renameChild(first, u"たろう"_s), progress::NameProblem::None);
    qint64 second = 0;
    QCOMPARE(store.addChild(u"はな"_s, &second), progress::NameProblem::None);
    // Nothing changes, whether adding or renaming.
    QCOMPARE(int(store.addChild(name)), problem);
    QCOMPARE(int(store.renameChild(second, name)), problem);
    QCOMPARE(names(store), (QStringList{u"たろう"_s, u"はな"_s}));
    // A child may keep her own name, however it is written.
    QCOMPARE(store.renameChild(second, u"はな "_s), progress::NameProblem::None);
}

void ProgressStoreTest::removingAChildKeepsACopy() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    ProgressStore store(path);
    QCOMPARE(store.open(), Status::Ready);
    const qint64 taro = store.currentChild().id;
    QCOMPARE(store.renameChild(taro, u"たろう"_s), progress::NameProblem::None);
    qint64 hana = 0;
    QCOMPARE(store.addChild(u"はな"_s, &hana), progress::NameProblem::None);
    // One answer for taro and two for hana, so the counts after the removal tell whose rows went.
    QVERIFY(store.record(answer(5, 5)));
    QVERIFY(store.chooseChild(hana));
    QVERIFY(store.record(answer(6, 6)));
    QVERIFY(store.record(answer(6, 7, false)));

    const QDate today(2026, 12, 15);
    QString copy;
    QVERIFY(store.removeChild(hana, today, &copy));
    QCOMPARE(copy, dir.filePath(u"progress-removed-はな-2026-12-15.csv"_s));
    // mid(3) drops the three bytes of a UTF-8 byte-order mark in front of the header. Lines end in
    // CRLF, and skipping empty parts removes the piece after the last one.
    const QStringList lines =
        QString::fromUtf8(contents(copy).mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3); // the header and her two answers
    QVERIFY(lines[1].startsWith(u"はな,"_s));
    QVERIFY(lines[2].contains(u",6,7,まちがい,"_s));
    QCOMPARE(names(store), QStringList{u"たろう"_s});
    QCOMPARE(store.currentChild().id, taro); // someone is always chosen
    QCOMPARE(store.answerCount(hana), 0);
    QCOMPARE(store.answers().size(), 1);

    // The same name removed again on the same day: the first copy stays.
    QCOMPARE(store.addChild(u"はな"_s, &hana), progress::NameProblem::None);
    // The new はな has no answers, so her copy has none to list. Had it overwritten the first, the
    // count of three newlines below would fail.
    QVERIFY(store.removeChild(hana, today, &copy));
    QCOMPARE(copy, dir.filePath(u"progress-removed-はな-2026-12-15-2.csv"_s));
    QCOMPARE(contents(dir.filePath(u"progress-removed-はな-2026-12-15.csv"_s)).count('\n'), 3);

    // The last child removed: an unnamed one takes her place.
    QVERIFY(store.removeChild(taro, today));
    QCOMPARE(names(store), QStringList{progress::UnnamedChild});
    QVERIFY(store.answers().isEmpty());
    QVERIFY(!store.removeChild(424242, today));
}

void ProgressStoreTest::removingWhenTheCopyCannotBeWritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    ProgressStore store(path);
    QCOMPARE(store.open(), Status::Ready);
    const qint64 id = store.currentChild().id;
    QVERIFY(store.record(answer(4, 4)));
    // A name put in from outside, too long for any file name: the copy
    // cannot be made (as root, permissions would not stop it).
    const QString huge(300, u'あ');
    // Written through a second connection while the store is open, so the store has to take the
    // name from the file and not from memory. 300 characters of three bytes each make 900 bytes of
    // UTF-8, far above the 255 many file systems allow for a name. The version is passed again so
    // that it stays the current one.
    makeDatabase(path, ProgressStore::SchemaVersion,
                 u"UPDATE children SET name = '%1' WHERE id = %2"_s.arg(huge).arg(id));
    QVERIFY(!store.removeChild(id, QDate(2026, 12, 15)));
    QVERIFY(!store.error().isEmpty());
    QCOMPARE(store.answerCount(id), 1); // nothing lost
    QCOMPARE(names(store), QStringList{huge});
    QCOMPARE(QDir(dir.path()).entryList({u"*.csv"_s}, QDir::Files), QStringList());
}

void ProgressStoreTest::migratesARecordFrom1_0_0() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    QVERIFY(QFile::copy(u"" KAZUKKO_RECORD_1_0_0 ""_s, path));
    // QFile::copy carries the permissions over, so a copy of a read-only fixture has to be made
    // writable before it can be migrated.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ProgressStore store(path);
    QCOMPARE(store.open(), Status::Ready);
    QCOMPARE(names(store), QStringList{progress::UnnamedChild});
    const QList<drill::RecordedAnswer> rows = store.answers();
    QCOMPARE(rows.size(), 19);
    // A passed 1の段 あがり on the first day; 7×6 wrong in a ばらばら the next.
    QCOMPARE(drill::stamps(rows), QList<drill::Stamp>{(drill::Stamp{1, drill::Mode::Agari})});
    QCOMPARE(drill::bestTime(rows, 1, drill::Mode::Agari), 22'500);
    QCOMPARE(int(drill::standingOf(rows, {7, 6})), int(drill::Standing::Nigate));
    QCOMPARE(rows[0].seconds, 1.6); // the figures are kept as they were
    QCOMPARE(rows[0].round, u"r-agari-1"_s);
    QVERIFY(store.record(answer(9, 9)));
    QCOMPARE(store.answers().size(), 20);

    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"look"_s);
    db.setDatabaseName(path);
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(u"PRAGMA user_version"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), ProgressStore::SchemaVersion);
    }
    db.close();
    // Assigning an empty handle drops the last reference to the connection, and the query is gone
    // with its block; removeDatabase needs both.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"look"_s);
    // Opened again: nothing to migrate, nothing lost.
    ProgressStore again(path);
    QCOMPARE(again.open(), Status::Ready);
    QCOMPARE(again.answers().size(), 20);
}

void ProgressStoreTest::failedMigrationLeavesTheFileAsItWas() {
    // A 1.0 record that already has a table the migration would make: the
    // migration fails half-way and must leave nothing of itself behind.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    QVERIFY(QFile::copy(u"" KAZUKKO_RECORD_1_0_0 ""_s, path));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The version is set to 1 so that the file still counts as a 1.0 record and the migration is
    // tried.
    makeDatabase(path, 1, u"CREATE TABLE settings (other TEXT)"_s);
    const QByteArray before = contents(path);
    ProgressStore store(path);
    // The answer is CannotKeep and not Recovered: the file is still a good record, so it must be
    // neither changed nor moved aside.
    QCOMPARE(store.open(), Status::CannotKeep);
    QVERIFY(!store.error().isEmpty());
    QVERIFY(!store.record(answer(1, 1)));
    QCOMPARE(contents(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"progress.sqlite"_s});
}

void ProgressStoreTest::readingNeverMovesOrMakesAFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("status");
    QTest::newRow("no record yet") << QByteArray() << int(Status::Absent);
    QTest::newRow("not a database") << QByteArray("a letter\n") << int(Status::Unreadable);
    // An empty array is not a null one, so this row does create a file, of zero bytes. Unlike a
    // missing file it counts as Unreadable, and opening must not turn it into a database.
    QTest::newRow("an empty file") << QByteArray("") << int(Status::Unreadable);
    // A 1.0.0 record is read as it is, through a copy brought up to date.
    QFile fixture(u"" KAZUKKO_RECORD_1_0_0 ""_s);
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QTest::newRow("a record from 1.0.0") << fixture.readAll() << int(Status::Ready);
}

void ProgressStoreTest::readingNeverMovesOrMakesAFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    if (!content.isNull())
        QVERIFY(testing::writeFile(path, content));
    ProgressStore store(path);
    // Read access must leave the given place alone. The default open() would move the letter aside
    // and start a new record in its place.
    QCOMPARE(int(store.open(ProgressStore::Access::Read)), status);
    if (status == int(Status::Ready)) {
        QCOMPARE(names(store), QStringList{progress::UnnamedChild});
        QCOMPARE(store.answersOf(store.currentChild().id).size(), 19);
    } else {
        QVERIFY(store.children().isEmpty());
        QVERIFY(store.answers().isEmpty());
    }
    QCOMPARE(QFileInfo::exists(path), !content.isNull());
    if (!content.isNull())
        QCOMPARE(contents(path), content);
    // At most one file may be in the folder afterwards, so the updated copy used for reading the
    // old record must not be left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), content.isNull() ? 0 : 1);
}

int runProgressStoreTests(int argc, char** argv) {
    ProgressStoreTest test;
    return testing::run(test, argc, argv);
}

#include "tst_progressstore.moc"
