// Every text fits at every zoom: each page and state of the window, every
// result of a round, every message of the chooser, the gate, the grown-ups'
// view, the teacher's view of a class and the About box, walked at 100 to 200 %.
// And everything a grown-up acts on, and the map, lies inside the window.
#include "class_copy.h"
#include "fixture.h"
#include "kentei_stand.h"
#include "testmain.h"
#include "textfit.h"

#include "classroom/ClassStore.h"
#include "classroom/Outbox.h"
#include "facts/TextServices.h"
#include "progress/Children.h"
#include "services/ChildRecord.h"
#include "services/ProgressStore.h"
#include "ui/child/ChildChooser.h"
#include "ui/child/KenteiPage.h"
#include "ui/grownups/GrownUpsGate.h"
#include "ui/grownups/GrownUpsView.h"
#include "ui/grownups/TeacherView.h"
#include "ui/window/AboutU.h"
#include "ui/window/ZoomControl.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QUuid>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The window at a zoom on the monitor the test has (a 1920 × 1080 monitor
// or a 1366 × 768 laptop: ctest runs the walker on both), its record in
// `progress`.
zoom::Screen monitor() {
    // The available geometry leaves out task bars and docks. Both everyState_data() and the form's
    // zoom control take their screen from here, so a step offered as a row is judged by the same
    // measure as the window itself.
    return zoom::Screen{QSizeF(664, 405), QSizeF(),
                        QGuiApplication::primaryScreen()->availableGeometry().size()};
}

// Builds the form by hand, since the record's path, the plugin and the screen have to be in place
// before the window starts and shows. The folder owns the form, and a form it held before is
// destroyed by the assignment.
ui::TForm1& openAt(ProgramFolder& folder, int percent, const QString& progress) {
    folder.form = std::make_unique<ui::TForm1>(folder.executable());
    ui::TForm1& form = *folder.form;
    form.setProgressPath(progress);
    form.setReportsPluginPath(QStringLiteral(KAZUKKO_REPORTS_PLUGIN)); // the charts drawn too
    // Must come before startAt(), or the zoom would be judged against another screen than the one
    // the rows were made for.
    form.zoomControl->setScreenSource(monitor);
    form.zoomControl->startAt(percent, false);
    form.show();
    // A warning and not QVERIFY, which returns without a value and so cannot stand in a function
    // that returns a reference.
    if (!QTest::qWaitForWindowExposed(&form))
        qWarning("window not shown");
    return form;
}

// Reads the characters 0 and 2 as one-digit factors and skips the sign between them: 7 and 8 give
// 56. The text needs at least three characters.
int answerTo(const QString& question) {
    return question.at(0).digitValue() * question.at(2).digitValue();
}

// Answers the round's questions, one of them wrong when asked; Enter goes on
// without waiting for the voice.
void playRound(ui::KenteiPage& page, int wrongAt = -1) {
    // wrongAt counts from the first question met here, not from the start of the round; the
    // default -1 matches none, so each answer is right. The limit of 30 ends the loop if a round
    // should never finish.
    for (int n = 0; page.inRound() && page.input->isVisible() && n < 30; ++n) {
        const int right = answerTo(page.question->text());
        page.input->setText(QString::number(n == wrongAt ? right + 1 : right));
        QTest::keyClick(page.input, Qt::Key_Return);
        // The first Enter hands in the answer, the second goes on to the next question. After the
        // last answer the input is hidden, and a second Enter would have no question to leave.
        if (page.input->isVisible())
            QTest::keyClick(page.input, Qt::Key_Return);
    }
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    // A new folder, and with it a new form, for each data row, so that no page, zoom or child is
    // carried over.
    void init() { folder_ = std::make_unique<ProgramFolder>(); }
    void cleanup() { folder_.reset(); }
    void everyState_data();
    void everyState();
    void recordMessages_data();
    void recordMessages();
    void teacherView_data() { everyState_data(); }
    void teacherView();

private:
    QStringList look(const QString& state) const;
    std::unique_ptr<ProgramFolder> folder_;
};

// Looks at the visible top-level windows, so the gate, the grown-ups' view and the About box are
// measured along with the main form. An empty list means that everything fits; otherwise the lines
// are collected by the caller, which keeps walking.
QStringList TextFitTest::look(const QString& state) const {
    QStringList out;
    // KAZUKKO_SHOTS=folder keeps what each state looks like, for a person to see.
    const QString shots = qEnvironmentVariable("KAZUKKO_SHOTS");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        out << clippedTexts(window, state) << outOfView(window, state);
        // A slash in a state or in an object name would be taken for a folder, hence the
        // replacement in the file name.
        if (!shots.isEmpty())
            window->grab().save(QDir(shots).filePath(
                u"%1 %2 %3.png"_s
                    .arg(QString::fromLatin1(QTest::currentDataTag()), state, window->objectName())
                    .replace(u'/', u'-')));
    }
    return out;
}

void TextFitTest::everyState_data() {
    // Every step the monitor takes.
    QTest::addColumn<int>("percent");
    for (int percent : zoom::Steps)
        if (zoom::fits(percent, monitor()))
            QTest::newRow(qPrintable(u"%1 %"_s.arg(percent))) << percent;
}

// A single walk in which later states build on earlier ones: the rounds make the answers for the
// charts, the added children make the name that is refused. Findings are gathered and judged at
// the end, so one run reports them together.
void TextFitTest::everyState() {
    QFETCH(int, percent);
    QTemporaryDir data;
    ui::TForm1& form = openAt(*folder_, percent, data.filePath(u"progress.sqlite"_s));
    // Makes sure that the window really took the zoom the row is named after and did not settle on
    // another.
    QCOMPARE(form.zoomControl->percent(), percent);
    QStringList clipped;

    clipped << look(u"table page"_s);
    form.PageControl1->setCurrentIndex(1);
    form.Btn[9][9]->click();
    clipped << look(u"practice page"_s);
    form.PageControl1->setCurrentIndex(2);
    form.BtnKotae->click();
    clipped << look(u"quiz page, not solved"_s);
    // Fills the given cells as well, for instance (9, 9) with 81, so the quiz is solved whichever
    // cells were blank and whatever the first check marked.
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 9; ++r)
            form.StringGrid1->setCell(c, r, QString::number(c * r));
    form.BtnKotae->click();
    clipped << look(u"quiz page, solved"_s);

    form.PageControl1->setCurrentIndex(3);
    // The page is waited for after its tab is opened; the references below may be taken only once
    // it exists.
    QTRY_VERIFY(form.kentei);
    ui::KenteiPage& page = *form.kentei;
    ui::GrownUpsDoor& door = *form.kenteiWiring->door();
    clipped << look(u"けんてい page"_s);
    page.startDan(7);
    clipped << look(u"question"_s);
    // No product of the 7 row is 1, so this is wrong whatever the question. It is also the mistake
    // of the round, as playRound() answers the rest correctly.
    page.input->setText(u"1"_s);
    QTest::keyClick(page.input, Qt::Key_Return);
    clipped << look(u"wrong answer"_s);
    QTest::keyClick(page.input, Qt::Key_Return);
    playRound(page);
    clipped << look(u"round with a mistake"_s);
    page.leaveRound();
    page.startReview();
    playRound(page);
    clipped << look(u"review without a mistake"_s);
    page.leaveRound();
    page.startDan(9);
    // Counts on 9 × 1 as the first question.
    page.input->setText(u"9"_s);
    QTest::keyClick(page.input, Qt::Key_Return);
    clipped << look(u"right answer"_s);
    QTest::keyClick(page.input, Qt::Key_Return);
    playRound(page);
    clipped << look(u"passed round"_s);
    page.leaveRound();

    page.showChooser();
    clipped << look(u"chooser, one child"_s);
    // The messages are shown directly instead of being provoked, so that even one that is hard to
    // bring about, such as NotKept, gets measured.
    for (progress::NameProblem problem :
         {progress::NameProblem::Empty, progress::NameProblem::TooLong,
          progress::NameProblem::NotLetters, progress::NameProblem::Taken,
          progress::NameProblem::NotKept}) {
        page.chooser->showProblem(progress::problemText(problem));
        clipped << look(u"chooser says %1"_s.arg(progress::problemText(problem)));
    }
    // Wide letters and full-width characters put the most strain on the width of the chooser. たろう
    // is needed again below, where renaming to it must be refused.
    for (const QString& name : {u"ながいながいなまえです"_s.left(10), u"WWWWWWWWWW"_s, u"たろう"_s,
                                u"はなこ"_s, u"龍之介々々々々々々"_s})
        page.addChild(name);
    page.showChooser();
    clipped << look(u"chooser, five children"_s);
    page.chooser->startAdding();
    clipped << look(u"chooser, adding"_s);
    QTest::keyClick(&page, Qt::Key_Escape);

    door.openGate();
    clipped << look(u"gate"_s);
    // Goes straight in; the gate was only opened to be looked at, and its question is not
    // answered.
    door.openGrownUps();
    ui::GrownUpsView* view = door.grownUpsView();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    for (int tab = 0; tab < view->tabs->count(); ++tab) {
        view->tabs->setCurrentIndex(tab);
        clipped << look(u"grown-ups' view, %1"_s.arg(view->tabs->tabText(tab)));
    }
    // The child who played the rounds: each chart beside its table, the map.
    int played = -1;
    for (int k = 0; k < view->childBox->count(); ++k)
        if (page.record()->answerCount(view->childBox->itemData(k).toLongLong()) > 0)
            played = k;
    QVERIFY(played >= 0);
    view->childBox->setCurrentIndex(played);
    // Selecting an entry from code does not emit activated(), which Qt keeps for the user's own
    // choice, so it is sent by hand.
    emit view->childBox->activated(played);
    // Without the chart the second walk would pass while leaving the charts' texts unmeasured.
    QVERIFY(view->dayChart);
    for (int tab = 0; tab < view->tabs->count(); ++tab) {
        view->tabs->setCurrentIndex(tab);
        clipped << look(u"grown-ups' view with answers, %1"_s.arg(view->tabs->tabText(tab)));
    }
    // たろう already belongs to another child and is refused; じろう is free and goes through.
    view->nameEdit->setText(u"たろう"_s);
    view->renameButton->click();
    clipped << look(u"grown-ups' view, a name refused"_s);
    view->nameEdit->setText(u"じろう"_s);
    view->renameButton->click();
    clipped << look(u"grown-ups' view, renamed"_s);
    view->close();

    ui::TAboutBox about;
    about.show();
    clipped << look(u"About box"_s);
    about.close();

    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

// Takes 100 and 200 % without asking zoom::fits(), unlike everyState_data().
void TextFitTest::recordMessages_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("kind");
    for (int percent : {100, 200})
        for (const char* kind : {"damaged", "newer", "unwritable"})
            QTest::newRow(qPrintable(u"%1, %2 %"_s.arg(QLatin1String(kind)).arg(percent)))
                << percent << QString::fromLatin1(kind);
}

void TextFitTest::recordMessages() {
    // What the page says of a record it cannot use.
    QFETCH(int, percent);
    QFETCH(QString, kind);
    QTemporaryDir data;
    QString path = data.filePath(u"kazukko/progress.sqlite"_s);
    QDir().mkpath(data.filePath(u"kazukko"_s));
    if (kind == u"damaged"_s) {
        QVERIFY(writeFile(path, "not a database at all"));
    } else if (kind == u"newer"_s) {
        {
            // A real record is made first, so that its version number is the one thing wrong with
            // it.
            services::ProgressStore made(path);
            QCOMPARE(made.open(), services::ProgressStore::Status::Ready);
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bump"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec(u"PRAGMA user_version = 99"_s);
            db.close();
        }
        // Comes after the inner block on purpose: the connection's handle must be gone first, or
        // Qt warns that the connection is still in use.
        QSqlDatabase::removeDatabase(u"bump"_s);
    } else {
        // A plain file stands where the path needs a folder. That blocks the record even for a
        // user whom read-only permissions would not stop.
        QVERIFY(writeFile(data.filePath(u"blocked"_s), "a file"));
        path = data.filePath(u"blocked/progress.sqlite"_s);
    }
    ui::TForm1& form = openAt(*folder_, percent, path);
    form.PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(form.kentei);
    // If the page said nothing, there would be no message to measure and the test would pass for
    // the wrong reason.
    QVERIFY(!form.kentei->statusText().isEmpty());
    const QStringList clipped = look(u"けんてい page, %1 record"_s.arg(kind));
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

void TextFitTest::teacherView() {
    // A class of 30 with long names and every kind of stamp, drawn from the
    // seat's copy; the server is one that cannot be reached.
    QFETCH(int, percent);
    QTemporaryDir data;
    ui::TForm1& form = openAt(*folder_, percent, data.filePath(u"progress.sqlite"_s));
    QCOMPARE(form.zoomControl->percent(), percent);
    const QString outbox = data.filePath(u"class-outbox.sqlite"_s);
    QStringList names;
    for (int k = 0; k < 30; ++k)
        names << (k % 2 ? u"龍之介々々々々々々"_s.left(10) : u"WWWWWWWWWW"_s);
    names[1] = u"ながいながいなまえです"_s.left(10);
    testing::ClassCopy copy;
    QString why;
    // The copy has to be filled before the store opens the same file, and the store must use the
    // configuration it was filled with.
    QVERIFY2(copy.fill(outbox, names, &why), qPrintable(why));
    const classroom::ClassConfig config = copy.config;
    const qint64 now = copy.now;
    classroom::ClassStore store(config, outbox, u"textfit"_s, {1, 60'000, 60'000, 60'000});
    QVERIFY(store.open());
    testing::FakeClock clock;
    // The view counts its days from the moment the copy was made for, so the periods do not depend
    // on the day the test runs.
    clock.now = now;
    // The view is given the addresses of the store and the clock. Both are declared before it and
    // so outlive it; it is also destroyed before its parent form.
    ui::TeacherView view({&store, QStringLiteral(KAZUKKO_REPORTS_PLUGIN), &clock, data.path()},
                         &form);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QStringList clipped;
    for (int tab = 0; tab < view.tabs->count(); ++tab) {
        view.tabs->setCurrentIndex(tab);
        clipped << look(u"teacher's view, %1"_s.arg(view.tabs->tabText(tab)));
    }
    view.periodBox->setCurrentIndex(2);
    // Sent by hand for the same reason as the child's choice in everyState().
    emit view.periodBox->activated(2);
    view.tabs->setCurrentIndex(2);
    clipped << look(u"teacher's view, every day"_s);
    view.nameEdit->setText(u"1"_s);
    view.addButton->click();
    // The attempt to reach the server must be over before looking, as its message is what is to be
    // measured.
    QTRY_VERIFY(!view.busy());
    clipped << look(u"teacher's view, the server unreachable"_s);
    QVERIFY(!view.message->text().isEmpty());
    view.close();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

int runTextFitTests(int argc, char** argv) {
    TextFitTest test;
    return testing::run(test, argc, argv);
}

#include "tst_textfit.moc"
