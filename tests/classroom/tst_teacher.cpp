// The teacher's view of a class of 30 with two weeks of answers, on a real
// PostgreSQL server of the test's own: what it shows, the roster and the
// plan kept through it, the class's cards, and a seat's login that can see
// and change nothing of the others.

#include "pgserver.h"

#include "../ui/kentei_stand.h"
#include "classroom/ClassConfig.h"
#include "classroom/ClassServer.h"
#include "classroom/ClassStore.h"
#include "progress/Csv.h"
#include "ui/child/ChildChooser.h"
#include "ui/child/KenteiPage.h"
#include "ui/grownups/GrownUpsView.h"
#include "ui/grownups/TeacherView.h"
#include "ui/kit/Announcer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using classroom::ClassConfig;
using classroom::ClassStore;

namespace {

constexpr int Pupils = 30;
constexpr qint64 Day = 86'400'000;
const classroom::LinkTimes Quick{3, 200, 300};

// Thirty names of two kana each, all different.
QString pupilName(int k) {
    static const QString first = u"あかさたなはまやらわ"_s;
    static const QString second = u"いきし"_s;
    return QString(first[k % 10]) + second[k / 10];
}

int danOf(int k) {
    return k % 9 + 1;
}

// Noon, local time, some days ago: each day's answers fall on that day.
qint64 noon(const testing::FakeClock& clock, int daysAgo) {
    return clock.now - daysAgo * Day;
}

QString pdfText(const QString& path, int page) {
    QProcess p;
    p.start(u"pdftotext"_s,
            {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), path, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path, QString* size = nullptr) {
    QProcess p;
    p.start(u"pdfinfo"_s, {path});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    int pages = -1;
    for (const QString& line : info.split(u'\n')) {
        if (line.startsWith(u"Pages:"_s))
            pages = line.mid(6).trimmed().toInt();
        if (size && line.startsWith(u"Page size:"_s))
            *size = line.mid(10).trimmed();
    }
    return pages;
}

} // namespace

class TeacherTest final : public QObject {
    Q_OBJECT

    PgServer server_;
    QTemporaryDir home_;
    QString passfile_;
    QList<qint64> ids_; // the pupils, in the roster's order
    testing::Stand stand_;
    testing::RecordingDialogs dialogs_;
    ui::Dialogs* previousDialogs_ = nullptr;

    ClassConfig login(const QString& user) const {
        ClassConfig c;
        c.host = u"127.0.0.1"_s;
        c.port = server_.port();
        c.dbname = server_.database();
        c.user = user;
        return c;
    }
    std::unique_ptr<ClassStore> store(const QString& user, const QString& box) {
        auto s = std::make_unique<ClassStore>(login(user), home_.filePath(box + u".sqlite"_s), box,
                                              Quick);
        return s->open() ? std::move(s) : nullptr;
    }
    ui::TeacherServices services(ClassStore* s) {
        return {s, QStringLiteral(KAZUKKO_REPORTS_PLUGIN), &stand_.clock, home_.path()};
    }
    QString admin(const QString& sql) {
        QString out;
        if (!server_.psqlAdmin(sql, &out))
            qWarning("%s", qPrintable(out));
        return out.trimmed();
    }
    static int rowOf(const QTableWidget* t, const QString& heading) {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->verticalHeaderItem(r)->text() == heading)
                return r;
        return -1;
    }

    // A round of nine right answers of one 段 and mode, or a single answer.
    static void round(QList<classroom::ClassAnswer>& out, qint64 pupil, qint64 at, int dan,
                      drill::Mode mode) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        for (int j = 1; j <= 9; ++j)
            out.append({QUuid::createUuid().toString(QUuid::WithoutBraces),
                        pupil,
                        {id, at, at + j * 2000, {dan, j}, mode, true, 1.5}});
    }
    static void wrong(QList<classroom::ClassAnswer>& out, qint64 pupil, qint64 at, drill::Fact f) {
        out.append(
            {QUuid::createUuid().toString(QUuid::WithoutBraces),
             pupil,
             {QUuid::createUuid().toString(), at, at, f, drill::Mode::Barabara, false, 2.0}});
    }

    // How many answers the fixture gives pupil k.
    static int answersOf(int k) {
        return 9 + (k < 3 ? 18 : 0) + (k < 20 ? 1 : 0) + (k < 5 ? 1 : 0);
    }
    // Waits until the teacher's copy holds every pupil's answers (it fills
    // a pupil at a time, and the view may open half-way), then draws it.
    bool loaded(ui::TeacherView& view, const ClassStore& teacher) const {
        const bool complete = QTest::qWaitFor(
            [&] {
                for (int k = 0; k < Pupils; ++k)
                    if (teacher.answerCount(ids_[k]) != answersOf(k))
                        return false;
                return true;
            },
            15000);
        view.reload();
        return complete && view.stampTable->rowCount() == Pupils;
    }

private slots:
    void initTestCase() {
        QString why;
        if (PgServer::binaries(&why).isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY2(server_.start(&why), qPrintable(why));
        QVERIFY(server_.psqlAdmin(u"CREATE DATABASE kazukko"_s, nullptr, u"postgres"_s));
        QVERIFY(server_.psqlAdmin(u"CREATE ROLE seat1 LOGIN PASSWORD 'seat-secret';"
                                  "CREATE ROLE teacher1 LOGIN PASSWORD 'teacher-secret'"_s));
        passfile_ = home_.filePath(u"pgpass"_s);
        QFile pass(passfile_);
        QVERIFY(pass.open(QIODevice::WriteOnly));
        pass.write(QStringLiteral("127.0.0.1:%1:kazukko:seat1:seat-secret\n"
                                  "127.0.0.1:%1:kazukko:teacher1:teacher-secret\n")
                       .arg(server_.port())
                       .toUtf8());
        pass.close();
        pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", QFile::encodeName(passfile_));

        ClassConfig owner;
        owner.host = server_.socketDir();
        owner.port = server_.port();
        owner.dbname = server_.database();
        owner.user = QString::fromLatin1(PgServer::Admin);
        QVERIFY2(classroom::openClassDatabase(owner, u"owner"_s, 3, &why), qPrintable(why));
        QSqlDatabase db = QSqlDatabase::database(u"owner"_s);
        QVERIFY2(classroom::setUpClass(db, &why), qPrintable(why));
        QVERIFY(
            server_.psqlAdmin(u"GRANT kazukko_seat TO seat1; GRANT kazukko_teacher TO teacher1"_s));

        // Thirty pupils; each passes one round of their 段 going up, on a
        // day of the last two weeks; the first three have all three
        // stamps of theirs (a はなまる). Today twenty got 7×8 wrong and
        // five of them 6×7 too.
        QList<classroom::RosterLine> lines;
        for (int k = 0; k < Pupils; ++k)
            lines.append({k + 1, pupilName(k), {}, {}});
        QVERIFY(classroom::addPupils(db, lines, &why));
        bool ok = false;
        for (const progress::Child& c : classroom::roster(db, &ok))
            ids_ << c.id;
        QCOMPARE(ids_.size(), Pupils);
        stand_.clock.now = QDateTime(QDate(2026, 12, 10), QTime(12, 0)).toMSecsSinceEpoch();
        QList<classroom::ClassAnswer> answers;
        for (int k = 0; k < Pupils; ++k) {
            const qint64 at = noon(stand_.clock, k % 14) - 3'600'000;
            round(answers, ids_[k], at, danOf(k), drill::Mode::Agari);
            if (k < 3) {
                round(answers, ids_[k], at + 60'000, danOf(k), drill::Mode::Sagari);
                round(answers, ids_[k], at + 120'000, danOf(k), drill::Mode::Barabara);
            }
            if (k < 20)
                wrong(answers, ids_[k], noon(stand_.clock, 0), {7, 8});
            if (k < 5)
                wrong(answers, ids_[k], noon(stand_.clock, 0) + 1000, {6, 7});
        }
        QVERIFY2(classroom::sendAnswers(db, answers, u"setup"_s, &why), qPrintable(why));
        previousDialogs_ = ui::setDialogs(&dialogs_);
    }

    void cleanupTestCase() {
        ui::setDialogs(previousDialogs_);
        classroom::closeClassDatabase(u"owner"_s);
        server_.stop();
    }

    void init() { dialogs_.shown.clear(); }

    // Who has which 段: the marks shown, the words heard.
    void stampsByPupil_data() {
        QTest::addColumn<int>("pupil");
        QTest::addColumn<int>("dan");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("heard");
        QTest::newRow("all three: はなまる") << 0 << 1 << u"◎"_s << u"1のだん　はなまる"_s;
        QTest::newRow("going up only") << 3 << 4 << u"あ"_s << u"4のだん　あがり"_s;
        QTest::newRow("another pupil's 段: none")
            << 3 << 5 << QString() << u"5のだん　はんこ　なし"_s;
        QTest::newRow("the last pupil") << 29 << 3 << u"あ"_s << u"3のだん　あがり"_s;
        QTest::newRow("a pupil seen only the fortnight before")
            << 13 << 5 << u"あ"_s << u"5のだん　あがり"_s;
    }
    void stampsByPupil() {
        QFETCH(int, pupil);
        QFETCH(int, dan);
        QFETCH(QString, shown);
        QFETCH(QString, heard);
        auto teacher = store(u"teacher1"_s, u"stamps"_s);
        QVERIFY(teacher);
        ui::TeacherView view(services(teacher.get()));
        QVERIFY(loaded(view, *teacher));
        QCOMPARE(view.stampTable->verticalHeaderItem(pupil)->text(), pupilName(pupil));
        const QTableWidgetItem* item = view.stampTable->item(pupil, dan - 1);
        QCOMPARE(item->text(), shown);
        QCOMPARE(item->data(Qt::AccessibleTextRole).toString(), pupilName(pupil) + u"　"_s + heard);
        QCOMPARE(view.stampTable->item(pupil, 9)->text(), pupil < 3 ? u"1"_s : u"0"_s);
    }

    // The facts the class finds にがて, most pupils first, against those who
    // answered them in the period; and the answers per day.
    void classNigateAndDays() {
        auto teacher = store(u"teacher1"_s, u"class"_s);
        QVERIFY(teacher);
        ui::TeacherView view(services(teacher.get()));
        QVERIFY(loaded(view, *teacher));
        QCOMPARE(view.nigateTable->rowCount(), 2);
        QCOMPARE(view.nigateTable->verticalHeaderItem(0)->text(), u"7×8＝56"_s);
        QCOMPARE(view.nigateTable->item(0, 0)->text(), u"20人"_s);
        QCOMPARE(view.nigateTable->item(0, 1)->text(), u"20人"_s);
        QCOMPARE(view.nigateTable->verticalHeaderItem(1)->text(), u"6×7＝42"_s);
        QCOMPARE(view.nigateTable->item(1, 0)->text(), u"5人"_s);
        // 6×7 answered by the five, and in 6の段 rounds by pupils 5 and 14
        // this week (23's was ten days ago).
        QCOMPARE(view.nigateTable->item(1, 1)->text(), u"7人"_s);
        QVERIFY(view.nigateTable->item(0, 0)
                    ->data(Qt::AccessibleTextRole)
                    .toString()
                    .contains(u"7かける8は56"_s));

        // Today: pupils 0, 14 and 28 passed rounds (0 three of them), and
        // twenty-five wrong answers came from twenty pupils.
        const int today = rowOf(view.dayTable, u"12月10日"_s);
        QCOMPARE(today, view.dayTable->rowCount() - 1);
        QCOMPARE(view.dayTable->item(today, 0)->text(), u"45"_s);
        QCOMPARE(view.dayTable->item(today, 1)->text(), u"25"_s);
        QCOMPARE(view.dayTable->item(today, 2)->text(), u"21人"_s);
        QVERIFY(view.dayChart);

        // Thirty days: the fortnight, every day of it; and without the week's
        // wrong answers the class's にがて are those of before.
        view.periodBox->setCurrentIndex(1);
        emit view.periodBox->activated(1);
        QCOMPARE(view.dayTable->rowCount(), 14);
        QCOMPARE(view.dayTable->verticalHeaderItem(0)->text(), u"11月27日"_s);
        QCOMPARE(view.nigateTable->rowCount(), 2);
        QCOMPARE(view.nigateTable->item(1, 1)->text(), u"8人"_s); // 23's 6の段 now counts
    }

    // By keyboard: Enter on a pupil's row opens their own view, with every
    // pupil in its list and nothing to rename or remove there.
    void pupilOpenedIntoTheirView() {
        auto teacher = store(u"teacher1"_s, u"open"_s);
        QVERIFY(teacher);
        ui::TeacherView view(services(teacher.get()));
        view.show();
        QVERIFY(loaded(view, *teacher));
        view.stampTable->setFocus();
        view.stampTable->setCurrentCell(3, 3);
        QTest::keyClick(view.stampTable, Qt::Key_Return);
        ui::GrownUpsView* pupil = view.pupilView();
        QVERIFY(pupil);
        QCOMPARE(pupil->child(), ids_[3]);
        QCOMPARE(pupil->childBox->count(), Pupils);
        QCOMPARE(pupil->childBox->currentText(), pupilName(3));
        QVERIFY(pupil->renameButton->isHidden());
        QVERIFY(pupil->removeButton->isHidden());
        // 9 answers to the 4の段, all right.
        pupil->tabs->setCurrentIndex(1);
        QCOMPARE(pupil->danTable->item(3, 0)->text(), u"9"_s);
        QCOMPARE(pupil->danTable->item(3, 1)->text(), u"100%"_s);
        // Another pupil from that list.
        pupil->showChild(ids_[0]);
        QCOMPARE(pupil->danTable->item(0, 0)->text(), u"27"_s);
    }

    // The roster through the view: each change made on the server, and the
    // view follows once the server has it.
    void rosterKeptOnTheServer() {
        auto teacher = store(u"teacher1"_s, u"roster"_s);
        QVERIFY(teacher);
        ui::TeacherView view(services(teacher.get()));
        view.show();
        QVERIFY(loaded(view, *teacher));
        QTRY_VERIFY(teacher->keepsRoster());

        // Add: one name, typed and entered, then one the rules refuse, then
        // one already there. The focus stays where the name is typed.
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.tabs->setCurrentWidget(view.pupilList->parentWidget());
        view.pupilList->setCurrentRow(1);
        view.nameEdit->setFocus();
        view.nameEdit->clear();
        QTest::keyClicks(view.nameEdit, u"  Mirai "_s);
        QTest::keyClick(view.nameEdit, Qt::Key_Return);
        QTRY_COMPARE(view.pupilList->count(), Pupils + 1);
        QTRY_VERIFY(!view.busy());
        QCOMPARE(view.pupilList->item(Pupils)->text(), u"Mirai"_s);
        QCOMPARE(QApplication::focusWidget(), view.nameEdit);
        QCOMPARE(view.nameEdit->text(), QString());
        QCOMPARE(admin(u"SELECT count(*) FROM pupils WHERE name = 'Mirai'"_s), u"1"_s);
        QCOMPARE(view.message->text(), u"「Mirai」を名簿に加えました。"_s);
        view.nameEdit->setText(u"1ねん"_s);
        QTest::mouseClick(view.addButton, Qt::LeftButton);
        QTRY_VERIFY(!view.busy());
        QCOMPARE(view.message->text(),
                 progress::adultProblemText(progress::NameProblem::NotLetters));
        view.nameEdit->setText(u"あい"_s);
        QTest::mouseClick(view.addButton, Qt::LeftButton);
        QTRY_VERIFY(!view.busy());
        QCOMPARE(view.message->text(), progress::adultProblemText(progress::NameProblem::Taken));
        QCOMPARE(admin(u"SELECT count(*) FROM pupils"_s), QString::number(Pupils + 1));

        // Import: a header, two new names, one refused, one already there.
        QTemporaryDir dir;
        QFile csv(dir.filePath(u"names.csv"_s));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("\xEF\xBB\xBF名前,くみ\r\nそら,2\r\nA;B,2\r\nあい,2\r\nうみ,2\r\n");
        csv.close();
        dialogs_.openAnswer = csv.fileName();
        QTest::mouseClick(view.importButton, Qt::LeftButton);
        QTRY_COMPARE(view.pupilList->count(), Pupils + 3);
        QTRY_VERIFY(!view.busy());
        QVERIFY2(
            view.message->text().startsWith(u"2人を名簿に加えました。1人はもう名簿にいました。"_s),
            qPrintable(view.message->text()));
        QVERIFY2(view.message->text().contains(u"3行目「A;B」："_s) &&
                     view.message->text().contains(u"（使えない字：;）"_s),
                 qPrintable(view.message->text()));
        // By ear too, the character by its name.
        QVERIFY2(view.announcer->spoken().contains(u"つかえない　もじ　セミコロン"_s),
                 qPrintable(view.announcer->spoken()));
        QCOMPARE(admin(u"SELECT string_agg(name, ',' ORDER BY place) FROM pupils "
                       "WHERE name IN ('そら', 'うみ', 'A;B')"_s),
                 u"そら,うみ"_s);

        // The roster out again, as the school's list: read back, the same names.
        dialogs_.saveAnswer = dir.filePath(u"名簿.csv"_s);
        QTest::mouseClick(view.exportButton, Qt::LeftButton);
        QVERIFY2(view.message->text().startsWith(u"名簿（%1人）を"_s.arg(Pupils + 3)),
                 qPrintable(view.message->text()));
        QFile exported(dialogs_.saveAnswer);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray listed = exported.readAll();
        QVERIFY(listed.startsWith("\xEF\xBB\xBF出席番号,氏名,ふりがな\r\n"));
        QStringList names;
        for (const classroom::RosterLine& line : classroom::rosterLines(listed))
            names << line.name;
        QStringList shown;
        for (int row = 0; row < view.pupilList->count(); ++row)
            shown << view.pupilList->item(row)->text();
        QCOMPARE(names, shown);

        // Rename the first pupil; a name taken is refused.
        view.tabs->setCurrentWidget(view.pupilList->parentWidget());
        view.pupilList->setCurrentRow(0);
        QCOMPARE(view.nameEdit->text(), pupilName(0));
        view.nameEdit->setText(u"かい"_s);
        QTest::mouseClick(view.renameButton, Qt::LeftButton);
        QTRY_VERIFY(!view.busy());
        QCOMPARE(view.message->text(), progress::adultProblemText(progress::NameProblem::Taken));
        view.nameEdit->setText(u"あおい"_s);
        QTest::mouseClick(view.renameButton, Qt::LeftButton);
        QTRY_COMPARE(view.pupilList->item(0)->text(), u"あおい"_s);
        QCOMPARE(admin(QStringLiteral("SELECT name FROM pupils WHERE id = %1").arg(ids_[0])),
                 u"あおい"_s);
        QTRY_COMPARE(view.stampTable->verticalHeaderItem(0)->text(), u"あおい"_s);

        // Remove, said no to: nothing goes.
        view.pupilList->setCurrentRow(4);
        dialogs_.confirmAnswer = false;
        QTest::mouseClick(view.removeButton, Qt::LeftButton);
        QCOMPARE(dialogs_.texts(testing::Shown::Confirm).size(), 1);
        QVERIFY(dialogs_.texts(testing::Shown::Confirm)[0].contains(u"答え11件"_s));
        QVERIFY(!view.busy());
        // Said yes to: the answers to a CSV file first, then off the server.
        dialogs_.confirmAnswer = true;
        QTest::mouseClick(view.removeButton, Qt::LeftButton);
        QTRY_COMPARE(view.pupilList->count(), Pupils + 2);
        QCOMPARE(
            admin(QStringLiteral("SELECT count(*) FROM answers WHERE pupil = %1").arg(ids_[4])),
            u"0"_s);
        QCOMPARE(admin(QStringLiteral("SELECT count(*) FROM pupils WHERE id = %1").arg(ids_[4])),
                 u"0"_s);
        const QString copy =
            home_.filePath(u"progress-removed-"_s + pupilName(4) + u"-2026-12-10.csv"_s);
        QVERIFY2(view.message->text().contains(pupilName(4)), qPrintable(view.message->text()));
        QCOMPARE(view.nameEdit->text(), QString()); // not the name of one who has gone
        QFile kept(copy);
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(copy));
        const QStringList keptLines =
            QString::fromUtf8(kept.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(keptLines.size(), 1 + 11); // the header and 9 + 2 answers
        QVERIFY(keptLines[1].startsWith(pupilName(4) + u','));
        QTRY_COMPARE(view.stampTable->rowCount(), Pupils + 2);
    }

    // A seat still holding an answer of a pupil just removed sends it with
    // the others: it is passed over, the rest kept, and the seat's outbox
    // can empty.
    void seatAnswerOfARemovedPupilIsPassedOver() {
        auto teacher = store(u"teacher1"_s, u"remover"_s);
        QVERIFY(teacher);
        const qint64 leaving = ids_[8];
        const qint64 staying = ids_[9];
        bool removed = false;
        QObject context;
        teacher->removePupil(leaving, home_.path(), QDate(2026, 12, 10), &context,
                             [&removed](const ClassStore::Reply& r) { removed = r.done; });
        QTRY_VERIFY(removed);

        QString why;
        QVERIFY2(classroom::openClassDatabase(login(u"seat1"_s), u"late-seat"_s, 3, &why),
                 qPrintable(why));
        QSqlDatabase db = QSqlDatabase::database(u"late-seat"_s);
        const int before =
            admin(QStringLiteral("SELECT count(*) FROM answers WHERE pupil = %1").arg(staying))
                .toInt();
        QList<classroom::ClassAnswer> late;
        wrong(late, leaving, noon(stand_.clock, 0), {2, 2});
        wrong(late, staying, noon(stand_.clock, 0), {3, 3});
        QVERIFY2(classroom::sendAnswers(db, late, u"late-seat"_s, &why), qPrintable(why));
        QCOMPARE(admin(QStringLiteral("SELECT count(*) FROM answers WHERE pupil = %1").arg(staying))
                     .toInt(),
                 before + 1);
        QCOMPARE(
            admin(QStringLiteral("SELECT count(*) FROM answers WHERE pupil = %1").arg(leaving)),
            u"0"_s);
        db = QSqlDatabase();
        classroom::closeClassDatabase(u"late-seat"_s);
    }

    // The plan set in the view is the one a seat shows.
    void planAsTheSeatsSeeIt() {
        auto teacher = store(u"teacher1"_s, u"plan"_s);
        auto seat = store(u"seat1"_s, u"plan-seat"_s);
        QVERIFY(teacher && seat);
        ui::TeacherView view(services(teacher.get()));
        QTRY_VERIFY(teacher->keepsRoster());
        view.planChecks[3]->setChecked(true);
        view.planChecks[8]->setChecked(true);
        QTest::mouseClick(view.planButton, Qt::LeftButton);
        QTRY_COMPARE(seat->plan(), (QList<int>{3, 8}));
        QCOMPARE(admin(u"SELECT string_agg(dan::text, ',' ORDER BY dan) FROM plan"_s), u"3,8"_s);
        QCOMPARE(view.message->text(), u"めあてを「3の段、8の段」にしました。"_s);
        QTRY_COMPARE(view.planLine->text(), u"いまのめあて：3の段、8の段"_s);

        // Cleared.
        view.planChecks[3]->setChecked(false);
        view.planChecks[8]->setChecked(false);
        QTest::mouseClick(view.planButton, Qt::LeftButton);
        QTRY_COMPARE(seat->plan(), QList<int>{});
        QCOMPARE(view.message->text(), u"めあてをなくしました。"_s);
    }

    // The class's answers for a spreadsheet: every pupil's, as the seat's
    // copy holds them, through the same save dialog as the cards.
    void classAnswersToCsv() {
        auto teacher = store(u"teacher1"_s, u"csv"_s);
        QVERIFY(teacher);
        ui::TeacherView view(services(teacher.get()));
        QTRY_VERIFY(view.stampTable->rowCount() > 0);
        QTemporaryDir dir;
        dialogs_.saveAnswer = dir.filePath(u"class.csv"_s);
        // Each pupil's answers as the seat's copy holds them when the button
        // is pressed.
        const auto written = [&] {
            QMap<QString, int> out;
            QFile file(dialogs_.saveAnswer);
            if (!file.open(QIODevice::ReadOnly))
                return out;
            const QStringList lines = QString::fromUtf8(file.readAll())
                                          .remove(u'\uFEFF')
                                          .split(u"\r\n"_s, Qt::SkipEmptyParts);
            if (lines.value(0).split(u',') != progress::csvHeader())
                out.insert(u"(no header)"_s, 1);
            for (const QString& line : lines.mid(1)) {
                const auto a = progress::csvAnswer(progress::parseCsvLine(line));
                ++out[a ? a->child : u"(unreadable line)"_s];
            }
            return out;
        };
        const auto held = [&] {
            QMap<QString, int> out;
            for (const progress::Child& p : teacher->children()) // names may repeat
                if (const int n = int(teacher->answersOf(p.id).size()))
                    out[p.name] += n;
            return out;
        };
        // The seat's copy fills from the server: pressed once it has settled.
        QMap<QString, int> settled;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                settled = held();
                QTest::qWait(700);
                return !settled.isEmpty() && settled == held();
            }(),
            15000);
        QTest::mouseClick(view.csvButton, Qt::LeftButton);
        QCOMPARE(written(), held());
        QCOMPARE(dialogs_.texts(testing::Shown::Save).value(0).section(u'/', -1),
                 u"クラスの答え.csv"_s);
        QVERIFY(written().size() > 10);
        QVERIFY(view.message->text().contains(u"class.csv"_s));
    }

    // The class's cards: one A4 page a pupil, each with its pupil's name,
    // from the view and from the command line.
    void classCards() {
        auto teacher = store(u"teacher1"_s, u"cards"_s);
        QVERIFY(teacher);
        ui::TeacherView view(services(teacher.get()));
        QTRY_VERIFY(view.stampTable->rowCount() > 0);
        const QList<progress::Child> pupils = teacher->children();
        QTemporaryDir dir;
        dialogs_.saveAnswer = dir.filePath(u"class.pdf"_s);
        QTest::mouseClick(view.cardsButton, Qt::LeftButton);
        QCOMPARE(dialogs_.texts(testing::Shown::Save).value(0).section(u'/', -1),
                 u"九九カード　クラス.pdf"_s);
        QString size;
        QCOMPARE(pdfPages(dialogs_.saveAnswer, &size), int(pupils.size()));
        QVERIFY2(size.contains(u"(A4)"_s), qPrintable(size));
        for (int page : {1, 2, int(pupils.size())})
            QVERIFY2(pdfText(dialogs_.saveAnswer, page).contains(pupils[page - 1].name),
                     qPrintable(pdfText(dialogs_.saveAnswer, page)));

        // The same from the command line, with the teacher's class.ini.
        QVERIFY(QDir(dir.path()).mkpath(u"config/kazukko"_s));
        QFile ini(dir.filePath(u"config/kazukko/class.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            QStringLiteral("[Class]\nhost=127.0.0.1\nport=%1\ndbname=kazukko\nuser=teacher1\n")
                .arg(server_.port())
                .toUtf8());
        ini.close();
        for (const auto& [args, code, said] :
             {std::tuple{QStringList{u"--class-cards"_s, dir.filePath(u"cli.pdf"_s)}, 0, QString()},
              std::tuple{QStringList{u"--class-cards"_s, dir.filePath(u"x.pdf"_s), u"--child"_s,
                                     u"そら"_s},
                         1, u"goes without --child"_s},
              std::tuple{QStringList{u"--class-cards"_s, dir.filePath(u"y.pdf"_s),
                                     u"--class-plan"_s, u"3"_s},
                         1, u"go without"_s}}) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
            env.insert(u"XDG_CONFIG_DIRS"_s, dir.filePath(u"none"_s));
            env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(KAZUKKO_PROGRAM), args);
            QVERIFY(p.waitForFinished(60000));
            const QString out =
                QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            QVERIFY2(out.contains(said), qPrintable(out));
            QCOMPARE(p.exitCode(), code);
        }
        QCOMPARE(pdfPages(dir.filePath(u"cli.pdf"_s)), int(pupils.size()));
        QVERIFY(pdfText(dir.filePath(u"cli.pdf"_s), 2).contains(pupils[1].name));
        QVERIFY(!QFileInfo::exists(dir.filePath(u"x.pdf"_s)));
    }

    // Where the login is a seat's, おうちの　かた opens that pupil alone;
    // the teacher's view, should it be opened there, changes nothing: the
    // server refuses.
    void seatLoginSeesAndChangesNothingElse() {
        QTemporaryDir data;
        ui::KenteiPlaces s = stand_.places();
        s.record.homePath = data.filePath(u"kazukko/progress.sqlite"_s);
        s.record.classConfig = login(u"seat1"_s);
        s.record.classTimes = Quick;
        testing::Kentei page(stand_.services(), s);
        testing::showWithRecord(page);
        QTRY_COMPARE(page.statusText(), u"クラスに　つながって　います"_s);
        page.showChooser();
        QTRY_VERIFY(page.chooser->childButtons.size() >= Pupils);
        QTest::mouseClick(page.chooser->childButtons[1], Qt::LeftButton);
        QTRY_COMPARE(page.childName(), pupilName(1));
        page.openGrownUps();
        QVERIFY(!page.teacherView());
        ui::GrownUpsView* own = page.grownUpsView();
        QVERIFY(own);
        QCOMPARE(own->childBox->count(), 1);
        QCOMPARE(own->childBox->currentText(), pupilName(1));
        QVERIFY(own->renameButton->isHidden());
        own->close();

        auto seat = store(u"seat1"_s, u"seat-view"_s);
        QVERIFY(seat);
        QTRY_COMPARE(seat->state(), classroom::LinkState::Connected);
        QVERIFY(!seat->keepsRoster());
        ui::TeacherView view(services(seat.get()));
        QVERIFY(view.serverLine->text().contains(u"席のもの"_s));
        const QString roster = admin(u"SELECT string_agg(name, ',' ORDER BY id) FROM pupils"_s);
        const QString plan = admin(u"SELECT count(*) FROM plan"_s);
        view.nameEdit->setText(u"よそもの"_s);
        QTest::mouseClick(view.addButton, Qt::LeftButton);
        QTRY_VERIFY(view.message->text().startsWith(u"サーバーが断りました"_s));
        QTRY_VERIFY(view.pupilList->count() > 0);
        view.pupilList->setCurrentRow(0);
        dialogs_.confirmAnswer = true;
        QTest::mouseClick(view.removeButton, Qt::LeftButton);
        QTRY_VERIFY(!view.busy());
        QVERIFY(view.message->text().startsWith(u"サーバーが断りました"_s));
        view.planChecks[1]->setChecked(true);
        QTest::mouseClick(view.planButton, Qt::LeftButton);
        QTRY_VERIFY(!view.busy());
        QVERIFY(view.message->text().startsWith(u"サーバーが断りました"_s));
        QCOMPARE(admin(u"SELECT string_agg(name, ',' ORDER BY id) FROM pupils"_s), roster);
        QCOMPARE(admin(u"SELECT count(*) FROM plan"_s), plan);
        // Nothing of the refused removal was written down either.
        QVERIFY(QDir(home_.path())
                    .entryList({u"progress-removed-"_s + view.pupilList->item(0)->text() + u"*"_s})
                    .isEmpty());

        // And a teacher's login opens the class from the same button.
        QTemporaryDir teacherData;
        s.record.homePath = teacherData.filePath(u"kazukko/progress.sqlite"_s);
        s.record.classConfig = login(u"teacher1"_s);
        testing::Kentei teacherPage(stand_.services(), s);
        testing::showWithRecord(teacherPage);
        QTRY_COMPARE(teacherPage.statusText(), u"クラスに　つながって　います"_s);
        teacherPage.openGrownUps();
        QVERIFY(teacherPage.teacherView());
        QVERIFY(!teacherPage.grownUpsView());
        teacherPage.teacherView()->close();
    }
};

QTEST_MAIN(TeacherTest)
#include "tst_teacher.moc"
