// Zoom keys on every page, their bounds on a given screen, the option file,
// and what the window hands over to the start that replaces it.
#include "fixture.h"
#include "testmain.h"

#include "services/OptionFile.h"
#include "ui/Announcer.h"
#include "ui/KenteiPage.h"
#include "ui/WindowHandover.h"
#include "ui/ZoomControl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

namespace {

zoom::Screen screenOf(int width, int height) {
    return {QSizeF(664, 405), QSizeF(), QSizeF(width, height)};
}

// Where the keys go: the window, or the control that has the focus.
void press(QKeyCombination key) {
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

} // namespace

class ZoomWindowTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void keysReachEveryPage_data();
    void keysReachEveryPage();
    void storedPerUser();
    void unwritableOptionStillZooms();
    void handoverKeepsWhatTheChildDid();
    void handoverKeepsKentei();
    void restartIsQuiet();
};

void ZoomWindowTest::keys_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("asked"); // 0: nothing asked
    QTest::addColumn<int>("beeps");
    const QSize full(1920, 1080);
    const QSize small(1280, 800);
    const auto ctrl = [](Qt::Key k) { return QKeyCombination(Qt::ControlModifier, k); };
    QTest::newRow("Ctrl++") << 100 << full << ctrl(Qt::Key_Plus) << 125 << 0;
    QTest::newRow("Ctrl+= as on a US keyboard") << 150 << full << ctrl(Qt::Key_Equal) << 175 << 0;
    QTest::newRow("keypad +") << 100 << full
                              << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier,
                                                 Qt::Key_Plus)
                              << 125 << 0;
    QTest::newRow("Ctrl++ at 200") << 200 << full << ctrl(Qt::Key_Plus) << 0 << 1;
    QTest::newRow("Ctrl++ where 200 does not fit") << 175 << small << ctrl(Qt::Key_Plus) << 0 << 1;
    QTest::newRow("Ctrl+-") << 175 << full << ctrl(Qt::Key_Minus) << 150 << 0;
    QTest::newRow("Ctrl+- at 100") << 100 << full << ctrl(Qt::Key_Minus) << 0 << 1;
    QTest::newRow("Ctrl+0") << 175 << full << ctrl(Qt::Key_0) << 100 << 0;
    QTest::newRow("Ctrl+0 at 100") << 100 << full << ctrl(Qt::Key_0) << 0 << 0;
    QTest::newRow("F11 on 1920x1080") << 100 << full << QKeyCombination(Qt::Key_F11) << 200 << 0;
    QTest::newRow("F11 on 1280x800") << 100 << small << QKeyCombination(Qt::Key_F11) << 175 << 0;
    QTest::newRow("F11 already largest") << 175 << small << QKeyCombination(Qt::Key_F11) << 0 << 0;
    QTest::newRow("F11 from too large") << 200 << small << QKeyCombination(Qt::Key_F11) << 175 << 0;
}

void ZoomWindowTest::keys() {
    QFETCH(int, start);
    QFETCH(QSize, screen);
    QFETCH(QKeyCombination, key);
    QFETCH(int, asked);
    QFETCH(int, beeps);
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    form.zoomControl->setPercent(start);
    form.zoomControl->setScreenSource(
        [screen] { return screenOf(screen.width(), screen.height()); });
    QSignalSpy requests(form.zoomControl, &ui::ZoomControl::changeRequested);
    press(key);
    QCOMPARE(requests.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(requests[0][0].toInt(), asked);
        QCOMPARE(services::readZoom(folder.ini()), asked);
    } else {
        QVERIFY(!QFileInfo::exists(folder.ini()));
    }
    QCOMPARE(folder.dialogs.beeps(), beeps);
    QVERIFY(folder.dialogs.texts(Shown::Error).isEmpty());
}

void ZoomWindowTest::keysReachEveryPage_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("table page") << u"table"_s;
    QTest::newRow("practice answer box") << u"practice"_s;
    QTest::newRow("quiz grid") << u"grid"_s;
    QTest::newRow("quiz grid's editor") << u"editor"_s;
    QTest::newRow("けんてい answer box") << u"kentei"_s;
}

void ZoomWindowTest::keysReachEveryPage() {
    QFETCH(QString, where);
    ProgramFolder folder;
    QTemporaryDir data;
    folder.form = std::make_unique<ui::TForm1>(folder.executable());
    ui::TForm1& form = *folder.form;
    form.setProgressPath(data.filePath(u"progress.sqlite"_s));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.zoomControl->setScreenSource([] { return screenOf(1920, 1080); });

    QString editorText;
    if (where == u"table"_s) {
        form.PageControl1->setFocus();
    } else if (where == u"practice"_s) {
        form.PageControl1->setCurrentIndex(1);
        form.Edit1->setFocus();
    } else if (where == u"grid"_s || where == u"editor"_s) {
        form.PageControl1->setCurrentIndex(2);
        form.StringGrid1->setFocus();
        form.StringGrid1->setCurrentCell(1, 1);
        if (where == u"editor"_s) {
            QTest::keyClick(form.StringGrid1, Qt::Key_7);
            QTRY_VERIFY(form.StringGrid1->editor());
            QTRY_VERIFY(form.StringGrid1->editor()->hasFocus());
            editorText = form.StringGrid1->editor()->text();
        }
    } else {
        form.PageControl1->setCurrentIndex(3);
        QTRY_VERIFY(form.kentei);
        form.kentei->startDan(3);
        QTRY_VERIFY(form.kentei->input->hasFocus());
        form.kentei->input->insert(u"2"_s);
        editorText = form.kentei->input->text();
    }
    QSignalSpy requests(form.zoomControl, &ui::ZoomControl::changeRequested);
    // As if each request had started the program again at that zoom.
    connect(form.zoomControl, &ui::ZoomControl::changeRequested, form.zoomControl,
            &ui::ZoomControl::setPercent);
    for (const QKeyCombination key :
         {QKeyCombination(Qt::ControlModifier, Qt::Key_Plus),
          QKeyCombination(Qt::ControlModifier, Qt::Key_Minus), QKeyCombination(Qt::Key_F11)}) {
        press(key);
    }
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests[0][0].toInt(), 125);
    QCOMPARE(requests[1][0].toInt(), 100);
    QCOMPARE(requests[2][0].toInt(), 200);
    // The keys typed nothing into the box that had the focus.
    if (where == u"editor"_s)
        QCOMPARE(form.StringGrid1->cell(1, 1), editorText);
    if (where == u"kentei"_s)
        QCOMPARE(form.kentei->input->text(), editorText);
    if (where == u"practice"_s)
        QVERIFY(form.Edit1->text().isEmpty());
}

void ZoomWindowTest::storedPerUser() {
    // The user's configuration folder when the program's folder is not
    // writable; [Option] there keeps its effect line as it was.
    QTemporaryDir config;
    const QString ini = config.filePath(u"kazukko/kazukko.ini"_s);
    ProgramFolder folder;
    folder.form = std::make_unique<ui::TForm1>(u"/nonexistent-folder/kazukko"_s, config.path());
    ui::TForm1& form = *folder.form;
    QCOMPARE(form.optionPath(), ini);
    services::writeEffect(ini, true, services::MissingFolder::Make);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.zoomControl->setScreenSource([] { return screenOf(1920, 1080); });
    QSignalSpy requests(form.zoomControl, &ui::ZoomControl::changeRequested);
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_Plus));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(readAll(ini), QByteArray("[Option]\neffect=1\n[View]\nzoom=125\n"));

    // A new window reads what was kept.
    folder.form = std::make_unique<ui::TForm1>(u"/nonexistent-folder/kazukko"_s, config.path());
    QCOMPARE(folder.form->zoomControl->percent(), 125);
}

void ZoomWindowTest::unwritableOptionStillZooms() {
    ProgramFolder folder;
    QVERIFY(QDir().mkpath(folder.ini())); // a folder where the file should be
    ui::TForm1& form = folder.open();
    form.zoomControl->setScreenSource([] { return screenOf(1920, 1080); });
    QSignalSpy requests(form.zoomControl, &ui::ZoomControl::changeRequested);
    press(QKeyCombination(Qt::Key_F11));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0][0].toInt(), 200);
    const QStringList errors = folder.dialogs.texts(Shown::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].endsWith(u"kazukko.ini に書き込めません."_s), qPrintable(errors[0]));
}

void ZoomWindowTest::handoverKeepsWhatTheChildDid() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    // Sound on, though it could not be stored: the hand-over carries it.
    form.ToolBtnEffectOn->setChecked(true);
    form.ToolBtnEffectOff->setChecked(false);
    form.PageControl1->setCurrentIndex(2);
    form.StringGrid1->setCell(2, 3, u"６"_s);
    form.StringGrid1->setCell(9, 9, u"80"_s);
    QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    const QString marked = form.StringGrid1->cell(2, 3);
    QCOMPARE(marked, u" ○"_s);
    const QString result = form.LabelResult->text();
    QVERIFY(!result.isEmpty());
    form.StringGrid1->setCurrentCell(5, 4);
    form.StringGrid1->setFocus();
    form.Edit1->setText(u"３×４＝１２"_s);
    std::array<std::array<QString, 9>, 9> cells;
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 9; ++r)
            cells[c - 1][r - 1] = form.StringGrid1->cell(c, r);

    const zoom::Handover state = ui::captureState(form);
    QCOMPARE(state.page, 2);
    QCOMPARE(state.focus, u"StringGrid1"_s);
    // Through the environment and back, as a restart carries it.
    const std::optional<zoom::Handover> carried = zoom::fromJson(zoom::toJson(state));
    QVERIFY(carried);

    folder.form.reset();
    ui::TForm1& next = folder.open();
    ui::restoreState(next, *carried);
    QCOMPARE(next.PageControl1->currentIndex(), 2);
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 9; ++r)
            QCOMPARE(next.StringGrid1->cell(c, r), cells[c - 1][r - 1]);
    QCOMPARE(next.StringGrid1->cell(2, 3), marked);
    QCOMPARE(next.LabelResult->text(), result);
    QVERIFY(next.ToolBtnEffectOn->isChecked());
    QVERIFY(!next.ToolBtnEffectOff->isChecked());
    QCOMPARE(next.Edit1->text(), u"３×４＝１２"_s);
    QCOMPARE(next.StringGrid1->currentColumn(), 4);
    QCOMPARE(next.StringGrid1->currentRow(), 5);
    QTRY_VERIFY(next.StringGrid1->hasFocus());
    QVERIFY(!QFileInfo::exists(folder.ini())); // restoring writes nothing

    // A solved sheet keeps "こたえ" off.
    zoom::Handover solved = *carried;
    solved.checkEnabled = false;
    ui::restoreState(next, solved);
    QVERIFY(!next.BtnKotae->isEnabled());
}

void ZoomWindowTest::handoverKeepsKentei() {
    ProgramFolder folder;
    QTemporaryDir data;
    const auto open = [&] {
        folder.form = std::make_unique<ui::TForm1>(folder.executable());
        folder.form->setProgressPath(data.filePath(u"progress.sqlite"_s));
        folder.form->show();
        return folder.form.get();
    };
    ui::TForm1* form = open();
    form->PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(form->kentei);
    form->kentei->setMode(drill::Mode::Sagari);
    form->kentei->startDan(6);
    const zoom::Handover state = ui::captureState(*form);
    QCOMPARE(state.kenteiRoundDan, 6);
    QCOMPARE(state.kenteiRoundMode, int(drill::Mode::Sagari));

    form = open();
    ui::restoreState(*form, state);
    QCOMPARE(form->PageControl1->currentIndex(), 3);
    QVERIFY(form->kentei);
    QCOMPARE(form->kentei->mode(), drill::Mode::Sagari);
    // The round starts again, from its first question: 6 × 9 going down.
    QVERIFY(form->kentei->inRound());
    QCOMPARE(form->kentei->roundDan(), 6);
    QCOMPARE(form->kentei->question->text(), u"６×９＝"_s);
}

void ZoomWindowTest::restartIsQuiet() {
    ProgramFolder folder;
    QVERIFY(writeFile(folder.ini(), "[Option]\neffect=1\n"));
    folder.form = std::make_unique<ui::TForm1>(folder.executable());
    folder.form->setOpeningSound(false);
    folder.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(folder.form.get()));
    QVERIFY(folder.form->ToolBtnEffectOn->isChecked());
    QCOMPARE(folder.form->player().openFile(), QString());

    // The window's description names the keys, in words.
    const QString description = folder.form->accessibleDescription();
    for (const QString& word : {u"コントロール　プラス"_s, u"コントロール　マイナス"_s,
                                u"コントロール　ゼロ"_s, u"エフ　じゅういち"_s})
        QVERIFY2(description.contains(word), qPrintable(description));
}

int runZoomTests(int argc, char** argv) {
    ZoomWindowTest test;
    return testing::run(test, argc, argv);
}

#include "tst_zoom.moc"
