// Zoom in place: the keys on every page and their bounds on a given
// monitor, the option file, the window that stays the same window with
// everything in it, and a window resized or maximised by hand.
#include "fixture.h"
#include "testmain.h"

#include "facts/TextServices.h"
#include "services/OptionFile.h"
#include "ui/child/DanListener.h"
#include "ui/child/KenteiPage.h"
#include "ui/grownups/GrownUpsDoor.h"
#include "ui/grownups/GrownUpsGate.h"
#include "ui/grownups/GrownUpsView.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/Scaling.h"
#include "ui/window/AboutU.h"
#include "ui/window/KenteiWiring.h"
#include "ui/window/ZoomControl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the real monitor, so that which steps fit is the same on whatever machine runs the
// tests. The first size is the client area at 100 %, the last the room on the monitor: 200 % needs
// 1328 × 810, which fits 1920 × 1080 but not 1280 × 800.
zoom::Screen screenOf(int width, int height) {
    return {QSizeF(664, 405), QSizeF(), QSizeF(width, height)};
}

// Where the keys go: the window, or the control that has the focus.
void press(QKeyCombination key) {
    // The focus widget comes first because a real key press lands there: a line edit or an open
    // cell editor sees the key before the window does. Without one the active window gets it, so a
    // window has to be active by now.
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

QKeyCombination ctrl(Qt::Key key) {
    return QKeyCombination(Qt::ControlModifier, key);
}

// Counts the times a window is hidden or its native window made anew.
class WindowWatch final : public QObject {
public:
    // winId() makes the native window if there is none yet, and its value is the one compared
    // later, so a watch is set up after the window is shown. The window is borrowed, not owned,
    // and has to outlive the calls to same().
    explicit WindowWatch(QWidget* window)
        : window_(window)
        , id_(window->winId()) {
        window->installEventFilter(this);
    }
    // hides_ remembers a hide even if the window has been shown again since, and comparing the id
    // catches a native window replaced by another.
    bool same() const { return hides_ == 0 && window_->isVisible() && window_->winId() == id_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::WinIdChange)
            ++hides_;
        return false;
    }

private:
    QWidget* window_;
    WId id_;
    int hides_ = 0;
};

// The main window of a program folder, on a monitor of the given size, at a
// zoom kept from the last run.
ui::TForm1& openAt(ProgramFolder& folder, int percent, QSize monitor = {1920, 1080},
                   const QString& progress = {}) {
    // 100 % writes nothing, so those tests start without a kept zoom. Other values must be on disk
    // before readZoom reads them further down.
    if (percent != 100)
        writeFile(folder.ini(), "[View]\nzoom=" + QByteArray::number(percent) + "\n");
    // The folder owns the window; the reference returned lasts until folder.form is replaced or
    // the folder goes.
    folder.form = std::make_unique<ui::TForm1>(folder.executable());
    ui::TForm1& form = *folder.form;
    if (!progress.isEmpty())
        form.setProgressPath(progress);
    // Set before startAt, which fits the kept zoom to the monitor it is told of: 200 kept, on 1280
    // × 800, opens at 175. The lambda copies the size because it is called after this function has
    // returned.
    form.zoomControl->setScreenSource(
        [monitor] { return screenOf(monitor.width(), monitor.height()); });
    form.zoomControl->startAt(services::readZoom(folder.ini()), false);
    form.show();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("window not active");
    return form;
}

} // namespace

// Every test slot builds its own ProgramFolder and window, so no option file, zoom or dialog
// record carries over to the next test. A slot ending in _data fills the rows for the slot it is
// named after, which QTest runs once for each row.
class ZoomWindowTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void drawnAtTheZoom();
    void keysReachEveryPage_data();
    void keysReachEveryPage();
    void storedPerUser();
    void unwritableOptionStillZooms();
    void nothingIsLostOrRestarted();
    void kenteiRoundGoesOn();
    void otherWindowsFollow();
    void resizedAndMaximised();
    void startsMaximised();
    void keptZoomThatDoesNotFit();
    void zoomIsHeard_data();
    void zoomIsHeard();
};

// start is the zoom before the key, asked the one it must lead to. A beep marks a step that is
// refused, Ctrl++ at the top or Ctrl+- at 100; Ctrl+0 and F11 stay silent when they have nothing
// to change.
void ZoomWindowTest::keys_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("asked"); // 0: nothing changes
    QTest::addColumn<int>("beeps");
    const QSize full(1920, 1080);
    const QSize small(1280, 800);
    QTest::newRow("Ctrl++") << 100 << full << ctrl(Qt::Key_Plus) << 125 << 0;
    QTest::newRow("Ctrl+= as on a US keyboard") << 150 << full << ctrl(Qt::Key_Equal) << 175 << 0;
    QTest::newRow("Ctrl+; as on a Japanese keyboard")
        << 100 << full << ctrl(Qt::Key_Semicolon) << 125 << 0;
    // The keypad's plus arrives with KeypadModifier as well as Control, so a comparison with
    // exactly Ctrl++ would miss it.
    QTest::newRow("keypad +") << 100 << full
                              << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier,
                                                 Qt::Key_Plus)
                              << 125 << 0;
    QTest::newRow("Ctrl++ at 200") << 200 << full << ctrl(Qt::Key_Plus) << 0 << 1;
    QTest::newRow("Ctrl++ where 200 does not fit") << 175 << small << ctrl(Qt::Key_Plus) << 0 << 1;
    // 137 is no step but a size that dragging an edge can leave. The key goes to the next step
    // above, 150, and not to 137 + 25; Ctrl+- likewise goes to 125 rather than 112.
    QTest::newRow("Ctrl++ from a size between steps")
        << 137 << full << ctrl(Qt::Key_Plus) << 150 << 0;
    QTest::newRow("Ctrl+-") << 175 << full << ctrl(Qt::Key_Minus) << 150 << 0;
    QTest::newRow("Ctrl+- from a size between steps")
        << 137 << full << ctrl(Qt::Key_Minus) << 125 << 0;
    QTest::newRow("Ctrl+- at 100") << 100 << full << ctrl(Qt::Key_Minus) << 0 << 1;
    QTest::newRow("Ctrl+0") << 175 << full << ctrl(Qt::Key_0) << 100 << 0;
    QTest::newRow("Ctrl+0 at 100") << 100 << full << ctrl(Qt::Key_0) << 0 << 0;
    QTest::newRow("F11 on 1920x1080") << 100 << full << QKeyCombination(Qt::Key_F11) << 200 << 0;
    QTest::newRow("F11 on 1280x800") << 100 << small << QKeyCombination(Qt::Key_F11) << 175 << 0;
    QTest::newRow("F11 already largest") << 175 << small << QKeyCombination(Qt::Key_F11) << 0 << 0;
}

void ZoomWindowTest::keys() {
    QFETCH(int, start);
    QFETCH(QSize, screen);
    QFETCH(QKeyCombination, key);
    QFETCH(int, asked);
    QFETCH(int, beeps);
    ProgramFolder folder;
    ui::TForm1& form = openAt(folder, start, screen);
    QCOMPARE(form.zoomControl->percent(), start);
    const QByteArray before = readAll(folder.ini());
    const WindowWatch watch(&form);
    QSignalSpy zoomed(form.zoomControl, &ui::ZoomControl::zoomed);
    press(key);
    QCOMPARE(zoomed.size(), asked ? 1 : 0);
    const int now = asked ? asked : start;
    QCOMPARE(form.zoomControl->percent(), now);
    // Each side is rounded by itself to whole pixels: 125 % gives 830 × 506.25, so 830 × 506, and
    // 150 % gives 996 × 607.5, so 996 × 608.
    QCOMPARE(form.size(), QSize(std::lround(664 * now / 100.0), std::lround(405 * now / 100.0)));
    if (asked)
        QCOMPARE(services::readZoom(folder.ini()), asked);
    else
        QCOMPARE(readAll(folder.ini()), before);
    QCOMPARE(folder.dialogs.beeps(), beeps);
    QVERIFY(folder.dialogs.texts(Shown::Error).isEmpty());
    QVERIFY(watch.same());
}

void ZoomWindowTest::drawnAtTheZoom() {
    // Every control where and as large as it is at 100 %, times the zoom;
    // images drawn anew at the size shown.
    ProgramFolder folder;
    ui::TForm1& form = openAt(folder, 100);
    // Measured at 100 % and compared with later, so the test holds whatever the layout's own
    // numbers are. At 200 % whole pixels double exactly, and no rounding can blur the comparison.
    const QRect label = form.Lbl[7][8]->geometry();
    const QRect grid = form.StringGrid1->geometry();
    const int labelFont = form.Lbl[7][8]->font().pixelSize();
    const QSize icon = form.ToolBtnExit->iconSize();
    form.PageControl1->setCurrentIndex(2); // the grid is laid out when shown
    press(QKeyCombination(Qt::Key_F11));
    QCOMPARE(form.zoomControl->percent(), 200);
    QCOMPARE(form.Lbl[7][8]->geometry(), QRect(label.topLeft() * 2, label.size() * 2));
    QCOMPARE(form.StringGrid1->geometry(), QRect(grid.topLeft() * 2, grid.size() * 2));
    QCOMPARE(form.Lbl[7][8]->font().pixelSize(), labelFont * 2);
    QCOMPARE(form.ToolBtnExit->iconSize(), icon * 2);
    QCOMPARE(form.ToolBtnExit->icon().availableSizes().value(0), icon * 2); // no bitmap stretched
    // The quiz grid's ten columns fill it exactly.
    int width = 0;
    // Widths rounded one by one need not add up to the whole, so the sum is checked: a few pixels
    // short would leave a gap at the right edge.
    for (int c = 0; c < 10; ++c)
        width += form.StringGrid1->columnWidth(c);
    QCOMPARE(width, form.StringGrid1->contentsRect().width());
    press(ctrl(Qt::Key_0));
    // The numbers must be the first ones exactly. Sizes worked out from the previous zoom instead
    // of the 100 % layout could drift a little with each change.
    QCOMPARE(form.Lbl[7][8]->geometry(), label);
    QCOMPARE(form.Lbl[7][8]->font().pixelSize(), labelFont);
    QCOMPARE(form.ToolBtnExit->iconSize(), icon);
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
    ui::TForm1& form = openAt(folder, 100, {1920, 1080}, data.filePath(u"progress.sqlite"_s));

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
            // Typing a digit opens the cell's editor, and the focus may reach it a little later,
            // so both are waited for. What the editor holds by then is what must survive the zoom.
            QTest::keyClick(form.StringGrid1, Qt::Key_7);
            QTRY_VERIFY(form.StringGrid1->editor());
            QTRY_VERIFY(form.StringGrid1->editor()->hasFocus());
            editorText = form.StringGrid1->editor()->text();
        }
    } else {
        form.PageControl1->setCurrentIndex(3);
        // form.kentei may still be null right after its page is chosen, so it is waited for before
        // anything is called on it.
        QTRY_VERIFY(form.kentei);
        form.kentei->startDan(3);
        QTRY_VERIFY(form.kentei->input->hasFocus());
        form.kentei->input->insert(u"2"_s);
        editorText = form.kentei->input->text();
    }
    QWidget* focus = QApplication::focusWidget();
    QSignalSpy zoomed(form.zoomControl, &ui::ZoomControl::zoomed);
    for (const QKeyCombination key :
         {ctrl(Qt::Key_Plus), ctrl(Qt::Key_Minus), QKeyCombination(Qt::Key_F11)})
        press(key);
    QCOMPARE(zoomed.size(), 3);
    // 100 goes up to 125, back down to 100, and then F11 jumps to 200, the largest step on 1920 ×
    // 1080. The percent is the signal's first argument.
    QCOMPARE(zoomed[0][0].toInt(), 125);
    QCOMPARE(zoomed[1][0].toInt(), 100);
    QCOMPARE(zoomed[2][0].toInt(), 200);
    // The keys typed nothing, and the focus stayed where it was.
    QCOMPARE(QApplication::focusWidget(), focus);
    if (where == u"editor"_s) {
        // The same editor must still be open, and the cell must read as the editor did before the
        // keys. The size compared below is one pixel less each way than the item's rectangle at
        // the new zoom.
        QCOMPARE(form.StringGrid1->editor(), focus);
        QCOMPARE(form.StringGrid1->cell(1, 1), editorText);
        // The open editor covers its cell at the new size.
        QCOMPARE(form.StringGrid1->editor()->geometry().size(),
                 form.StringGrid1->visualItemRect(form.StringGrid1->item(1, 1))
                     .adjusted(0, 0, -1, -1)
                     .size());
    }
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
    // Written first so that the zoom meets a file with another section in it. Make has the kazukko
    // folder created, as the temporary folder starts out empty.
    services::writeEffect(ini, true, services::MissingFolder::Make);
    form.zoomControl->setScreenSource([] { return screenOf(1920, 1080); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    press(ctrl(Qt::Key_Plus));
    QCOMPARE(readAll(ini), QByteArray("[Option]\neffect=1\n[View]\nzoom=125\n"));

    // A new window opens at what was kept.
    folder.form = std::make_unique<ui::TForm1>(u"/nonexistent-folder/kazukko"_s, config.path());
    // The assignment has destroyed the window that form refers to, so from here on the new one is
    // reached through folder.form. It too needs its monitor before startAt.
    folder.form->zoomControl->setScreenSource([] { return screenOf(1920, 1080); });
    folder.form->zoomControl->startAt(services::readZoom(ini), false);
    folder.form->show();
    QTRY_COMPARE(folder.form->zoomControl->percent(), 125);
    QCOMPARE(folder.form->size(), QSize(830, 506));
}

void ZoomWindowTest::unwritableOptionStillZooms() {
    ProgramFolder folder;
    // A folder cannot be opened as a file for writing, whatever rights the user has, so the
    // failure does not depend on permissions. The 100 passed to openAt keeps the fixture from
    // trying to write there as well.
    QVERIFY(QDir().mkpath(folder.ini())); // a folder where the file should be
    ui::TForm1& form = openAt(folder, 100);
    press(QKeyCombination(Qt::Key_F11));
    QCOMPARE(form.zoomControl->percent(), 200);
    const QStringList errors = folder.dialogs.texts(Shown::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].endsWith(u"kazukko.ini に書き込めません."_s), qPrintable(errors[0]));
    // Told once, not again at every step.
    press(ctrl(Qt::Key_Minus));
    QCOMPARE(form.zoomControl->percent(), 175);
    QCOMPARE(folder.dialogs.texts(Shown::Error).size(), 2);
}

void ZoomWindowTest::nothingIsLostOrRestarted() {
    ProgramFolder folder;
    QTemporaryDir data;
    ui::TForm1& form = openAt(folder, 100, {1920, 1080}, data.filePath(u"progress.sqlite"_s));
    form.ToolBtnEffectOn->click();
    form.PageControl1->setCurrentIndex(2);
    form.StringGrid1->setCell(2, 3, u"６"_s);
    form.StringGrid1->setCell(9, 9, u"80"_s);
    QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    const QString result = form.LabelResult->text();
    form.StringGrid1->setCurrentCell(5, 4);
    form.StringGrid1->setFocus();
    form.Edit1->setText(u"３×４＝１２"_s);
    std::array<std::array<QString, 9>, 9> cells;
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 9; ++r)
            cells[c - 1][r - 1] = form.StringGrid1->cell(c, r);
    // The listening highlight of a 段 that is speaking.
    form.PageControl1->setCurrentIndex(0);
    // The voice goes on while page 2 is shown, and each key below must leave it running. The
    // messages are recorded after this start, so only a sound or box brought on by the zoom makes
    // a difference at the end.
    form.danListener->start(4);
    QVERIFY(form.danListener->listening());
    form.PageControl1->setCurrentIndex(2);
    form.StringGrid1->setFocus();
    const QStringList played = folder.dialogs.texts(Shown::Message);
    const WindowWatch watch(&form);

    // Passes through 125, 150 and 200 and back to 100, with everything checked after each key, so
    // that a loss at one step cannot be hidden by a later one.
    for (const QKeyCombination key :
         {ctrl(Qt::Key_Plus), ctrl(Qt::Key_Plus), QKeyCombination(Qt::Key_F11), ctrl(Qt::Key_0)}) {
        press(key);
        QCOMPARE(form.PageControl1->currentIndex(), 2);
        for (int c = 1; c <= 9; ++c)
            for (int r = 1; r <= 9; ++r)
                QCOMPARE(form.StringGrid1->cell(c, r), cells[c - 1][r - 1]);
        QCOMPARE(form.LabelResult->text(), result);
        QVERIFY(form.ToolBtnEffectOn->isChecked());
        QCOMPARE(form.Edit1->text(), u"３×４＝１２"_s);
        // setCurrentCell(5, 4) above took the row first, so column 4 and row 5 are what must
        // remain.
        QCOMPARE(form.StringGrid1->currentColumn(), 4);
        QCOMPARE(form.StringGrid1->currentRow(), 5);
        QVERIFY(form.StringGrid1->hasFocus());
        QVERIFY2(form.danListener->listening(), qPrintable(QKeySequence(key).toString()));
    }
    QVERIFY(watch.same());
    // No opening chorus again, no box: nothing started over.
    QCOMPARE(folder.dialogs.texts(Shown::Message), played);
}

void ZoomWindowTest::kenteiRoundGoesOn() {
    // At its third question the round goes on from there: the same round,
    // its clock and its answers untouched.
    ProgramFolder folder;
    QTemporaryDir data;
    ui::TForm1& form = openAt(folder, 100, {1920, 1080}, data.filePath(u"progress.sqlite"_s));
    form.PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(form.kentei);
    form.kentei->startDan(6);
    // The first Return gives the answer, the second moves on to the next question. The right
    // answers 6 and 12 bring the round to 6×3 with two answers recorded.
    for (int n = 1; n <= 2; ++n) {
        const QString q = form.kentei->question->text(); // "６×n＝"
        QCOMPARE(q, facts::toFullWidth(u"6×%1="_s.arg(n)));
        form.kentei->input->insert(QString::number(6 * n));
        QTest::keyClick(form.kentei->input, Qt::Key_Return);
        QTest::keyClick(form.kentei->input, Qt::Key_Return); // on without waiting for the voice
    }
    QCOMPARE(form.kentei->question->text(), u"６×３＝"_s);
    const QList<drill::RecordedAnswer> before = form.kentei->answers();
    QCOMPARE(before.size(), 2);
    press(ctrl(Qt::Key_Plus));
    press(ctrl(Qt::Key_Plus));
    QVERIFY(form.kentei->inRound());
    QCOMPARE(form.kentei->question->text(), u"６×３＝"_s);
    QVERIFY(form.kentei->input->hasFocus());
    form.kentei->input->insert(u"18"_s);
    QTest::keyClick(form.kentei->input, Qt::Key_Return);
    const QList<drill::RecordedAnswer> after = form.kentei->answers();
    QCOMPARE(after.size(), 3);
    // A round started over by the zoom would have a number or a starting time of its own, so the
    // third answer is compared with the first.
    QCOMPARE(after[2].round, before[0].round);
    QCOMPARE(after[2].roundStarted, before[0].roundStarted);
    QVERIFY(after[2].right);
}

void ZoomWindowTest::otherWindowsFollow() {
    // The grown-ups' view and the About box stay open and take the zoom.
    ProgramFolder folder;
    QTemporaryDir data;
    folder.useRandom({2, 5});
    ui::TForm1& form = openAt(folder, 100, {1920, 1080}, data.filePath(u"progress.sqlite"_s));
    form.setReportsPluginPath(QStringLiteral(KAZUKKO_REPORTS_PLUGIN)); // charts redrawn too
    ui::TAboutBox about;
    about.show();
    const QSize aboutSize = about.size();
    form.PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(form.kentei);
    form.kentei->startDan(1); // answers, so that there are charts
    for (int j = 1; j <= 9; ++j) {
        form.kentei->input->insert(QString::number(j));
        QTest::keyClick(form.kentei->input, Qt::Key_Return);
        QTest::keyClick(form.kentei->input, Qt::Key_Return);
    }
    form.kentei->leaveRound();
    form.kenteiWiring->door()->openGate();
    const QString question = form.kenteiWiring->door()->gate->question->text();
    QVERIFY(!question.isEmpty());
    form.kenteiWiring->door()->openGrownUps();
    // A QPointer turns null when the view is deleted, so if zooming closed and rebuilt the view,
    // the checks below would fail plainly instead of touching freed memory.
    QPointer<ui::GrownUpsView> view = form.kenteiWiring->door()->grownUpsView();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QVERIFY(view->dayChart);
    const int viewFont = view->font().pixelSize();
    const WindowWatch watchView(view);
    // The view was opened last and may hold the focus. The main window is made active again, or
    // press() could send the keys to the view.
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
    press(ctrl(Qt::Key_Plus));
    press(ctrl(Qt::Key_Plus));
    QCOMPARE(form.zoomControl->percent(), 150);
    QVERIFY(view);
    QVERIFY(watchView.same());
    QCOMPARE(view->font().pixelSize(), std::lround(viewFont * 1.5));
    QCOMPARE(about.size(), aboutSize * 1.5);
    QVERIFY(about.isVisible());
    QVERIFY(form.kenteiWiring->door()->grownUpsView() == view); // no gate to answer again
    QTRY_VERIFY(view->dayChart && view->dayChart->font().pixelSize() > 0);
    // At 200 % it still fits a 1366 × 768 laptop: what does not fit scrolls.
    press(QKeyCombination(Qt::Key_F11));
    QCOMPARE(form.zoomControl->percent(), 200);
    QVERIFY(view);
    // A window goes no smaller than the larger of its hint and its set minimum, so the two are
    // combined. 740 leaves 28 of the laptop's 768 pixels for what lies around the window.
    const QSize least = view->minimumSizeHint().expandedTo(view->minimumSize());
    QVERIFY2(least.width() <= 1366 && least.height() <= 740,
             qPrintable(u"%1x%2"_s.arg(least.width()).arg(least.height())));
}

void ZoomWindowTest::resizedAndMaximised() {
    ProgramFolder folder;
    ui::TForm1& form = openAt(folder, 100, {1366, 768});
    // Dragged larger by an edge: the content as large as fits, centred.
    form.resize(1366, 738);
    // 738 / 405 = 1.822 is less than 1366 / 664 = 2.057, so the height decides, and the zoom is
    // cut to a whole percent, 182.
    QCOMPARE(form.zoomControl->percent(), 182);
    const QPoint offset = form.zoomControl->offset();
    // The content is 664 × 1.82 = 1208 pixels wide, which leaves 158, so 79 on each side. Its
    // height of 737 leaves one pixel, and half of that counts as 0.
    QCOMPARE(offset, QPoint(79, 0));
    QCOMPARE(form.ToolBar1->geometry().topLeft(), offset);
    QCOMPARE(form.PageControl1->width(), std::lround(664 * 1.82));
    QTRY_COMPARE(services::readZoom(folder.ini()), 182); // kept once it settles
    // The steps go on from there.
    press(ctrl(Qt::Key_Minus));
    // 175 is the next step below 182. A step also gives the window exactly the size of its
    // content, so nothing is left over and the offset returns to 0.
    QCOMPARE(form.zoomControl->percent(), 175);
    QCOMPARE(form.zoomControl->offset(), QPoint());
    QCOMPARE(form.size(), QSize(1162, 709));
    QCOMPARE(services::readZoom(folder.ini()), 175);

    form.showMaximized();
    QTRY_VERIFY(form.isMaximized());
    QTRY_VERIFY(services::readMaximized(folder.ini()));
    QCOMPARE(services::readZoom(folder.ini()), 175); // the size it returns to
    // Ctrl+0 has to end the maximised state before the window can take its 100 % size, and that
    // may happen a little later, hence the wait. Both the zoom and the flag in the file must
    // follow.
    press(ctrl(Qt::Key_0));
    QTRY_VERIFY(!form.isMaximized());
    QCOMPARE(form.zoomControl->percent(), 100);
    QCOMPARE(form.size(), QSize(664, 405));
    QCOMPARE(services::readZoom(folder.ini()), 100);
    QVERIFY(!services::readMaximized(folder.ini()));
}

void ZoomWindowTest::startsMaximised() {
    ProgramFolder folder;
    // What the option file keeps is what the window is given to open with.
    QVERIFY(writeFile(folder.ini(), "[View]\nzoom=125\nmaximized=1\n"));
    folder.form = std::make_unique<ui::TForm1>(folder.executable());
    // Checked before show(): the constructor has already taken the flag from the file, so the
    // window need not appear at its normal size first.
    QVERIFY(folder.form->windowState() & Qt::WindowMaximized);
    folder.form->zoomControl->setScreenSource([] { return screenOf(1920, 1080); });
    // 150 differs from the 125 in the file, so the 996 × 608 after showNormal() proves that the
    // window returns to the size given here.
    folder.form->zoomControl->startAt(150, true);
    folder.form->show();
    QTRY_VERIFY(folder.form->isMaximized());
    // Its own size when it is not maximised any more.
    folder.form->showNormal();
    QTRY_VERIFY(!folder.form->isMaximized());
    QTRY_COMPARE(folder.form->size(), QSize(996, 608));
    QCOMPARE(folder.form->zoomControl->percent(), 150);
}

void ZoomWindowTest::keptZoomThatDoesNotFit() {
    // A zoom kept on a larger monitor opens at the largest step that fits,
    // and the file keeps what it had.
    ProgramFolder folder;
    ui::TForm1& form = openAt(folder, 200, {1280, 800});
    QCOMPARE(form.zoomControl->percent(), 175);
    QCOMPARE(services::readZoom(folder.ini()), 200);
}

void ZoomWindowTest::zoomIsHeard_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("heard");
    // The two refusals further down are the cases that only beep in keys(); here each has its own
    // words, so the child hears which way is closed.
    QTest::newRow("a step") << 100 << ctrl(Qt::Key_Plus) << u"おおきさ　125パーセント"_s;
    QTest::newRow("back to 100") << 150 << ctrl(Qt::Key_0) << u"おおきさ　100パーセント"_s;
    QTest::newRow("no larger") << 200 << ctrl(Qt::Key_Plus) << u"これより　おおきく　できません"_s;
    QTest::newRow("no smaller") << 100 << ctrl(Qt::Key_Minus)
                                << u"これより　ちいさく　できません"_s;
}

void ZoomWindowTest::zoomIsHeard() {
    QFETCH(int, start);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, heard);
    ProgramFolder folder;
    ui::TForm1& form = openAt(folder, start);
    press(key);
    QCOMPARE(form.announcer->spoken(), heard);
}

// An ordinary function in place of QTEST_MAIN: the caller supplies the arguments and gets the
// result of the run back.
int runZoomTests(int argc, char** argv) {
    ZoomWindowTest test;
    return testing::run(test, argc, argv);
}

#include "tst_zoom.moc"
