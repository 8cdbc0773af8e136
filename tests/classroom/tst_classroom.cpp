// A class on a real PostgreSQL server of the tests' own: the tables and
// roles, the roster file, and seats that never wait on the network and
// never lose or double an answer, whatever the server does.

#include "pgserver.h"

#include "../ui/kentei_stand.h"
#include "classroom/ClassConfig.h"
#include "classroom/ClassServer.h"
#include "classroom/ClassStore.h"
#include "classroom/Outbox.h"
#include "ui/child/ChildChooser.h"
#include "ui/child/DanButton.h"
#include "ui/child/KenteiPage.h"
#include "ui/grownups/GrownUpsView.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTest>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;
using classroom::ClassConfig;
using classroom::ClassStore;
using classroom::LinkState;

namespace {

// One answer to i × j, by default a right one to 6 × 7. The round name is the same for every call,
// so callers vary the time: each test takes a range of its own, such as 2'000'000 + k, which keeps
// its answers apart from those of other tests.
drill::RecordedAnswer someAnswer(qint64 at, int i = 6, int j = 7, bool right = true) {
    return {u"round-1"_s, at - 1000, at, {i, j}, drill::Mode::Agari, right, 1.5};
}

// Fast enough for a test to watch: a retry and a refresh every few tenths.
const classroom::LinkTimes Quick{3, 200, 300};

} // namespace

// Qt Test runs the private slots in the order they are declared, and they all share one server,
// its pupils and its answers. Tests therefore compare counts with a number taken beforehand, put
// back the tables or versions they change, and start the server again after stopping it. たろう and
// はなこ from initTestCase must survive to the end, since later tests choose them by id.
class ClassroomTest final : public QObject {
    Q_OBJECT

    PgServer server_;
    // Holds the outbox files and the password file for the whole run, so a seat opened again under
    // an earlier name finds what that one left behind.
    QTemporaryDir home_;
    QString passfile_;
    // The ids the server gave, looked up once in initTestCase; the tests choose pupils and count
    // rows by them.
    qint64 taro_ = 0;
    qint64 hanako_ = 0;

    // A class reached over TCP on the tests' own server. Port 0 stands for that server's port;
    // another port points the seat somewhere else, as the silent server test does. The password is
    // not set here but comes from the file named in PGPASSFILE.
    ClassConfig login(const QString& user, int port = 0) const {
        ClassConfig c;
        c.host = u"127.0.0.1"_s;
        c.port = port ? port : server_.port();
        c.dbname = server_.database();
        c.user = user;
        return c;
    }
    QString outbox(const QString& name) const { return home_.filePath(name + u".sqlite"_s); }
    // Counts answers as the administrator, past the seat's own connection, so it shows what the
    // server really holds. A failed query gives -1, which no real count can be.
    int onServer(const QString& where = u"true"_s) {
        QString out;
        if (!server_.psqlAdmin(u"SELECT count(*) FROM answers WHERE "_s + where, &out))
            return -1;
        return out.toInt();
    }
    // Dollar quoting takes the name as it is, so a quote or a backslash in it needs no escaping.
    // An unknown name gives no output and so 0, which is why callers check for an id above 0.
    qint64 pupilId(const QString& name) {
        QString out;
        server_.psqlAdmin(u"SELECT id FROM pupils WHERE name = $n$"_s + name + u"$n$"_s, &out);
        return out.toLongLong();
    }
    // A connection of the test's own, opened again after the server restarted.
    QSqlDatabase db(const QString& name) {
        // false keeps Qt from reopening the connection by itself. isOpen() alone is not enough: it
        // can stay true after the server has restarted, and only a real query shows that the
        // connection is dead.
        QSqlDatabase d = QSqlDatabase::database(name, false);
        QSqlQuery probe(d);
        if (d.isOpen() && probe.exec(u"SELECT 1"_s))
            return d;
        d.close();
        QString why;
        // Any name but "admin" logs in as teacher1 over TCP; "admin" goes through the socket
        // directory as the server's own administrator.
        ClassConfig admin = login(name == u"admin"_s ? QString() : u"teacher1"_s);
        if (name == u"admin"_s) {
            admin.host = server_.socketDir();
            admin.user = QString::fromLatin1(PgServer::Admin);
        }
        if (!classroom::openClassDatabase(admin, name, 3, &why))
            qWarning("%s", qPrintable(why));
        // Looked up afresh after the opening. When that failed, the warning above gives the reason
        // and the caller's next query fails, so the test stops there.
        return QSqlDatabase::database(name, false);
    }

    // The box name serves both as the seat's name and as its outbox file. Two calls with different
    // names are two seats; a second call with the same name is the same seat started again. Gives
    // nullptr when the store does not open, so callers check the pointer.
    std::unique_ptr<ClassStore> seat(const QString& box, const ClassConfig& config) {
        auto store = std::make_unique<ClassStore>(config, outbox(box), box, Quick);
        if (!store->open())
            return nullptr;
        return store;
    }

private slots:
    // The order matters: the database before its tables, the logins before the password file is
    // used, setUpClass before the grants, and the grants before teacher1 may add pupils. Skipping
    // here skips the whole class, so a machine without PostgreSQL reports a skip and not a
    // failure.
    void initTestCase() {
        QString why;
        if (PgServer::binaries(&why).isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY2(server_.start(&why), qPrintable(why));
        // Run in the postgres database, since the one being created cannot be connected to yet.
        QVERIFY(server_.psqlAdmin(u"CREATE DATABASE kazukko"_s, nullptr, u"postgres"_s));
        // Two logins as a school makes them: a seat and a teacher.
        QVERIFY(server_.psqlAdmin(u"CREATE ROLE seat1 LOGIN PASSWORD 'seat-secret';"
                                  "CREATE ROLE seat2 LOGIN PASSWORD 'seat2-secret';"
                                  "CREATE ROLE teacher1 LOGIN PASSWORD 'teacher-secret'"_s));
        passfile_ = home_.filePath(u"pgpass"_s);
        QFile pass(passfile_);
        QVERIFY(pass.open(QIODevice::WriteOnly));
        // seat2 gets a password that differs from its role's, which makes it the login that is
        // turned away in refusedSeatKeepsItsAnswers. libpq matches the host as written in the
        // connection, so seat1 needs a second line for localhost, the name that tlsVerifyFull
        // uses.
        pass.write(QStringLiteral("127.0.0.1:%1:kazukko:seat1:seat-secret\n"
                                  "localhost:%1:kazukko:seat1:seat-secret\n"
                                  "127.0.0.1:%1:kazukko:seat2:wrong-secret\n"
                                  "127.0.0.1:%1:kazukko:teacher1:teacher-secret\n")
                       .arg(server_.port())
                       .toUtf8());
        pass.close();
        pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner); // libpq wants it private
        // Set for the whole process, so every later connection finds it, and the programs that
        // commandLine starts inherit it.
        qputenv("PGPASSFILE", QFile::encodeName(passfile_));

        ClassConfig admin;
        admin.host = server_.socketDir();
        admin.port = server_.port();
        admin.dbname = server_.database();
        admin.user = QString::fromLatin1(PgServer::Admin);
        QVERIFY2(classroom::openClassDatabase(admin, u"admin"_s, 3, &why), qPrintable(why));
        {
            // The block ends this local handle, whose name hides the db() helper needed further
            // down.
            QSqlDatabase db = QSqlDatabase::database(u"admin"_s);
            QVERIFY2(classroom::setUpClass(db, &why), qPrintable(why));
            // Safe to run again.
            QVERIFY2(classroom::setUpClass(db, &why), qPrintable(why));
            QCOMPARE(classroom::schemaState(db), classroom::SchemaState::Ready);
        }
        // GRANT fails for a role that does not exist, so this waits until setUpClass has made the
        // class ready.
        QVERIFY(server_.psqlAdmin(u"GRANT kazukko_seat TO seat1, seat2;"
                                  "GRANT kazukko_teacher TO teacher1"_s));

        QVERIFY2(classroom::openClassDatabase(login(u"teacher1"_s), u"teacher"_s, 3, &why),
                 qPrintable(why));
        QSqlDatabase teacher = db(u"teacher"_s);
        // Three plain names without a header. Added as teacher1, this also shows that the
        // teacher's role may write the roster.
        const auto added =
            classroom::addPupils(teacher, classroom::rosterLines("たろう\nはなこ\nゆき\n"), &why);
        QVERIFY2(added, qPrintable(why));
        QCOMPARE(added->added, 3);
        taro_ = pupilId(u"たろう"_s);
        hanako_ = pupilId(u"はなこ"_s);
        QVERIFY(taro_ > 0 && hanako_ > 0);
    }

    // The connections are closed first, so none is still open when the server goes down.
    void cleanupTestCase() {
        classroom::closeClassDatabase(u"admin"_s);
        classroom::closeClassDatabase(u"teacher"_s);
        server_.stop();
    }

    // Each row gives the text of the user's file and of the school's, an empty text meaning no
    // file. The result is the school's file with the user's values laid over it, key by key.
    void config_data() {
        QTest::addColumn<QByteArray>("file");   // the user's
        QTest::addColumn<QByteArray>("system"); // the school's, below it
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QStringList>("inOptions");
        QTest::addColumn<QString>("user");
        const QByteArray school = "[Class]\nservice=kazukko\nsslmode=verify-full\nuser=seat\n"_ba;
        // service comes from the user's file, while sslmode and user are still the school's: one
        // key set by the user does not drop the others.
        QTest::newRow("service") << "[Class]\nservice=mine\n"_ba << school << true
                                 << QStringList{u"service='mine';"_s, u"sslmode='verify-full'"_s}
                                 << u"seat"_s;
        QTest::newRow("the owner's login over the school's file")
            << "[Class]\nuser=kazukko_admin\n"_ba << school << true
            << QStringList{u"service='kazukko';"_s, u"sslmode='verify-full'"_s}
            << u"kazukko_admin"_s;
        QTest::newRow("the school's file alone")
            << QByteArray() << school << true << QStringList{u"service='kazukko';"_s} << u"seat"_s;
        // The quote in o'neil.pem would end the quoted value early, so a backslash is expected
        // before it. Without a user in either file, the user stays empty.
        QTest::newRow("host and TLS, a quote in a path")
            << "[Class]\nhost=db.school\nport=5433\ndbname=k\nsslmode=verify-full\n"
               "sslrootcert=/etc/ssl/o'neil.pem\n"_ba
            << QByteArray() << true << QStringList{uR"(sslrootcert='/etc/ssl/o\'neil.pem')"_s}
            << QString();
        QTest::newRow("a password is refused")
            << "[Class]\nhost=db\ndbname=k\npassword=secret\n"_ba << QByteArray() << false
            << QStringList() << QString();
        QTest::newRow("a password in the school's file too")
            << "[Class]\nuser=taro\n"_ba
            << "[Class]\nservice=k\npassword=secret\n"_ba << false << QStringList() << QString();
        // Qt separates connect options with a semicolon. Accepted as it stands, this host would
        // bring in sslmode=disable, so the whole configuration has to be unusable.
        QTest::newRow("a value cannot add options")
            << "[Class]\nhost=db;sslmode=disable\ndbname=k\n"_ba << QByteArray() << false
            << QStringList() << QString();
        // 65535 is the highest port. The school's file alone would be usable, so the row shows
        // that a bad value from the user is refused and not passed over.
        QTest::newRow("a port that is no port")
            << "[Class]\nport=99999\n"_ba << school << false << QStringList() << QString();
        QTest::newRow("nothing to reach")
            << "[Class]\nuser=taro\n"_ba << QByteArray() << false << QStringList() << QString();
    }
    // Lays out two configuration folders, lets findClassConfig merge them and checks the outcome.
    // A file that cannot be used is still found, with its problem, so a school sees an error and
    // not a program that silently runs without a class.
    void config() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, system);
        QFETCH(bool, usable);
        QFETCH(QStringList, inOptions);
        QTemporaryDir user;
        QTemporaryDir school;
        // Writes kazukko/class.ini below the folder and gives its path. An empty text writes
        // nothing and gives an empty path, which the check of found->file relies on.
        const auto put = [](const QTemporaryDir& dir, const QByteArray& text) {
            if (text.isEmpty())
                return QString();
            QDir(dir.path()).mkpath(u"kazukko"_s);
            QFile f(dir.filePath(u"kazukko/class.ini"_s));
            if (!f.open(QIODevice::WriteOnly))
                return QString();
            f.write(text);
            return f.fileName();
        };
        const QString userFile = put(user, file);
        const QString schoolFile = put(school, system);
        // The user's folder first, then the system's.
        const auto found =
            classroom::findClassConfig(classroom::configFolders(user.path(), school.path()));
        QVERIFY(found);
        // Even when values of both files are merged, the one reported is the user's if it exists.
        QCOMPARE(found->file, userFile.isEmpty() ? schoolFile : userFile);
        QVERIFY2(found->usable() == usable, qPrintable(found->problem));
        if (usable) {
            for (const QString& option : inOptions)
                QVERIFY2(found->connectOptions(3).contains(option),
                         qPrintable(found->connectOptions(3)));
            QTEST(found->user, "user");
        }
        // Checked for refused rows as well: a password written in either file must not turn up in
        // the options, even though the configuration is unusable.
        QVERIFY(!found->connectOptions(3).contains(u"secret"_s));
        // Without either file, none.
        QFile::remove(userFile);
        QFile::remove(schoolFile);
        QVERIFY(!classroom::findClassConfig(classroom::configFolders(user.path(), school.path())));
    }

    // Each row is one statement tried directly in SQL as a seat or a teacher, so it is the
    // server's grants that are tested and not the program's own manners. Answers can be neither
    // changed nor deleted by a seat, and not deleted by a teacher.
    void seatCannotChangeTheRecord_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        const QString seat = u"seat1"_s;
        const QString teacher = u"teacher1"_s;
        QTest::newRow("seat updates an answer")
            << seat << u"UPDATE answers SET seconds = 0"_s << false;
        QTest::newRow("seat deletes answers") << seat << u"DELETE FROM answers"_s << false;
        QTest::newRow("seat truncates answers") << seat << u"TRUNCATE answers"_s << false;
        QTest::newRow("seat renames a pupil") << seat << u"UPDATE pupils SET name = 'x'"_s << false;
        QTest::newRow("seat adds a pupil")
            << seat << u"INSERT INTO pupils (name) VALUES ('x')"_s << false;
        QTest::newRow("seat changes the plan") << seat << u"INSERT INTO plan VALUES (3)"_s << false;
        QTest::newRow("seat drops the answers") << seat << u"DROP TABLE answers"_s << false;
        QTest::newRow("seat reads the roster") << seat << u"SELECT count(*) FROM pupils"_s << true;
        QTest::newRow("teacher deletes answers") << teacher << u"DELETE FROM answers"_s << false;
        QTest::newRow("teacher truncates answers") << teacher << u"TRUNCATE answers"_s << false;
        // Rolled back, so the row proves the right to delete from the plan without changing what
        // later tests find there.
        QTest::newRow("teacher sets the plan")
            << teacher << u"BEGIN; DELETE FROM plan; ROLLBACK"_s << true;
    }
    void seatCannotChangeTheRecord() {
        QFETCH(QString, user);
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        QString out;
        QCOMPARE(server_.psqlAs(user, passfile_, sql, &out), allowed);
        // The failure must be about rights, or a misspelt statement or a lost connection would
        // pass as a refusal. PostgreSQL says "must be owner" for DROP TABLE and "permission
        // denied" for the others.
        if (!allowed)
            QVERIFY2(out.contains(u"permission denied"_s) || out.contains(u"must be owner"_s),
                     qPrintable(out));
    }

    // The lines column holds each name's place in the file, counted from 1 with the header and
    // blank lines included, so that a refusal can point at the line a teacher sees in an editor.
    void rosterLines_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QList<int>>("lines");
        QStringEncoder windows("windows-31j");
        QTest::newRow("school list, Shift_JIS")
            << QByteArray(windows(u"出席番号,氏名,ふりがな\r\n2,山田花子,やまだ　はなこ\r\n"
                                  u"1,佐藤一郎,サトウ　イチロウ\r\n"_s))
            << QStringList{u"山田花子"_s, u"佐藤一郎"_s}
            << QStringList{u"やまだ　はなこ"_s, u"サトウ　イチロウ"_s}
            << QStringList{u"2"_s, u"1"_s} << QList<int>{2, 3};
        // The byte order mark must not stick to the first header, or よみ would not be recognised.
        // The full-width ３ comes out as typed; reading a line does not yet turn it into a number.
        QTest::newRow("UTF-8 with its mark, the name not first")
            << (QByteArray("\xEF\xBB\xBF") + u"よみ,なまえ,番号\nけん,健,３\n"_s.toUtf8())
            << QStringList{u"健"_s} << QStringList{u"けん"_s} << QStringList{u"３"_s}
            << QList<int>{2};
        // UTF-16 with its mark and tabs between the cells, so both the encoding and the separator
        // have to be found from the content.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("Excel's Unicode text")
            << QByteArray(utf16(u"出席番号\t氏名\tフリガナ\r\n1\t林檎\tリンゴ\r\n"_s))
            << QStringList{u"林檎"_s} << QStringList{u"リンゴ"_s} << QStringList{u"1"_s}
            << QList<int>{2};
        QTest::newRow("no headers: a name a line")
            << u"たろう\n\nはなこ\n"_s.toUtf8() << QStringList{u"たろう"_s, u"はなこ"_s}
            << QStringList{QString(), QString()} << QStringList{QString(), QString()}
            << QList<int>{1, 3};
        // No header is one of the words for a name, yet よみ and 出席番号 are recognised. The name is
        // then taken from the column that is left, and the header line does not become a pupil.
        QTest::newRow("a header without a name column")
            << u"出席番号,児童,よみ\n1,たろう,たろう\n"_s.toUtf8() << QStringList{u"たろう"_s}
            << QStringList{u"たろう"_s} << QStringList{u"1"_s} << QList<int>{2};
    }

    // Spreads the lines over four parallel lists, one for each expected column, so that a failure
    // names the part that differs.
    void rosterLines() {
        QFETCH(QByteArray, file);
        const QList<classroom::RosterLine> got = classroom::rosterLines(file);
        QStringList names, readings, numbers;
        QList<int> lines;
        for (const classroom::RosterLine& l : got) {
            names << l.name;
            readings << l.reading;
            numbers << l.number;
            lines << l.line;
        }
        QTEST(names, "names");
        QTEST(readings, "readings");
        QTEST(numbers, "numbers");
        QTEST(lines, "lines");
    }

    // Covers a full pupil, one with neither reading nor number, and one with a two-digit number.
    // Number 0 means none: it must come back as an empty text, not as "0".
    void rosterOutAndInAgain() {
        // What the view saves, the import reads back as it was.
        const QList<progress::Child> pupils{{1, u"山田花子"_s, u"やまだ　はなこ"_s, 3},
                                            {2, u"たろう"_s, QString(), 0},
                                            {3, u"Ken"_s, u"ケン"_s, 12}};
        const QList<classroom::RosterLine> lines =
            classroom::rosterLines(classroom::rosterCsv(pupils));
        QCOMPARE(lines.size(), pupils.size());
        for (qsizetype k = 0; k < pupils.size(); ++k) {
            QCOMPARE(lines[k].name, pupils[k].name);
            QCOMPARE(lines[k].reading, pupils[k].reading);
            QCOMPARE(lines[k].number,
                     pupils[k].number ? QString::number(pupils[k].number) : QString());
        }
    }

    // Takes the tables back to version 1 by dropping the two newer columns, then lets setUpClass
    // raise them again. Later tests need those columns, so this one must end at Ready.
    void olderTablesAreBroughtUp() {
        // A class set up by the version before: no readings or numbers.
        QVERIFY(server_.psqlAdmin(u"ALTER TABLE pupils DROP COLUMN reading, DROP COLUMN number;"
                                  "UPDATE kazukko_schema SET version = 1"_s));
        QSqlDatabase admin = db(u"admin"_s);
        QCOMPARE(classroom::schemaState(admin), classroom::SchemaState::Older);
        QString why;
        QVERIFY2(classroom::setUpClass(admin, &why), qPrintable(why));
        QCOMPARE(classroom::schemaState(admin), classroom::SchemaState::Ready);
        bool ok = false;
        const QList<progress::Child> pupils = classroom::roster(admin, &ok);
        QVERIFY(ok);
        // value(0) gives a default child for an empty roster, so lost pupils show up as a failed
        // comparison and not as a crash.
        QCOMPARE(pupils.value(0).name, u"たろう"_s); // the pupils are kept
        // The id is unchanged, so answers stored under it still belong to はなこ.
        QCOMPARE(pupilId(u"はなこ"_s), hanako_);
    }

    void schoolListFillsTheRoster() {
        // The school's own list: たろう and はなこ are there already and gain
        // their numbers and readings; 山田花子 is new.
        QStringEncoder windows("windows-31j");
        const QByteArray file = windows(u"出席番号,氏名,ふりがな\r\n"
                                        u"1,たろう,\r\n"
                                        u"2,はなこ,ハナコ\r\n"
                                        u"3,ゆき,ゆき\r\n"
                                        u"4,山田花子,やまだ　はなこ\r\n"
                                        u"5,山田　太郎,やまだ　たろう\r\n"
                                        u"6,川田健,kawada\r\n"
                                        u"七,林檎,りんご\r\n"_s);
        QString why;
        QSqlDatabase teacher = db(u"teacher"_s);
        const auto result = classroom::addPupils(teacher, classroom::rosterLines(file), &why);
        QVERIFY2(result, qPrintable(why));
        // Only 山田花子 is new. たろう, はなこ and ゆき are known and all three are updated, たろう by his number
        // alone since his reading is empty. The refused lines do not stop the others from being
        // stored.
        QCOMPARE(result->added, 1);
        QCOMPARE(result->alreadyThere, 3);
        QCOMPARE(result->updated, 3);
        QList<std::pair<int, progress::NameProblem>> refused;
        for (const auto& [line, problem] : result->refused)
            refused.append({line.line, problem});
        const QList<std::pair<int, progress::NameProblem>> expected{
            {6, progress::NameProblem::SpaceInside},
            {7, progress::NameProblem::ReadingNotKana},
            {8, progress::NameProblem::NumberNotDigits}};
        QCOMPARE(refused, expected);
        QVERIFY(progress::adultProblemText(progress::NameProblem::SpaceInside).contains(u"空白"_s));
        bool ok = false;
        const QList<progress::Child> pupils = classroom::roster(teacher, &ok);
        QVERIFY(ok);
        QStringList order;
        // The roster comes back in order of number. The first entry ends in a space because たろう
        // has no reading.
        for (const progress::Child& p : pupils.mid(0, 4))
            order << u"%1 %2 %3"_s.arg(p.number).arg(p.name, p.reading);
        QCOMPARE(order, (QStringList{u"1 たろう "_s, u"2 はなこ ハナコ"_s, u"3 ゆき ゆき"_s,
                                     u"4 山田花子 やまだ　はなこ"_s}));
        // Again: nothing changes, and a list without readings blanks none.
        const auto again = classroom::addPupils(teacher, classroom::rosterLines(file), &why);
        QVERIFY(again);
        QCOMPARE(again->updated, 0);
        // A plain list carries neither reading nor number. An empty cell means "not given" and
        // must leave the stored ハナコ alone.
        QVERIFY(classroom::addPupils(teacher, classroom::rosterLines("はなこ\n"), &why));
        QCOMPARE(classroom::roster(teacher, &ok).value(1).reading, u"ハナコ"_s);
    }

    void rosterFromFile() {
        QString why;
        QSqlDatabase teacher = db(u"teacher"_s);
        const QByteArray file = "名前,くみ\r\n"
                                "けんた,1\r\n"
                                "O'Brien\r\n"
                                "\r\n"
                                "x'); DROP TABLE pupils;--\r\n" +
                                QString(50, u'あ').toUtf8() +
                                "\r\n"
                                "けんた\r\n"
                                "たろう\r\n";
        const auto first = classroom::addPupils(teacher, classroom::rosterLines(file), &why);
        QVERIFY2(first, qPrintable(why));
        QCOMPARE(first->added, 1);
        QCOMPARE(first->alreadyThere, 2); // the second けんた, and たろう from before
        QList<int> lines;
        for (const auto& [line, problem] : first->refused)
            lines << line.line;
        QCOMPARE(lines, (QList<int>{3, 5, 6})); // numbered as in the file, blank lines too
        QCOMPARE(first->refused[2].second, progress::NameProblem::TooLong);
        // Again: nothing is added twice.
        const auto again = classroom::addPupils(teacher, classroom::rosterLines(file), &why);
        QVERIFY(again);
        QCOMPARE(again->added, 0);
        QString count;
        QVERIFY(server_.psqlAdmin(u"SELECT count(*) FROM pupils WHERE name = 'けんた'"_s, &count));
        QCOMPARE(count, u"1"_s);
        QVERIFY(server_.psqlAdmin(u"SELECT count(*) FROM pupils WHERE name = '名前'"_s, &count));
        QCOMPARE(count, u"0"_s); // the header is no pupil
    }

    // Two seats with separate outboxes share the login seat1 and the same pupil, five answers
    // each. This is the first test to answer for はなこ, so each seat must come to exactly ten.
    void answersGoOnceFromEverySeat() {
        const int before = onServer();
        auto a = seat(u"seat-a"_s, login(u"seat1"_s));
        auto b = seat(u"seat-b"_s, login(u"seat1"_s));
        QVERIFY(a && b);
        // QTRY keeps the event loop turning while it waits. The link works in the background, and
        // a plain comparison here would look before its news had arrived.
        QTRY_COMPARE(a->state(), LinkState::Connected);
        QTRY_COMPARE(b->state(), LinkState::Connected);
        QTRY_VERIFY(!a->children().isEmpty());
        QTRY_VERIFY(!b->children().isEmpty());
        // The same pupil at two seats at once.
        QVERIFY(a->chooseChild(hanako_));
        QVERIFY(b->chooseChild(hanako_));
        for (int k = 0; k < 5; ++k) {
            QVERIFY(a->record(someAnswer(2'000'000 + k)));
            QVERIFY(b->record(someAnswer(3'000'000 + k)));
        }
        // The server is asked first, then the seats: an answer sent by one reaches the other only
        // with its next refresh.
        QTRY_COMPARE(onServer(), before + 10);
        // Each seat sees the other's answers too.
        QTRY_COMPARE(a->answers().size(), 10);
        QTRY_COMPARE(b->answers().size(), 10);
        QCOMPARE(a->waitingCount(), 0);

        // A copy sent again is kept once.
        QSqlDatabase teacher = db(u"teacher"_s);
        bool ok = false;
        const QList<classroom::ClassAnswer> held = classroom::answersOf(teacher, hanako_, &ok);
        QVERIFY(ok);
        QString why;
        // The same ten answers go in under another seat name, "again". The call succeeds and the
        // count stays, so repeats are recognised by the answer itself and not by who sends it.
        QVERIFY2(classroom::sendAnswers(teacher, held, u"again"_s, &why), qPrintable(why));
        QCOMPARE(onServer(), before + 10);
    }

    // The roster import refuses such names, as rosterFromFile shows for O'Brien, so they are
    // inserted directly. Place 100 marks them for removal at the end.
    void namesAreShownLiterally() {
        const QStringList names{u"O'Brien"_s, uR"(a\b)"_s, u"x'); DELETE FROM answers;--"_s,
                                QString(50, u'あ')};
        for (const QString& n : names)
            QVERIFY(server_.psqlAdmin(u"INSERT INTO pupils (name, place) VALUES ($n$"_s + n +
                                      u"$n$, 100)"_s));
        auto a = seat(u"seat-literal"_s, login(u"seat1"_s));
        QVERIFY(a);
        QTRY_VERIFY(a->children().size() >= 4);
        QStringList shown;
        for (const progress::Child& c : a->children())
            shown << c.name;
        for (const QString& n : names)
            QVERIFY2(shown.contains(n), qPrintable(n));
        // Chosen and answering, under such a name.
        const qint64 id = pupilId(names[2]);
        QVERIFY(a->chooseChild(id));
        QVERIFY(a->record(someAnswer(4'000'000)));
        QTRY_COMPARE(onServer(QStringLiteral("pupil = %1").arg(id)), 1);
        QVERIFY(onServer() > 0);
        // The answers go before the pupils they belong to, and the place limits both statements to
        // this test's rows.
        QVERIFY(server_.psqlAdmin(u"DELETE FROM answers WHERE pupil IN (SELECT id FROM pupils "
                                  "WHERE place = 100); DELETE FROM pupils WHERE place = 100"_s));
    }

    // The first seat leaves a copy of the roster in its outbox file; the block closes it before
    // the same box is opened again. With the server stopped, the second seat must work from that
    // copy alone, then deliver its twenty answers once the server is back.
    void unreachableServerNeverHoldsAKey() {
        // A seat that knew the class, then the server is gone at the next start.
        {
            auto a = seat(u"seat-away"_s, login(u"seat1"_s));
            QTRY_COMPARE(a->state(), LinkState::Connected);
            QTRY_VERIFY(!a->children().isEmpty());
            QVERIFY(a->chooseChild(taro_));
        }
        const int before = onServer();
        QString why;
        QVERIFY2(server_.stop(&why), qPrintable(why));
        QElapsedTimer opened;
        opened.start();
        auto a = seat(u"seat-away"_s, login(u"seat1"_s));
        QVERIFY(a);
        // The roster is the seat's last copy; the turn is not carried over:
        // whoever sits down next says who they are.
        QCOMPARE(a->currentChild().id, 0);
        QVERIFY(a->children().size() >= 3);
        QVERIFY(a->chooseChild(taro_));
        // The slowest of the twenty calls is what counts, since an average could hide a single key
        // press that waited for the network.
        qint64 longest = 0;
        for (int k = 0; k < 20; ++k) {
            QElapsedTimer t;
            t.start();
            // k % 9 + 1 runs through 1 to 9 and begins again: k = 8 gives 3 × 9 and k = 9 gives 3
            // × 1.
            QVERIFY(a->record(someAnswer(5'000'000 + k, 3, k % 9 + 1)));
            longest = std::max(longest, t.elapsed());
        }
        QVERIFY2(longest < 16, qPrintable(QString::number(longest)));
        QTRY_COMPARE(a->state(), LinkState::Unreachable);
        // Measured from before the seat was opened, so opening, twenty answers and noticing that
        // the server is away all fit in the four seconds.
        QVERIFY(opened.elapsed() < 4000);
        QCOMPARE(a->answers().size() >= 20, true); // shown from the outbox
        QCOMPARE(a->waitingCount(), 20);
        QCOMPARE(a->stateText(), u"つながって　いません　こたえは　あとで　おくります"_s);

        QVERIFY2(server_.startAgain(&why), qPrintable(why));
        // A server that has just started may need longer than the five seconds QTRY_COMPARE waits
        // by default.
        QTRY_COMPARE_WITH_TIMEOUT(a->state(), LinkState::Connected, 10000);
        QTRY_COMPARE(onServer(), before + 20);
        QTRY_COMPARE(a->waitingCount(), 0);
        QCOMPARE(a->stateText(), u"クラスに　つながって　います"_s);
    }

    void noAnswerFromAServerThatSaysNothing() {
        // A port that takes the connection and never answers: the attempt
        // ends at the timeout, on the sender's thread, not the window's.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        QElapsedTimer t;
        t.start();
        auto a = seat(u"seat-silent"_s, login(u"seat1"_s, silent.serverPort()));
        QVERIFY(a);
        // open() must come back while the attempt is still pending. Had it waited for the
        // connection, this would take as long as the timeout.
        QVERIFY(t.elapsed() < 100);
        QTRY_VERIFY_WITH_TIMEOUT(a->state() == LinkState::Unreachable, 6000);
        // The lower bound shows that the attempt really waited for an answer: a port that refuses
        // is known at once, far below 2500 ms. The upper bound shows that the wait ends by itself.
        QVERIFY2(t.elapsed() >= 2500 && t.elapsed() < 4500,
                 qPrintable(QString::number(t.elapsed())));
        QVERIFY2(a->stateDetail().contains(u"timeout"_s), qPrintable(a->stateDetail()));
    }

    // The refresh is set to 600000 ms, ten minutes, and nothing is recorded. Neither a refresh nor
    // a failed send can then reveal the loss within the time allowed, so the seat has to notice it
    // while idle.
    void idleSeatSeesTheServerGo() {
        // No answer to send and no refresh due: the line still follows the server.
        auto a = std::make_unique<ClassStore>(login(u"seat1"_s), outbox(u"seat-idle"_s),
                                              u"seat-idle"_s, classroom::LinkTimes{3, 200, 600000});
        QVERIFY(a->open());
        QTRY_COMPARE(a->state(), LinkState::Connected);
        QString why;
        QVERIFY2(server_.stop(&why), qPrintable(why));
        QElapsedTimer t;
        t.start();
        QTRY_COMPARE_WITH_TIMEOUT(a->state(), LinkState::Unreachable, 6000);
        QVERIFY(t.elapsed() < 4500);
        QVERIFY2(server_.startAgain(&why), qPrintable(why));
        QTRY_COMPARE_WITH_TIMEOUT(a->state(), LinkState::Connected, 10000);
    }

    // One round is cut in two: answers 0 to 2 reach the server, it stops, and 3 to 8 are recorded
    // without it. Six wait in the outbox, and after the restart the total is nine, neither fewer
    // nor doubled.
    void serverStoppedInARound() {
        auto a = seat(u"seat-round"_s, login(u"seat1"_s));
        QTRY_COMPARE(a->state(), LinkState::Connected);
        QTRY_VERIFY(!a->children().isEmpty());
        QVERIFY(a->chooseChild(taro_));
        const int before = onServer();
        for (int k = 0; k < 3; ++k)
            QVERIFY(a->record(someAnswer(6'000'000 + k)));
        // Waiting here makes sure that the first three have arrived before the server is stopped;
        // otherwise the split between sent and waiting would depend on timing.
        QTRY_COMPARE(onServer(), before + 3);
        QString why;
        QVERIFY2(server_.stop(&why), qPrintable(why));
        for (int k = 3; k < 9; ++k)
            QVERIFY(a->record(someAnswer(6'000'000 + k)));
        QTRY_COMPARE(a->state(), LinkState::Unreachable);
        QCOMPARE(a->waitingCount(), 6);
        QVERIFY2(server_.startAgain(&why), qPrintable(why));
        QTRY_COMPARE_WITH_TIMEOUT(onServer(), before + 9, 10000);
        QTRY_COMPARE(a->waitingCount(), 0);
    }

    void outboxOfADeadSeatIsSentAtTheNextStart() {
        // What a seat killed with kill -9 leaves: answers in its outbox, one
        // of them already on the server (sent, not yet taken out).
        const int before = onServer();
        const ClassConfig config = login(u"seat1"_s);
        const QString path = outbox(u"seat-dead"_s);
        QList<classroom::ClassAnswer> left;
        // Each answer gets a unique id of its own, the mark by which a second copy can be told
        // from a new answer.
        for (int k = 0; k < 4; ++k)
            left.append({QUuid::createUuid().toString(QUuid::WithoutBraces), taro_,
                         someAnswer(7'000'000 + k)});
        {
            // The outbox gets the server key of the same configuration the seat starts with later.
            // The block closes the file before the seat opens it.
            classroom::Outbox box(path, config.serverKey(), u"dead"_s);
            QString why;
            QVERIFY2(box.open(&why), qPrintable(why));
            for (const auto& a : left)
                QVERIFY(box.queue(a));
        }
        QSqlDatabase teacher = db(u"teacher"_s);
        QString why;
        // Sends the first of the four while its copy stays in the outbox, as if the seat had died
        // between sending and clearing.
        QVERIFY2(classroom::sendAnswers(teacher, {left[0]}, u"seat-dead"_s, &why), qPrintable(why));
        QCOMPARE(onServer(), before + 1);

        auto a = seat(u"seat-dead"_s, config);
        // An empty outbox comes first, so the count after it is final: before + 4 and not before +
        // 5, as the first answer was already there.
        QTRY_COMPARE(a->waitingCount(), 0);
        QCOMPARE(onServer(), before + 4);
    }

    // Two ways to be turned away by a server that is running: a wrong password, and TLS demanded
    // while the server does not offer it yet. The second row only works because tlsVerifyFull,
    // which switches TLS on, is declared last.
    void refusedSeatKeepsItsAnswers_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("sslmode");
        QTest::newRow("wrong password") << u"seat2"_s << QString();
        QTest::newRow("TLS required, not offered") << u"seat1"_s << u"require"_s;
    }
    void refusedSeatKeepsItsAnswers() {
        QFETCH(QString, user);
        QFETCH(QString, sslmode);
        ClassConfig config = login(user);
        config.sslmode = sslmode;
        // The tag's first character is turned into its number, 119 for "w" and 84 for "T", so each
        // row has an outbox of its own and the second does not start with the first one's waiting
        // answer.
        const QString box = u"seat-refused-"_s + QString::number(QTest::currentDataTag()[0]);
        {
            // The roster as an earlier, welcome visit left it.
            auto welcome = seat(box, login(u"seat1"_s));
            QTRY_VERIFY(!welcome->children().isEmpty());
            QVERIFY(welcome->chooseChild(taro_));
        }
        const int before = onServer();
        auto a = seat(box, config);
        QTRY_COMPARE(a->state(), LinkState::Refused);
        QVERIFY(!a->stateDetail().isEmpty());
        QVERIFY(a->stateText().contains(u"とって　あります"_s));
        QVERIFY(a->chooseChild(taro_)); // from the last copy
        QVERIFY(a->record(someAnswer(8'000'000)));
        // At 200 ms a retry, 600 ms leaves room for several. None may drop the answer or get it
        // through.
        QTest::qWait(600); // retries come and go
        QCOMPARE(a->waitingCount(), 1);
        QCOMPARE(onServer(), before);
    }

    // Version 99 plays a class set up by a later program. The seat can log in but must not write
    // to tables it does not know, so it behaves much like a refused one. The version is put back
    // each time, because the following tests use the same tables.
    void newerTablesOnlyFillTheOutbox() {
        {
            // The roster as the seat's last visit left it.
            auto welcome = seat(u"seat-newer"_s, login(u"seat1"_s));
            QTRY_VERIFY(!welcome->children().isEmpty());
            QVERIFY(welcome->chooseChild(taro_));
        }
        QVERIFY(server_.psqlAdmin(u"UPDATE kazukko_schema SET version = 99"_s));
        const int before = onServer();
        auto a = seat(u"seat-newer"_s, login(u"seat1"_s));
        QTRY_COMPARE(a->state(), LinkState::Newer);
        QVERIFY(a->stateText().contains(u"あたらしい"_s));
        QVERIFY(a->chooseChild(taro_));
        // Answers are still kept, in the outbox only.
        QVERIFY(a->record(someAnswer(8'500'000)));
        QTest::qWait(600);
        QCOMPARE(a->waitingCount(), 1);
        QVERIFY(server_.psqlAdmin(
            u"UPDATE kazukko_schema SET version = %1"_s.arg(classroom::ClassSchemaVersion)));
        a.reset();
        QCOMPARE(onServer(), before);
        // setUpClass refuses to touch newer tables.
        QVERIFY(server_.psqlAdmin(u"UPDATE kazukko_schema SET version = 99"_s));
        QString why;
        QSqlDatabase admin = db(u"admin"_s);
        // Even the owner's setup must leave newer tables as they are and give the reason, or an
        // old program would take them back a version.
        QVERIFY(!classroom::setUpClass(admin, &why));
        QVERIFY(why.contains(u"newer"_s));
        QVERIFY(server_.psqlAdmin(
            u"UPDATE kazukko_schema SET version = %1"_s.arg(classroom::ClassSchemaVersion)));
    }

    // Each row starts the real program with a login and arguments, and expects an exit code and a
    // piece of its output. NAMES and CARD are placeholders that commandLine replaces with paths in
    // its temporary folder.
    void commandLine_data() {
        QTest::addColumn<QString>("user"); // empty: no class.ini at all
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("setup again, as the owner")
            << QString::fromLatin1(PgServer::Admin) << QStringList{u"--class-setup"_s} << 0
            << u"ready (version %1)"_s.arg(classroom::ClassSchemaVersion);
        QTest::newRow("the plan, as the teacher")
            << u"teacher1"_s << QStringList{u"--class-plan"_s, u"7,6"_s} << 0 << u"6,7"_s;
        // Full-width digits and the Japanese comma 、 must give the same plan as "7,6", sorted in
        // the reply as 6,7.
        QTest::newRow("the plan in full-width digits, as typed in Japanese")
            << u"teacher1"_s << QStringList{u"--class-plan"_s, u"７、６"_s} << 0 << u"6,7"_s;
        // The program does not have to know the role: the words expected are the server's own
        // refusal, passed on to the user.
        QTest::newRow("the plan, as a seat")
            << u"seat1"_s << QStringList{u"--class-plan"_s, u"3"_s} << 1 << u"permission denied"_s;
        QTest::newRow("a plan of no 段")
            << u"teacher1"_s << QStringList{u"--class-plan"_s, u"0,10"_s} << 1
            << u"is not a list of 段"_s;
        QTest::newRow("names with a refused line")
            << u"teacher1"_s << QStringList{u"--class-pupils"_s, u"NAMES"_s} << 1
            << u"names.csv:3: \"a;b\" is not taken"_s;
        QTest::newRow("the class as CSV, at a seat")
            << u"seat1"_s << QStringList{u"--export-csv"_s, u"-"_s} << 0 << u"はなこ"_s;
        QTest::newRow("a pupil's card")
            << u"seat1"_s << QStringList{u"--card"_s, u"CARD"_s, u"--child"_s, u"はなこ"_s} << 0
            << QString();
        QTest::newRow("a card without a name")
            << u"seat1"_s << QStringList{u"--card"_s, u"CARD"_s} << 1 << u"--child"_s;
        QTest::newRow("no class configured")
            << QString() << QStringList{u"--class-setup"_s} << 1 << u"no class is configured"_s;
    }
    void commandLine() {
        QFETCH(QString, user);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"config/kazukko"_s));
        if (!user.isEmpty()) {
            QFile ini(dir.filePath(u"config/kazukko/class.ini"_s));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            const bool admin = user == QString::fromLatin1(PgServer::Admin);
            ini.write(QStringLiteral("[Class]\nhost=%1\nport=%2\ndbname=kazukko\nuser=%3\n")
                          .arg(admin ? server_.socketDir() : u"127.0.0.1"_s)
                          .arg(server_.port())
                          .arg(user)
                          .toUtf8());
        }
        QFile names(dir.filePath(u"names.csv"_s));
        QVERIFY(names.open(QIODevice::WriteOnly));
        names.write("なまえ\nみどり\na;b\n");
        names.close();
        for (QString& a : args)
            a.replace(u"NAMES"_s, names.fileName()).replace(u"CARD"_s, dir.filePath(u"c.pdf"_s));
        QProcess p;
        // The program gets its own configuration and data folders, so neither the user's class nor
        // the user's record is touched. XDG_CONFIG_DIRS points to a folder that does not exist,
        // which keeps a class.ini installed on the machine from answering the "no class
        // configured" row.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
        env.insert(u"XDG_CONFIG_DIRS"_s, dir.filePath(u"none"_s));
        env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KAZUKKO_PROGRAM), args);
        QVERIFY(p.waitForFinished(60000));
        // Results and errors are joined, so a row need not say on which of the two the words are
        // expected.
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        // Tested before the exit code, since a failure here prints what the program said, which
        // explains a wrong code as well.
        QVERIFY2(out.contains(said), qPrintable(out));
        QCOMPARE(p.exitCode(), exitCode);
        if (QTest::currentDataTag() == "the plan, as the teacher"_ba) {
            QString plan;
            // Reads the plan back from the table, so the row does not rest on the printed reply
            // alone. The query sorts by dan itself and shows which 段 are stored, not their order.
            QVERIFY(server_.psqlAdmin(u"SELECT string_agg(dan::text, ',' ORDER BY dan) FROM plan"_s,
                                      &plan));
            QCOMPARE(plan, u"6,7"_s);
            QVERIFY(server_.psqlAdmin(u"DELETE FROM plan"_s));
        }
        if (QTest::currentDataTag() == "a pupil's card"_ba)
            QVERIFY(QFileInfo(dir.filePath(u"c.pdf"_s)).size() > 1000);
        if (QTest::currentDataTag() == "names with a refused line"_ba)
            QVERIFY(pupilId(u"みどり"_s) > 0); // the good line is kept
    }

    // Runs the whole けんてい page against the server: the other seat's stamp, the roster as a
    // chooser, the plan's order, the grown-ups' view, and one answer sent back. The steps build on
    // each other, since everything after the click is about はなこ.
    void seatPage() {
        QString why;
        QSqlDatabase teacher = db(u"teacher"_s);
        // Given as 7, 6 on purpose: the page is expected to show 6 before 7.
        QVERIFY(classroom::setPlan(teacher, {7, 6}, &why));
        // Answers from another seat earn はなこ the あがり stamp of the 2 段.
        {
            auto other = seat(u"seat-stamp"_s, login(u"seat1"_s));
            QTRY_VERIFY(!other->children().isEmpty());
            QVERIFY(other->chooseChild(hanako_));
            // Right answers to 2 × 1 up to 2 × 9 in one round and in Agari mode, which is what
            // earns the stamp looked for below.
            for (int j = 1; j <= 9; ++j)
                QVERIFY(other->record({u"stamp-round"_s,
                                       9'000'000,
                                       9'000'000 + j,
                                       {2, j},
                                       drill::Mode::Agari,
                                       true,
                                       1.0}));
            // The block ends right after this, so the answers must be out of the outbox before the
            // seat is gone.
            QTRY_COMPARE(other->waitingCount(), 0);
        }

        testing::Stand stand;
        ui::KenteiPlaces places = stand.places();
        places.record.classConfig = login(u"seat1"_s);
        places.record.classTimes = Quick;
        testing::Kentei page(stand.services(), places);
        testing::showWithRecord(page);
        QVERIFY(page.inClass());
        QTRY_COMPARE(page.statusText(), u"クラスに　つながって　います"_s);

        // The roster, in the teacher's order, and no way to add a name.
        page.showChooser();
        QTRY_VERIFY(page.chooser->childButtons.size() >= 3);
        QCOMPARE(page.chooser->childButtons[0]->text(), u"たろう"_s);
        QCOMPARE(page.chooser->childButtons[1]->text(), u"はなこ"_s);
        QVERIFY(page.chooser->addButton->isHidden());
        QVERIFY(page.chooser->askLine->isVisible());
        QTest::mouseClick(page.chooser->childButtons[1], Qt::LeftButton);
        QTRY_COMPARE(page.childName(), u"はなこ"_s);

        // The stamp earned at the other seat shows here.
        QTRY_VERIFY(page.danButtons[2]->accessibleDescription().contains(u"あがり"_s));

        // The plan's 段 first, marked めあて.
        QVERIFY(page.danButtons[6]->goal());
        QVERIFY(page.danButtons[7]->goal());
        QVERIFY(!page.danButtons[1]->goal());
        // Turns a button's place into one number that grows in reading order, row first. A button
        // 60 pixels lower gains 600, which outweighs any left edge less than 600 pixels further
        // in.
        const auto slot = [&page](int dan) {
            const QRect g = page.danButtons[std::size_t(dan)]->geometry();
            return g.top() * 10 + g.left();
        };
        // Expected order 6, 7, 1, 2: the plan's 段 in front, then the others from the lowest.
        QVERIFY(slot(6) < slot(7));
        QVERIFY(slot(7) < slot(1));
        QVERIFY(slot(1) < slot(2));
        QVERIFY(page.danButtons[6]->accessibleDescription().startsWith(u"めあて"_s));
        // An empty list clears the plan again, so it does not reach into later tests.
        QVERIFY(classroom::setPlan(teacher, {}, &why));

        // The grown-ups' view at a seat: the pupil's own progress, read-only.
        page.openGrownUps();
        ui::GrownUpsView* view = page.grownUpsView();
        QVERIFY(view);
        // A single entry, although the class has more pupils: a seat shows only the one whose turn
        // it is, and renaming and removing are hidden.
        QCOMPARE(view->childBox->count(), 1);
        QCOMPARE(view->childBox->currentText(), u"はなこ"_s);
        QVERIFY(view->renameButton->isHidden());
        QVERIFY(view->removeButton->isHidden());
        view->close();

        // An answer given here reaches the server.
        const int before = onServer(QStringLiteral("pupil = %1").arg(hanako_));
        page.startDan(6);
        QVERIFY(page.inRound());
        testing::answer(page, u"6"_s);
        QTRY_COMPARE(onServer(QStringLiteral("pupil = %1").arg(hanako_)), before + 1);
    }

    // Last: from here on the server offers TLS.
    void tlsVerifyFull_data() {
        QTest::addColumn<bool>("rightCa");
        QTest::newRow("the school's CA") << true;
        QTest::newRow("another CA") << false;
    }
    void tlsVerifyFull() {
        QFETCH(bool, rightCa);
        const QString ca = home_.filePath(u"school-ca.pem"_s);
        QString why;
        // The first row switches TLS on and leaves the CA file behind; the second finds the file
        // and uses the same server as it is.
        if (!QFile::exists(ca))
            QVERIFY2(server_.enableTls(ca, &why), qPrintable(why));
        ClassConfig config = login(u"seat1"_s);
        // verify-full also compares the host with the name in the certificate, so this test uses
        // localhost and not the address from login(). The password file has a line for that name.
        config.host = u"localhost"_s;
        config.sslmode = u"verify-full"_s;
        config.sslrootcert = ca;
        if (!rightCa) {
            // A CA of its own that never signed the server's certificate.
            const QString other = home_.filePath(u"other-ca.pem"_s);
            QProcess p;
            p.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                   u"-keyout"_s, home_.filePath(u"other.key"_s), u"-out"_s, other,
                                   u"-subj"_s, u"/CN=other"_s, u"-days"_s, u"2"_s});
            QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
            config.sslrootcert = other;
        }
        auto a = seat(u"seat-tls-"_s + (rightCa ? u"right"_s : u"wrong"_s), config);
        // The wrong CA has to end in Refused and not in Unreachable: the server does answer, but
        // its certificate cannot be verified. The detail must mention the certificate, so that a
        // wrong password would not pass for this case.
        QTRY_COMPARE(a->state(), rightCa ? LinkState::Connected : LinkState::Refused);
        if (!rightCa)
            QVERIFY2(a->stateDetail().contains(u"certificate"_s), qPrintable(a->stateDetail()));
    }
};

QTEST_MAIN(ClassroomTest)
#include "tst_classroom.moc"
