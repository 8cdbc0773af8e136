/*
 * Tests the main window from the outside: each case drives real mouse, key, close or signal events
 * and then reads back widgets, the sound player, the option file and the recorded dialogs. Nearly
 * every test starts from its own ProgramFolder, changes files in it before or after opening the
 * window, and checks folder.dialogs for the errors the program wanted to show. The tests that end
 * the program run the real event loop under a time limit, so a loop that never ends fails instead
 * of hanging. Tests of genuine message boxes swap the recording dialogs out and must put them back
 * before they finish.
 */
#include "fixture.h"
#include "testmain.h"

#include "services/OptionFile.h"
#include "ui/kit/Application.h"
#include "ui/window/AboutU.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <csignal>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Searches the whole tree under the window by object name, so controls on every page are found,
// shown or not. A miss gives null after a warning, which puts the wrong name in the log.
template <typename T = QWidget> T* child(ui::TForm1& form, const QString& name) {
    T* w = form.findChild<T*>(name);
    if (!w)
        qWarning("no control named %s", qPrintable(name));
    return w;
}

// Gives only the fixed start of the message. What follows the colon is the reason for the failure,
// so callers compare with startsWith and check the end separately.
QString errorPrefix(const QString& name) {
    return u"サウンドファイル「%1」を開けません: "_s.arg(name);
}

// Runs the application's own event loop until the program ends, as it does
// when the main window closes; false when it had to be stopped after 5 s.
// The guard dies with the caller, so it can never fire in a later test.
bool runUntilTheProgramEnds(int& exitCode) {
    // quit() also ends exec() with code 0, so the exit code alone cannot tell a normal end from a
    // forced one. This flag makes the difference.
    bool gaveUp = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [&gaveUp] {
        gaveUp = true;
        qApp->quit();
    });
    guard.start(5000);
    // Blocks here, and the caller must already have queued whatever is to end the program, usually
    // with a zero timer.
    exitCode = qApp->exec();
    return !gaveUp;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row, so the two names and the
// column names fetched with QFETCH must stay in step.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void window();
    void controlGeometry_data();
    void controlGeometry();
    void factControls_data();
    void factControls();
    void tableColumnsAndRows();
    void labelClickPlaysItsVoice_data();
    void labelClickPlaysItsVoice();
    void missingVoiceShowsTheErrorOnly();
    void practiceButtonsWriteTheExplanation();
    void optionSetsEffectButtons_data();
    void optionSetsEffectButtons();
    void effectClicksWriteTheOption();
    void unwritableOptionKeepsTheChoice();
    void optionInTheUserFolderWhenInstalled();
    void missingOpeningSoundLeavesNoProblem();
    void handlerErrorShowsTheBoxAndStops();
    void exitAndCloseBoxEndTheProgram_data();
    void exitAndCloseBoxEndTheProgram();
    void quitSignalsEndTheProgram_data();
    void quitSignalsEndTheProgram();
    void tabOrderAndPageFocus();
    void realDialogs_data();
    void realDialogs();
};

void MainWindowTest::window() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    QCOMPARE(form.windowTitle(), u"かずっこ ver. 1.0"_s);
    // The height is the sum of the three stacked parts checked in controlGeometry: 52 for the
    // toolbar, 329 for the pages and 24 for the bottom bar make 405.
    QCOMPARE(form.size(), QSize(664, 405));
    // It can be maximised and made larger, never smaller than at 100 %.
    QCOMPARE(form.minimumSize(), QSize(664, 405));
    // QWIDGETSIZE_MAX is Qt's default upper bound, so this holds only while nobody has set a
    // maximum size.
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);

    auto* pages = child<QTabWidget>(form, u"PageControl1"_s);
    QCOMPARE(pages->count(), 4);
    QCOMPARE(pages->tabText(0), u"はじめ"_s);
    QCOMPARE(pages->tabText(1), u"れんしゅう"_s);
    QCOMPARE(pages->tabText(2), u"もんだい"_s);
    QCOMPARE(pages->tabText(3), u"けんてい"_s);
    QCOMPARE(pages->currentWidget()->objectName(), u"TabSheet1"_s);
    QCOMPARE(child<QToolButton>(form, u"ToolButton3"_s)->toolTip(), u"「かずっこ」について (F9)"_s);
    QCOMPARE(child<QLabel>(form, u"Label10"_s)->text(), u"こたえとせつめい"_s);
    QCOMPARE(child<QPushButton>(form, u"BtnKotae"_s)->text(), u"こたえ"_s);
    QCOMPARE(child<QPushButton>(form, u"Button2"_s)->text(), u"くりかえす"_s);
    // pixelSize() returns -1 for a font set in points, so these checks also require sizes given in
    // pixels, which do not change with the screen's DPI.
    QCOMPARE(form.font().pixelSize(), 12);
    QCOMPARE(form.Panel1->font().pixelSize(), 13);
    QCOMPARE(form.StringGrid1->font().pixelSize(), 17);
    QVERIFY(form.StringGrid1->font().bold());
    QCOMPARE(form.Label11->font().pixelSize(), 15);

    // The label text holds literal CR LF pairs. With plain LF the split would give a single entry,
    // and the size check would leave the test before any index below is read.
    const QStringList lines = form.Label11->text().split(u"\r\n"_s);
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[1], u"[こたえ]ボタンをクリック!"_s);
    // The comparison is exact to the character: lines[1] ends in an ASCII exclamation mark, this
    // line in a full-width one.
    QCOMPARE(lines[4], u"もういちど[こたえ]ボタンをクリック！"_s);
    QVERIFY(lines[5].isEmpty() && lines[8].isEmpty());
    QCOMPARE(lines[10], u"もんだいになります"_s);
}

// The toolbar offsets are running sums: buttons are 79 wide and separators 8, so the starts are 0,
// 79, 87, 166, 245, 253, 332 and 340, each moved by the 2-pixel edge. Changing one width moves
// every row after it.
void MainWindowTest::controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // in the parent's coordinates
    QTest::addColumn<bool>("visible");

    QTest::newRow("toolbar") << u"ToolBar1"_s << QRect(0, 0, 664, 52) << true;
    QTest::newRow("pages") << u"PageControl1"_s << QRect(0, 52, 664, 329) << true;
    QTest::newRow("bottom bar") << u"Panel1"_s << QRect(0, 381, 664, 24) << true;
    // Toolbar buttons sit inside the toolbar's two-pixel edge.
    QTest::newRow("exit") << u"ToolBtnExit"_s << QRect(2 + 0, 2, 79, 48) << true;
    QTest::newRow("separator 1") << u"ToolButton1"_s << QRect(2 + 79, 2, 8, 48) << true;
    QTest::newRow("effect on") << u"ToolBtnEffectOn"_s << QRect(2 + 87, 2, 79, 48) << true;
    QTest::newRow("effect off") << u"ToolBtnEffectOff"_s << QRect(2 + 166, 2, 79, 48) << true;
    QTest::newRow("separator 5") << u"ToolButton5"_s << QRect(2 + 245, 2, 8, 48) << true;
    QTest::newRow("about") << u"ToolButton3"_s << QRect(2 + 253, 2, 79, 48) << true;
    QTest::newRow("separator 4") << u"ToolButton4"_s << QRect(2 + 332, 2, 8, 48) << true;
    QTest::newRow("help") << u"ToolButton2"_s << QRect(2 + 340, 2, 79, 48) << true;
    QTest::newRow("label template") << u"Lbl00"_s << QRect(12, 13, 65, 21) << false;
    // Headers follow the table's pitch of 64 across and 24 down: column 9 starts at 72 + 8 × 64 =
    // 584, row 9 at 64 + 8 × 24 = 256.
    QTest::newRow("column header 1") << u"Lbl10"_s << QRect(72, 40, 65, 21) << true;
    QTest::newRow("column header 9") << u"Lbl90"_s << QRect(584, 40, 65, 21) << true;
    QTest::newRow("row header 1") << u"Lbl01"_s << QRect(8, 64, 60, 24) << true;
    QTest::newRow("row header 9") << u"Lbl09"_s << QRect(8, 256, 60, 24) << true;
    QTest::newRow("answer caption") << u"Label10"_s << QRect(8, 8, 87, 12) << false;
    QTest::newRow("answer box") << u"Edit1"_s << QRect(104, 8, 265, 20) << false;
    QTest::newRow("practice column 1") << u"Label28"_s << QRect(72, 40, 65, 20) << false;
    QTest::newRow("practice column 9") << u"Label36"_s << QRect(584, 40, 65, 20) << false;
    QTest::newRow("practice row 1") << u"Label1"_s << QRect(8, 64, 60, 20) << false;
    QTest::newRow("practice row 9") << u"Label9"_s << QRect(8, 256, 60, 20) << false;
    QTest::newRow("button template") << u"Btn00"_s << QRect(8, 32, 65, 25) << false;
    // isVisible() is false for a child of a page that is not in front, even if the child itself
    // was never hidden. The grid is on the third page, so false is right at start.
    QTest::newRow("grid") << u"StringGrid1"_s << QRect(23, 12, 394, 254) << false;
    QTest::newRow("instructions") << u"Label11"_s << QRect(424, 8, 225, 217) << false;
    QTest::newRow("check") << u"BtnKotae"_s << QRect(440, 240, 75, 25) << false;
    QTest::newRow("new problem") << u"Button2"_s << QRect(544, 240, 75, 25) << false;
}

void MainWindowTest::controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible); // on the first page, at start
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    QWidget* w = child(form, name);
    QVERIFY(w);
    // geometry() is relative to the direct parent, so moving a control to another container
    // changes the expected rectangle even if it looks the same on screen.
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->isVisible(), visible);
}

// The first factor picks the column and the second the row. A label is at (68 + 64(i − 1), 64 +
// 24(j − 1)) and its button 4 pixels higher: 7×8 gives x = 68 + 384 = 452, y = 64 + 168 = 232 for
// the label and 228 for the button.
void MainWindowTest::factControls_data() {
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::addColumn<QRect>("labelRect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QRect>("buttonRect");
    QTest::addColumn<QString>("question");

    // The caption pads the product to three characters, hence two spaces before 1 and one before
    // 15. QColor built from a plain RGB number ignores the alpha bits, so 0x999999 is opaque.
    QTest::newRow("1×1") << 1 << 1 << QRect(68, 64, 65, 22) << u"1×1=  1"_s << QColor(0x999999)
                         << u"いち　いちが　いち"_s << QRect(68, 60, 65, 25) << u"1×1="_s;
    QTest::newRow("3×5") << 3 << 5 << QRect(196, 160, 65, 22) << u"3×5= 15"_s << QColor(0xCC66CC)
                         << u"さん　ご　じゅうご"_s << QRect(196, 156, 65, 25) << u"3×5="_s;
    QTest::newRow("7×8") << 7 << 8 << QRect(452, 232, 65, 22) << u"7×8= 56"_s << QColor(0xCCCC66)
                         << u"しち　は　ごじゅうろく"_s << QRect(452, 228, 65, 25) << u"7×8="_s;
    QTest::newRow("9×9") << 9 << 9 << QRect(580, 256, 65, 22) << u"9×9= 81"_s << QColor(0xEEEEEE)
                         << u"く　く　はちじゅういち"_s << QRect(580, 252, 65, 25) << u"9×9="_s;
}

void MainWindowTest::factControls() {
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(QRect, labelRect);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(QString, tooltip);
    QFETCH(QRect, buttonRect);
    QFETCH(QString, question);

    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    QLabel* label = form.Lbl[i][j];
    // The object name is spelt LBl while the member and the header labels use Lbl. findChild is
    // case-sensitive, so the spelling matters.
    QCOMPARE(label, child<QLabel>(form, u"LBl%1%2"_s.arg(i).arg(j)));
    QCOMPARE(label->parentWidget(), form.TabSheet1);
    QCOMPARE(label->geometry(), labelRect);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->palette().color(QPalette::Window), colour);
    // The Window colour is painted behind a child label only when it fills its own background.
    // Without this flag the palette check above would pass while the colour stayed unseen.
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->toolTip(), tooltip);
    QCOMPARE(label->toolTipDuration(), 2500); // hidden after 2.5 s
    // The delay before a tooltip comes from the application's style, not from the label, so it
    // holds for the whole program.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    QCOMPARE(label->font(), form.Lbl00->font());
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QVERIFY(!label->wordWrap());
    QCOMPARE(label->accessibleDescription(), tooltip);

    QPushButton* button = form.Btn[i][j];
    QCOMPARE(button, child<QPushButton>(form, u"Btn%1%2"_s.arg(i).arg(j)));
    QCOMPARE(button->parentWidget(), form.TabSheet2);
    QCOMPARE(button->geometry(), buttonRect);
    QCOMPARE(button->text(), question);
    QCOMPARE(button->font(), form.Btn00->font());
    QVERIFY(!(button->focusPolicy() & Qt::ClickFocus)); // a click never gives it the focus
}

// Checks the table as a whole, where factControls looks at four samples: the number of controls,
// one column's colour and one row's captions.
void MainWindowTest::tableColumnsAndRows() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    // The pattern depends on the LBl spelling: the template Lbl00 and the headers Lbl10 to Lbl90
    // and Lbl01 to Lbl09 do not match, which leaves 9 × 9 = 81.
    QCOMPARE(
        form.TabSheet1->findChildren<ui::ClickLabel*>(QRegularExpression(u"^LBl\\d\\d$"_s)).size(),
        81);
    // [1-9] cannot match the template Btn00, so only the 81 practice buttons are counted.
    QCOMPARE(
        form.TabSheet2->findChildren<QPushButton*>(QRegularExpression(u"^Btn[1-9][1-9]$"_s)).size(),
        81);
    // The colour goes with the first index: all nine labels of column 3 share it, whatever their
    // row.
    for (int j = 1; j <= 9; ++j)
        QCOMPARE(form.Lbl[3][j]->palette().color(QPalette::Window), QColor(0xCC66CC));
    QStringList row1;
    for (int i = 1; i <= 9; ++i)
        row1 << form.Lbl[i][1]->text();
    QCOMPARE(row1.join(u'|'),
             u"1×1=  1|2×1=  2|3×1=  3|4×1=  4|5×1=  5|6×1=  6|7×1=  7|8×1=  8|9×1=  9"_s);
}

// Labels are 65 wide on a pitch of 64, so neighbours share one column of pixels. LBl34 starts at
// 196, so x = 64 in it is page x 260, exactly where LBl44 begins. LBl99 has no right neighbour and
// keeps its own last column.
void MainWindowTest::labelClickPlaysItsVoice_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("x"); // in the label
    QTest::addColumn<QString>("voice");
    QTest::newRow("middle of 7×8") << u"LBl78"_s << 30 << u"#7_8.wav"_s;
    // The shared pixel column belongs to the label created later, (i + 1, j).
    QTest::newRow("shared column of 3×4") << u"LBl34"_s << 64 << u"#4_4.wav"_s;
    QTest::newRow("last column of 9×9") << u"LBl99"_s << 64 << u"#9_9.wav"_s;
}

void MainWindowTest::labelClickPlaysItsVoice() {
    QFETCH(QString, label);
    QFETCH(int, x);
    QFETCH(QString, voice);
    ProgramFolder folder;
    ui::TForm1& form = folder.open(); // effects are off: voices play all the same
    QVERIFY(form.ToolBtnEffectOff->isChecked());
    QWidget* target = child(form, label);
    const QPoint inPage = target->mapTo(form.TabSheet1, QPoint(x, 10));
    // The page is asked which widget lies at the point, because a click sent straight to the
    // target would skip the stacking order and the shared column would go untested.
    QWidget* hit = form.TabSheet1->childAt(inPage);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(form.TabSheet1, inPage));
    QCOMPARE(QFileInfo(form.player().openFile()).fileName(), voice);
    // The click has already returned while the voice is still playing, so playback must not block
    // the handler.
    QVERIFY(form.player().isPlaying());
    QVERIFY(folder.dialogs.shown.empty());
}

void MainWindowTest::missingVoiceShowsTheErrorOnly() {
    ProgramFolder folder;
    QFile::remove(folder.path(u"#7_8.wav"_s));
    ui::TForm1& form = folder.open();
    const QString before = form.Lbl[7][8]->text();
    QTest::mouseClick(form.Lbl[7][8], Qt::LeftButton);
    const QStringList errors = folder.dialogs.texts(Shown::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(errorPrefix(u"#7_8.wav"_s)), qPrintable(errors[0]));
    QVERIFY(errors[0].endsWith(u'.'));
    // After a failed open the player must hold no file, neither the missing one nor an earlier
    // one.
    QCOMPARE(form.player().openFile(), QString());
    QCOMPARE(form.Lbl[7][8]->text(), before);
}

void MainWindowTest::practiceButtonsWriteTheExplanation() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    // Text is put in first so that the next check proves the click replaces the content rather
    // than adding to it.
    form.Edit1->setText(u"typed by the child"_s);
    QTest::mouseClick(form.Btn[1][1], Qt::LeftButton);
    // Here the product stands after a single space with no padding to three characters, unlike the
    // captions of the table on the first page.
    QCOMPARE(form.Edit1->text(), u"1×1= 1 ( いち　いちが　いち )"_s);
    QTest::mouseClick(form.Btn[9][8], Qt::LeftButton);
    QCOMPARE(form.Edit1->text(), u"9×8= 72 ( く　は　ななじゅうに )"_s);
    // Where two buttons overlap the later one wins: (4, 3)'s top row is (4, 2)'s bottom one.
    const QPoint shared = form.Btn[4][3]->mapTo(form.TabSheet2, QPoint(30, 0));
    // Buttons are 25 high on a pitch of 24: (4, 2) covers y 84 to 108 and (4, 3) starts at 108, so
    // both contain the point and the stacking order decides.
    QWidget* hit = form.TabSheet2->childAt(shared);
    QCOMPARE(hit, form.Btn[4][3]);
    QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(30, 0));
    QCOMPARE(form.Edit1->text(), u"4×3= 12 ( し　さん　じゅうに )"_s);

    // A double click is two clicks; a release outside is none.
    QSignalSpy clicks(form.Btn[5][5], &QPushButton::clicked);
    const QPoint in(20, 10);
    const QPoint out(-40, 10);
    // Builds each event by hand so that a release can be delivered to the button at a point
    // outside it. The buttons state describes the moment after the event, so it is empty for a
    // release.
    const auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, form.Btn[5][5]->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(form.Btn[5][5], &event);
    };
    send(QEvent::MouseButtonPress, in);
    send(QEvent::MouseButtonRelease, in);
    // Qt delivers the second press of a double click as this event type, and a widget by default
    // treats it as a press. The release after it therefore counts as the second click.
    send(QEvent::MouseButtonDblClick, in);
    send(QEvent::MouseButtonRelease, in);
    QCOMPARE(clicks.size(), 2);
    send(QEvent::MouseButtonPress, in);
    send(QEvent::MouseButtonRelease, out);
    QCOMPARE(clicks.size(), 2);
    // This button was clicked above, so the check shows the focus policy at work and not just its
    // flag.
    QVERIFY(!form.Btn[4][3]->hasFocus());
}

void MainWindowTest::optionSetsEffectButtons_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("on");
    QTest::newRow("no option file") << QByteArray() << false;
    QTest::newRow("effect=0") << "[Option]\neffect=0\n"_ba << false;
    QTest::newRow("effect=1") << "[Option]\neffect=1\n"_ba << true;
    // The value may be hexadecimal, and a comment line and CR LF endings must not disturb the
    // reading.
    QTest::newRow("effect=0x1, other lines") << "; mine\r\n[Option]\r\neffect=0x1\r\n"_ba << true;
}

void MainWindowTest::optionSetsEffectButtons() {
    QFETCH(QByteArray, content);
    QFETCH(bool, on);
    ProgramFolder folder;
    if (!content.isEmpty())
        QVERIFY(writeFile(folder.ini(), content));
    ui::TForm1& form = folder.open();
    QCOMPARE(form.ToolBtnEffectOn->isChecked(), on);
    QCOMPARE(form.ToolBtnEffectOff->isChecked(), !on);
    // With effects on, opening the window starts the opening sound. With them off the player has
    // no file, and the file name of an empty path is an empty string.
    QCOMPARE(QFileInfo(form.player().openFile()).fileName(), on ? u"Chorus1.wav"_s : QString());
    // Showing the window never writes the option file.
    QCOMPARE(QFile::exists(folder.ini()), !content.isEmpty());
    // Compares byte for byte, so even a rewrite with the same setting but other line ends or
    // without the comment line would fail. For the row with no file the helper has to return empty
    // content.
    QCOMPARE(readAll(folder.ini()), content);
    QVERIFY(folder.dialogs.shown.empty());
}

// The two buttons act as an exclusive pair, and each click rewrites the file at once. The file is
// deleted before the repeated click, because otherwise unchanged content could not show that a
// second write took place.
void MainWindowTest::effectClicksWriteTheOption() {
    ProgramFolder folder;
    QVERIFY(writeFile(folder.ini(), "[Option]\neffect=1\n"));
    ui::TForm1& form = folder.open();
    QVERIFY(form.ToolBtnEffectOn->isChecked());

    QTest::mouseClick(form.ToolBtnEffectOff, Qt::LeftButton);
    QVERIFY(form.ToolBtnEffectOff->isChecked());
    QVERIFY(!form.ToolBtnEffectOn->isChecked());
    QCOMPARE(readAll(folder.ini()), "[Option]\neffect=0\n"_ba);

    // The button that is already down stays down and writes again.
    QVERIFY(QFile::remove(folder.ini()));
    QTest::mouseClick(form.ToolBtnEffectOff, Qt::LeftButton);
    QVERIFY(form.ToolBtnEffectOff->isChecked());
    QCOMPARE(readAll(folder.ini()), "[Option]\neffect=0\n"_ba);

    QTest::mouseClick(form.ToolBtnEffectOn, Qt::LeftButton);
    QVERIFY(form.ToolBtnEffectOn->isChecked());
    QVERIFY(!form.ToolBtnEffectOff->isChecked());
    QCOMPARE(readAll(folder.ini()), "[Option]\neffect=1\n"_ba);
    QVERIFY(folder.dialogs.shown.empty());
}

void MainWindowTest::unwritableOptionKeepsTheChoice() {
    ProgramFolder folder;
    // A directory cannot be opened for writing as a file by any user, not even root, whom file
    // permissions would not stop.
    QVERIFY(QDir().mkpath(folder.ini())); // a folder where the file should be
    ui::TForm1& form = folder.open();
    QTest::mouseClick(form.ToolBtnEffectOn, Qt::LeftButton);
    // Exactly one error is expected, so opening the window with an unreadable option must stay
    // silent and only the click may complain. The path is shown with the platform's own
    // separators.
    QCOMPARE(folder.dialogs.texts(Shown::Error),
             QStringList{QDir::toNativeSeparators(folder.ini()) + u" に書き込めません."_s});
    QVERIFY(form.ToolBtnEffectOn->isChecked());
    QVERIFY(!form.ToolBtnEffectOff->isChecked());
}

void MainWindowTest::optionInTheUserFolderWhenInstalled() {
    // A program folder the user cannot write to (here: not even there), as
    // for a system-wide install: the choice goes to the configuration folder.
    ProgramFolder folder;
    // Stands in for the user's configuration folder and starts empty, so the subfolder kazukko has
    // to be created by the program when it first writes.
    QTemporaryDir config;
    const QString executable = folder.path(u"not-writable/kazukko"_s);
    // The window is built directly instead of through folder.open(), because the executable path
    // and the configuration folder must be chosen here. The ProgramFolder is still needed for its
    // recorded dialogs.
    ui::TForm1 form(executable, config.path());
    const QString ini = config.filePath(u"kazukko/kazukko.ini"_s);
    QCOMPARE(form.optionPath(), ini);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.ToolBtnEffectOff->isChecked());
    QVERIFY(!QFileInfo::exists(ini)); // showing writes nothing
    QTest::mouseClick(form.ToolBtnEffectOn, Qt::LeftButton);
    QCOMPARE(readAll(ini), QByteArray("[Option]\neffect=1\n"));
    QVERIFY(folder.dialogs.shown.empty());
    QVERIFY(!QFileInfo::exists(folder.ini())); // nothing beside the program
    // A second window with the same paths stands for the next start of the program. It is never
    // shown, so ReadOption is called by hand to load the saved choice.
    ui::TForm1 again(executable, config.path());
    again.ReadOption();
    QVERIFY(again.ToolBtnEffectOn->isChecked());
}

void MainWindowTest::missingOpeningSoundLeavesNoProblem() {
    ProgramFolder folder;
    // Effects must be on, or the opening sound would not be looked for and its absence would go
    // unnoticed.
    QVERIFY(writeFile(folder.ini(), "[Option]\neffect=1\n"));
    QVERIFY(QFile::remove(folder.path(u"Chorus1.wav"_s)));
    ui::TForm1& form = folder.open();
    const QStringList errors = folder.dialogs.texts(Shown::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(errorPrefix(u"Chorus1.wav"_s)), qPrintable(errors[0]));
    QVERIFY(form.ToolBtnEffectOn->isChecked());
    // Column 0 and row 0 hold the headers, so the body runs from 1 to 9. An error during opening
    // has to leave the body empty while the headers are already filled.
    for (int col = 1; col <= 9; ++col)
        for (int row = 1; row <= 9; ++row)
            QCOMPARE(form.StringGrid1->cell(col, row), QString());
    QCOMPARE(form.StringGrid1->cell(5, 0), u"  5"_s); // the headers are there
    QVERIFY(form.isVisible());
}

void MainWindowTest::handlerErrorShowsTheBoxAndStops() {
    // The error box's text: a "." after anything whose last code is above ".".
    QCOMPARE(ui::errorBoxText(u"に書き込めません"_s), u"に書き込めません."_s);
    QCOMPARE(ui::errorBoxText(u"done."_s), u"done."_s);
    // The closing bracket is code 0x29, below the full stop at 0x2E, so nothing is added. The
    // letter x is 0x78 and gets a stop, as does the Japanese ending above.
    QCOMPARE(ui::errorBoxText(u"(none)"_s), u"(none)"_s);
    QCOMPARE(ui::errorBoxText(u"x"_s), u"x."_s);

    // An error leaving a click handler is shown, and the program carries on.
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    // The file goes only after the window has opened, so the single error also shows that a voice
    // is read at the moment of the click and not loaded in advance.
    QFile::remove(folder.path(u"#1_1.wav"_s));
    QTest::mouseClick(form.Lbl[1][1], Qt::LeftButton);
    QTest::mouseClick(form.Lbl[2][2], Qt::LeftButton);
    QCOMPARE(folder.dialogs.texts(Shown::Error).size(), 1);
    // The second click must work normally after the failed one: the error count stays at 1 and the
    // player holds the new file.
    QCOMPARE(QFileInfo(form.player().openFile()).fileName(), u"#2_2.wav"_s);
}

void MainWindowTest::exitAndCloseBoxEndTheProgram_data() {
    QTest::addColumn<bool>("exitButton");
    QTest::newRow("exit button") << true;
    QTest::newRow("close box") << false;
}

void MainWindowTest::exitAndCloseBoxEndTheProgram() {
    QFETCH(bool, exitButton);
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    // Counts the table's controls as they are deleted. Closing must delete all of them, two sets
    // of 9 × 9, which makes 162, while the window object itself lives on for the checks below.
    int destroyed = 0;
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            connect(form.Lbl[i][j], &QObject::destroyed, [&destroyed] { ++destroyed; });
            connect(form.Btn[i][j], &QObject::destroyed, [&destroyed] { ++destroyed; });
        }
    }
    // Close from inside the running event loop, which must then end by itself.
    QTimer::singleShot(0, &form, [&] {
        // The zero timer fires only once exec() handles events, so the click or close really
        // happens inside the loop it has to end.
        if (exitButton)
            QTest::mouseClick(form.ToolBtnExit, Qt::LeftButton);
        else
            form.close(); // what the window system's close box asks
    });
    // Starts at a value no normal end produces, so the 0 checked below must have come from exec().
    int exitCode = -1;
    QVERIFY(runUntilTheProgramEnds(exitCode));
    QCOMPARE(exitCode, 0);
    QCOMPARE(destroyed, 162);
    QVERIFY(!form.isVisible());
    // The arrays have to read as null after closing, so that code running later cannot reach a
    // deleted control through them.
    QCOMPARE(form.Lbl[9][9], nullptr);
    QCOMPARE(form.Btn[1][1], nullptr);
}

void MainWindowTest::quitSignalsEndTheProgram_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("inFront"); // what is open when the signal comes
    for (const auto& [number, name] :
         {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}, std::pair{SIGHUP, "SIGHUP"}})
        QTest::addRow("%s", name) << number << QString();
    // These two rows add a nested event loop: the signal arrives while a modal box is waiting, so
    // ending the program means ending that box first.
    QTest::newRow("SIGTERM, About box open") << SIGTERM << u"about"_s;
    QTest::newRow("SIGHUP, message box open") << SIGHUP << u"message"_s;
}

void MainWindowTest::quitSignalsEndTheProgram() {
    QFETCH(int, signalNumber);
    QFETCH(QString, inFront);
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    ui::TAboutBox about;
    form.setAboutBox(&about);
    // Has to be in place before the signal is raised: by default each of these signals kills the
    // process, and the whole test run with it.
    ui::Application::closeOnQuitSignals(&form);

    bool boxReturned = false;
    QTimer::singleShot(0, &form, [&] {
        // The delay gives the box time to open. The timer must be started before the box, since
        // the calls below do not return until it closes, and it still fires because the box runs
        // an event loop of its own.
        QTimer::singleShot(100, qApp, [signalNumber] { std::raise(signalNumber); });
        if (inFront == u"about"_s) {
            QTest::mouseClick(form.ToolButton3, Qt::LeftButton); // runs until the box ends
            // Reached only when the box's loop has ended and control has come back to the caller,
            // so the flag proves that the nested call unwound.
            boxReturned = true;
        } else if (inFront == u"message"_s) {
            // setDialogs returns the dialogs that were in use. They are put back afterwards, so
            // errors shown while closing are recorded again and the last check means something.
            ui::Dialogs* seam = ui::setDialogs(nullptr); // a real box, with its own loop
            ui::dialogs().messageBox(u"よくできました！！"_s);
            ui::setDialogs(seam);
            boxReturned = true;
        }
    });
    int exitCode = -1;
    QVERIFY(runUntilTheProgramEnds(exitCode));
    QCOMPARE(exitCode, 0);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.Lbl[1][1], nullptr); // the close handler ran
    // The rows without a box never set the flag, so one comparison covers both kinds: true with a
    // box in front, false without.
    QCOMPARE(boxReturned, !inFront.isEmpty());
    QVERIFY(!about.isVisible());
    QVERIFY(folder.dialogs.shown.empty()); // no error box on the way out
}

void MainWindowTest::tabOrderAndPageFocus() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    // At start the focus is on the page container, whose tabs take it.
    QVERIFY(form.PageControl1->isAncestorOf(QApplication::focusWidget()));
    form.PageControl1->setFocus();
    // Focus follows window activation, which may come late from the window system, so this retries
    // for a while. Either the container or a child such as its tab bar may hold it.
    QTRY_VERIFY(form.PageControl1->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form.PageControl1);

    // Ctrl+Tab turns the page while the focus is on the tabs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet3);

    // Tab: the grid, こたえ, くりかえす, the news button, then the tabs again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.StringGrid1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.BtnKotae);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Button2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    // The toolbar is one stop between the news button and the tabs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.ToolBtnExit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(form.PageControl1->isAncestorOf(QApplication::focusWidget()));
    // Shift+Tab has to walk the same ring backwards: toolbar, news button, くりかえす.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.ToolBtnExit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.Button2);

    // Turning the page with the focus inside it puts the focus on the new page's first control.
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    // The focus was on Button2 of the page that just went away. It must land on the answer box,
    // not on the tabs or on one of the 81 practice buttons.
    QCOMPARE(QApplication::focusWidget(), form.Edit1);
}

void MainWindowTest::realDialogs_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("key");
    QTest::newRow("message, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("message, Space") << false << int(Qt::Key_Space);
    QTest::newRow("message, Escape") << false << int(Qt::Key_Escape);
    QTest::newRow("error box, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("error box, Escape") << true << int(Qt::Key_Escape);
}

void MainWindowTest::realDialogs() {
    QFETCH(bool, error);
    QFETCH(int, key);
    // There is no ProgramFolder here, so the recording dialogs are taken out by hand.
    ui::Dialogs* seam = ui::setDialogs(nullptr); // the boxes the program really shows
    bool seen = false;
    // Queued before the box is opened, because opening it blocks this function. The lambda then
    // runs inside the box's own loop.
    QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed check in here leaves only the lambda, not the test. The box then stays open
        // until the guard closes it.
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->windowTitle(), u"かずっこ"_s);
        QCOMPARE(box->text(), u"よくできました！！"_s);
        QCOMPARE(box->icon(), error ? QMessageBox::Critical : QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), u"OK"_s);
        const QRect work = box->screen()->availableGeometry();
        // Allows two pixels in total, across and down together, for rounding when sizes are odd.
        // The work area leaves out panels and taskbars.
        QVERIFY((box->frameGeometry().center() - work.center()).manhattanLength() <= 2);
        // The focus widget is known only once the box is the active window, so the wait must come
        // before the focus check and the key press.
        QVERIFY(QTest::qWaitForWindowActive(box));
        QCOMPARE(QApplication::focusWidget(), box->buttons().first()); // OK has the focus
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    QTimer guard; // never hang: close whatever is left, within this test only
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(0);
    });
    // The guard waits 5000 ms while the last check allows less than 4000, so a box closed by the
    // guard is still reported as a failure.
    guard.start(5000);
    QElapsedTimer timer;
    timer.start();
    if (error)
        ui::dialogs().errorBox(u"よくできました！！"_s);
    else
        ui::dialogs().messageBox(u"よくできました！！"_s);
    // Put back before the checks, because a failing QVERIFY returns at once and would leave real,
    // blocking boxes in place for later tests.
    ui::setDialogs(seam);
    QVERIFY(seen);
    QVERIFY2(timer.elapsed() < 4000, "the key did not close the box");
}

// Hands the suite to the shared runner and returns its result. The moc file is included below
// because a class with Q_OBJECT defined in a source file needs its generated code in the same
// translation unit.
int runMainWindowTests(int argc, char** argv) {
    MainWindowTest test;
    return testing::run(test, argc, argv);
}

#include "tst_mainwindow.moc"
