#include "services/ProgressStore.h"
#include "testmain.h"

#include "wavfile.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace services;
using Status = ProgressStore::Status;
using namespace Qt::Literals::StringLiterals;

namespace {

drill::RecordedAnswer answer(int i, int j, bool right = true, const QString& round = u"r1"_s) {
    return {round, 1000, 2000 + i * 10 + j, drill::Fact{i, j}, drill::Mode::Agari, right, 1.25};
}

// A SQLite file made outside the store, with the given user_version.
void makeDatabase(const QString& path, int version, const QString& sql = {}) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"maker"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        if (!sql.isEmpty())
            QVERIFY(q.exec(sql));
        QVERIFY(q.exec(u"PRAGMA user_version = %1"_s.arg(version)));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"maker"_s);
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

private:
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
    QTest::addColumn<QByteArray>("content"); // empty: a foreign database instead
    QByteArray header("SQLite format 3");
    header.append('\0');
    QTest::newRow("not a database") << QByteArray("this is a letter, not a record\n");
    QTest::newRow("a damaged database") << header + QByteArray(4000, '\x5a');
    QTest::newRow("someone else's database") << QByteArray();
}

void ProgressStoreTest::unusableFilesAreMovedAside() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"progress.sqlite"_s);
    if (content.isEmpty())
        makeDatabase(path, 0, u"CREATE TABLE letters (text TEXT)"_s);
    else
        QVERIFY(testing::writeFile(path, content));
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
    const QString set = ProgressStore::defaultPath();
    qunsetenv("XDG_DATA_HOME");
    const QString unset = ProgressStore::defaultPath();
    if (!old.isNull())
        qputenv("XDG_DATA_HOME", old);
    QCOMPARE(set, u"/tmp/data-home/kazukko/progress.sqlite"_s);
    QCOMPARE(unset, QDir::home().filePath(u".local/share/kazukko/progress.sqlite"_s));
}

int runProgressStoreTests(int argc, char** argv) {
    ProgressStoreTest test;
    return testing::run(test, argc, argv);
}

#include "tst_progressstore.moc"
