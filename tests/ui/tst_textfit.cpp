// Every text fits at every zoom: each page and state of the window, every
// result of a round, every message of the chooser, the gate and the
// grown-ups' view, and the About box, walked at 100 to 200 %.
#include "fixture.h"
#include "testmain.h"
#include "textfit.h"

#include "facts/TextServices.h"
#include "progress/Children.h"
#include "services/ProgressStore.h"
#include "ui/AboutU.h"
#include "ui/ChildChooser.h"
#include "ui/GrownUpsGate.h"
#include "ui/GrownUpsView.h"
#include "ui/KenteiPage.h"
#include "ui/ZoomControl.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The window on a 1920 × 1080 monitor at a zoom, its record in `progress`.
ui::TForm1& openAt(ProgramFolder& folder, int percent, const QString& progress) {
    folder.form = std::make_unique<ui::TForm1>(folder.executable());
    ui::TForm1& form = *folder.form;
    form.setProgressPath(progress);
    form.zoomControl->setScreenSource([] {
        return zoom::Screen{QSizeF(664, 405), QSizeF(), QSizeF(1920, 1080)};
    });
    form.zoomControl->startAt(percent, false);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qWarning("window not shown");
    return form;
}

int answerTo(const QString& question) {
    return question.at(0).digitValue() * question.at(2).digitValue();
}

// Answers the round's questions, one of them wrong when asked; Enter goes on
// without waiting for the voice.
void playRound(ui::KenteiPage& page, int wrongAt = -1) {
    for (int n = 0; page.inRound() && page.input->isVisible() && n < 30; ++n) {
        const int right = answerTo(page.question->text());
        page.input->setText(QString::number(n == wrongAt ? right + 1 : right));
        QTest::keyClick(page.input, Qt::Key_Return);
        if (page.input->isVisible())
            QTest::keyClick(page.input, Qt::Key_Return);
    }
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void init() { folder_ = std::make_unique<ProgramFolder>(); }
    void cleanup() { folder_.reset(); }
    void everyState_data();
    void everyState();
    void recordMessages_data();
    void recordMessages();

private:
    QStringList look(const QString& state) const;
    std::unique_ptr<ProgramFolder> folder_;
};

QStringList TextFitTest::look(const QString& state) const {
    QStringList out;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            out << clippedTexts(window, state);
    return out;
}

void TextFitTest::everyState_data() {
    QTest::addColumn<int>("percent");
    for (int percent : zoom::Steps)
        QTest::newRow(qPrintable(u"%1 %"_s.arg(percent))) << percent;
}

void TextFitTest::everyState() {
    QFETCH(int, percent);
    QTemporaryDir data;
    ui::TForm1& form = openAt(*folder_, percent, data.filePath(u"progress.sqlite"_s));
    QCOMPARE(form.zoomControl->percent(), percent);
    QStringList clipped;

    clipped << look(u"table page"_s);
    form.PageControl1->setCurrentIndex(1);
    form.Btn[9][9]->click();
    clipped << look(u"practice page"_s);
    form.PageControl1->setCurrentIndex(2);
    form.BtnKotae->click();
    clipped << look(u"quiz page, not solved"_s);
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 9; ++r)
            form.StringGrid1->setCell(c, r, QString::number(c * r));
    form.BtnKotae->click();
    clipped << look(u"quiz page, solved"_s);

    form.PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(form.kentei);
    ui::KenteiPage& page = *form.kentei;
    clipped << look(u"けんてい page"_s);
    page.startDan(7);
    clipped << look(u"question"_s);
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
    page.input->setText(u"9"_s);
    QTest::keyClick(page.input, Qt::Key_Return);
    clipped << look(u"right answer"_s);
    QTest::keyClick(page.input, Qt::Key_Return);
    playRound(page);
    clipped << look(u"passed round"_s);
    page.leaveRound();

    page.showChooser();
    clipped << look(u"chooser, one child"_s);
    for (progress::NameProblem problem :
         {progress::NameProblem::Empty, progress::NameProblem::TooLong,
          progress::NameProblem::NotLetters, progress::NameProblem::Taken,
          progress::NameProblem::NotKept}) {
        page.chooser->showProblem(progress::problemText(problem));
        clipped << look(u"chooser says %1"_s.arg(progress::problemText(problem)));
    }
    for (const QString& name : {u"ながいながいなまえです"_s.left(10), u"WWWWWWWWWW"_s, u"たろう"_s,
                                u"はなこ"_s, u"龍之介々々々々々々"_s})
        page.addChild(name);
    page.showChooser();
    clipped << look(u"chooser, five children"_s);
    page.chooser->startAdding();
    clipped << look(u"chooser, adding"_s);
    QTest::keyClick(&page, Qt::Key_Escape);

    page.openGate();
    clipped << look(u"gate"_s);
    page.openGrownUps();
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    for (int tab = 0; tab < view->tabs->count(); ++tab) {
        view->tabs->setCurrentIndex(tab);
        clipped << look(u"grown-ups' view, %1"_s.arg(view->tabs->tabText(tab)));
    }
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
            services::ProgressStore made(path);
            QCOMPARE(made.open(), services::ProgressStore::Status::Ready);
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bump"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec(u"PRAGMA user_version = 99"_s);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"bump"_s);
    } else {
        QVERIFY(writeFile(data.filePath(u"blocked"_s), "a file"));
        path = data.filePath(u"blocked/progress.sqlite"_s);
    }
    ui::TForm1& form = openAt(*folder_, percent, path);
    form.PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(form.kentei);
    QVERIFY(!form.kentei->statusText().isEmpty());
    const QStringList clipped = look(u"けんてい page, %1 record"_s.arg(kind));
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

int runTextFitTests(int argc, char** argv) {
    TextFitTest test;
    return testing::run(test, argc, argv);
}

#include "tst_textfit.moc"
