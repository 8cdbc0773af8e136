/*
 * Drives the quiz page of a complete ui::TForm1 with simulated mouse, key, wheel and input-method
 * events, then checks the grid, the recorded dialogs, the focus and the drawn colours. Each test
 * makes its own ProgramFolder; those that depend on which cells are blank call useRandom() before
 * the form opens, because the first problem is already in the grid by then. From there Button2
 * sets a problem, StringGrid1 takes the answers and BtnKotae checks them, ending in a beep, a
 * message or an error. The helpers, cell() and setCell() take the column first, while Qt's index()
 * and setCurrentCell() take the row first.
 */
#include "fixture.h"
#include "testmain.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Numbers fed to useRandom(): a cell that draws 0 shows its product, one that draws 99 starts
// blank.
constexpr int Given = 0;
constexpr int Blank = 99;

// Every cell given except the listed ones (k = (col - 1) * 9 + row - 1).
std::vector<int> givenExcept(std::initializer_list<std::pair<int, int>> blanks) {
    // The numbers run down column 1, then column 2 and so on: (3, 4) becomes (3 - 1) * 9 + 4 - 1 =
    // 21 and (9, 9) becomes 80, the last of 81. Columns and rows must lie in 1 to 9; (1, 0) would
    // give -1 and write outside the vector.
    std::vector<int> values(81, Given);
    for (auto [col, row] : blanks)
        values[std::size_t((col - 1) * 9 + row - 1)] = Blank;
    return values;
}

// index() wants the row first, so the arguments are swapped here. visualRect() answers in viewport
// coordinates, which is why clickCell() sends its click to the viewport and not to the grid
// itself.
QPoint cellCentre(ui::QuizGrid* grid, int col, int row) {
    return grid->visualRect(grid->model()->index(row, col)).center();
}

void clickCell(ui::QuizGrid* grid, int col, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, col, row));
}

// Call useRandom() before this, as opening the form already lays out a problem. The quiz tab has
// to be in front, or clicks and focus would go to widgets that are not visible.
ui::TForm1& openQuizPage(ProgramFolder& folder) {
    ui::TForm1& form = folder.open();
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    return form;
}

// x is the column and y the row, so a failed comparison prints as (column, row), and
// setCurrentCell() needs y() before x().
QPoint current(ui::QuizGrid* grid) {
    return {grid->currentColumn(), grid->currentRow()};
}

} // namespace

class QuizPageTest : public QObject {
    Q_OBJECT
private slots:
    void headersAndFirstProblem();
    void freshCheckMarksGivenCellsAndBeeps();
    void typedAnswers_data();
    void typedAnswers();
    void inputMethodReachesTheCell();
    void solvedQuizCongratulates_data();
    void solvedQuizCongratulates();
    void missingFanfareKeepsTheButton();
    void editingKeys();
    void movesStayOffTheHeaders_data();
    void movesStayOffTheHeaders();
    void wheelAndClicks();
    void checksAndProblemsKeepTheCurrentCell();
    void cellsDrawnAsTheyShould();
};

// The quiz tab is not brought forward here: the grid must be filled and sized as soon as the form
// is open.
void QuizPageTest::headersAndFirstProblem() {
    ProgramFolder folder;
    folder.useRandom(givenExcept({{3, 4}, {9, 9}}));
    ui::TForm1& form = folder.open();
    ui::QuizGrid* grid = form.StringGrid1;
    QCOMPARE(grid->rowCount(), 10);
    QCOMPARE(grid->columnCount(), 10);
    QCOMPARE(grid->cell(0, 0), QString());
    QCOMPARE(grid->cell(0, 3), u"  3"_s);
    QCOMPARE(grid->cell(7, 0), u"  7"_s);
    // A product is set right-aligned in three places with a space after it, the headers in three
    // places without one. A blank cell holds one space, which differs from the empty string left
    // by Backspace in editingKeys().
    QCOMPARE(grid->cell(1, 1), u"  1 "_s);
    QCOMPARE(grid->cell(8, 9), u" 72 "_s);
    QCOMPARE(grid->cell(3, 4), u" "_s);
    QCOMPARE(grid->cell(9, 9), u" "_s);
    QCOMPARE(current(grid), QPoint(1, 1));
    // All 100 cells fit exactly: 38 + 1 by 24 + 1 each, inside a 2-pixel border.
    QCOMPARE(grid->visualRect(grid->model()->index(9, 9)), QRect(351, 225, 39, 25));
    // Nine cells come before the last one, so it starts at 9 * 39 = 351 and 9 * 25 = 225. Ten make
    // 390 by 250, exactly the viewport, which leaves no partly hidden row or column.
    QCOMPARE(grid->viewport()->geometry(), QRect(2, 2, 390, 250));
}

void QuizPageTest::freshCheckMarksGivenCellsAndBeeps() {
    ProgramFolder folder;
    folder.useRandom(givenExcept({{3, 4}, {9, 9}}));
    ui::TForm1& form = openQuizPage(folder);
    QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    // Two cells are still blank, yet the check beeps once: the sound stands for the whole check,
    // not for each open cell.
    QCOMPARE(folder.dialogs.beeps(), 1);
    QVERIFY(folder.dialogs.texts(Shown::Message).isEmpty());
    // A right cell loses its number to a mark, a space and a circle. The blank ones keep their
    // single space, ready for an answer.
    QCOMPARE(form.StringGrid1->cell(1, 1), u" ○"_s);
    QCOMPARE(form.StringGrid1->cell(3, 4), u" "_s);
    QCOMPARE(form.StringGrid1->cell(9, 9), u" "_s);
    QVERIFY(form.BtnKotae->isEnabled());
}

// The answers go into (3, 4), so 12 is right. A circle typed by hand counts as right too and stays
// as typed, without the space the program puts before its own mark. Wrong answers are left in
// place.
void QuizPageTest::typedAnswers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("solved");
    QTest::newRow("ascii digits") << u"12"_s << u" ○"_s << true;
    QTest::newRow("full-width digits") << u"１２"_s << u" ○"_s << true;
    QTest::newRow("circle") << u"○"_s << u"○"_s << true;
    QTest::newRow("wrong answer stays") << u"13"_s << u"13"_s << false;
    QTest::newRow("zero stays") << u"0"_s << u"0"_s << false;
}

void QuizPageTest::typedAnswers() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, solved);
    ProgramFolder folder;
    // One blank cell, so that the typed text alone decides between solved and not solved.
    folder.useRandom(givenExcept({{3, 4}}));
    ui::TForm1& form = openQuizPage(folder);
    ui::QuizGrid* grid = form.StringGrid1;

    clickCell(grid, 3, 4);
    QCOMPARE(current(grid), QPoint(3, 4));
    grid->setFocus();
    typeText(typed);
    QVERIFY(grid->editor());
    QCOMPARE(grid->cell(3, 4), typed); // written through while the editor is open
    // The editor is still open when the button is clicked; the check must find the answer in the
    // cell without anyone pressing Enter first.
    QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    QCOMPARE(grid->cell(3, 4), after);
    // A check ends in exactly one of two ways: a beep with the button still enabled, or the
    // message with the button disabled.
    QCOMPARE(folder.dialogs.beeps(), solved ? 0 : 1);
    QCOMPARE(folder.dialogs.texts(Shown::Message),
             solved ? QStringList{u"よくできました！！"_s} : QStringList());
    QCOMPARE(form.BtnKotae->isEnabled(), !solved);
}

void QuizPageTest::inputMethodReachesTheCell() {
    ProgramFolder folder;
    folder.useRandom(givenExcept({{2, 3}}));
    ui::TForm1& form = openQuizPage(folder);
    ui::QuizGrid* grid = form.StringGrid1;
    clickCell(grid, 2, 3);
    clickCell(grid, 2, 3); // a click on the current cell opens the editor
    QVERIFY(grid->editor());
    // The preedit text is what the user is still composing. The next comparison shows that it left
    // nothing in the cell: only the committed full-width 6, the answer to 2 * 3, arrives.
    QInputMethodEvent preedit(u"ろく"_s, {});
    QApplication::sendEvent(grid->editor(), &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(u"６"_s);
    QApplication::sendEvent(grid->editor(), &commit);
    QCOMPARE(grid->cell(2, 3), u"６"_s);
    QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    QCOMPARE(grid->cell(2, 3), u" ○"_s);
    QCOMPARE(folder.dialogs.texts(Shown::Message), QStringList{u"よくできました！！"_s});
}

void QuizPageTest::solvedQuizCongratulates_data() {
    QTest::addColumn<bool>("effects");
    QTest::newRow("effects on") << true;
    QTest::newRow("effects off") << false;
}

void QuizPageTest::solvedQuizCongratulates() {
    QFETCH(bool, effects);
    ProgramFolder folder;
    // The option is written before the form opens, so it holds from the start.
    QVERIFY(writeFile(folder.ini(), effects ? "[Option]\neffect=1\n" : "[Option]\neffect=0\n"));
    folder.useRandom(givenExcept({{1, 9}, {9, 1}}));
    ui::TForm1& form = openQuizPage(folder);
    ui::QuizGrid* grid = form.StringGrid1;

    // Both blanks have the product 9, one answered with an ASCII digit and one with a full-width
    // digit, so a text landing in the mirrored cell would show in the comparisons below.
    clickCell(grid, 1, 9);
    typeText(u"9"_s);
    clickCell(grid, 9, 1); // closes the editor of (1, 9)
    QVERIFY(!grid->editor());
    typeText(u"９"_s);
    QCOMPARE(grid->cell(1, 9), u"9"_s);
    QCOMPARE(grid->cell(9, 1), u"９"_s);
    form.BtnKotae->setFocus();
    QTest::keyClick(form.BtnKotae, Qt::Key_Return); // Enter presses the focused button

    QCOMPARE(folder.dialogs.texts(Shown::Message), QStringList{u"よくできました！！"_s});
    QCOMPARE(QFileInfo(form.player().openFile()).fileName(),
             effects ? u"Fan1.wav"_s : QString()); // nothing plays with effects off
    // The button goes disabled while it has the focus. As the focus is not passed to a neighbour,
    // another Enter cannot press something else by accident.
    QVERIFY(!form.BtnKotae->isEnabled());
    QCOMPARE(QApplication::focusWidget(), nullptr); // nothing holds the focus now

    // A new problem is what enables the button again after a solved one.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(form.BtnKotae->isEnabled());
    // The sequence repeats, so the marks give way to the same problem again.
    QCOMPARE(grid->cell(1, 9), u" "_s);
    QCOMPARE(grid->cell(5, 5), u" 25 "_s);
}

void QuizPageTest::missingFanfareKeepsTheButton() {
    ProgramFolder folder;
    QVERIFY(writeFile(folder.ini(), "[Option]\neffect=1\n"));
    QVERIFY(QFile::remove(folder.path(u"Fan1.wav"_s)));
    // With no blanks the quiz is solved at the first check, which leads straight to the fanfare.
    folder.useRandom(givenExcept({}));
    ui::TForm1& form = openQuizPage(folder);

    // The second round checks cells that already hold marks. Those must count as right again,
    // otherwise the fanfare would not be tried and the number of errors would stay at 1.
    for (int round = 1; round <= 2; ++round) {
        QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
        const QStringList errors = folder.dialogs.texts(Shown::Error);
        QCOMPARE(errors.size(), round);
        // Just the beginning is compared; the reason after the colon is left open.
        QVERIFY2(errors.last().startsWith(u"サウンドファイル「Fan1.wav」を開けません: "_s),
                 qPrintable(errors.last()));
        QVERIFY(folder.dialogs.texts(Shown::Message).isEmpty());
        // The sound failed, so there is no congratulation and the button stays enabled for another
        // try.
        QVERIFY(form.BtnKotae->isEnabled());
        QCOMPARE(form.StringGrid1->cell(5, 5), u" ○"_s);
    }
}

// One long session: each step starts from the text, the current cell and the editor state that the
// step before left, so steps cannot be moved or dropped alone.
void QuizPageTest::editingKeys() {
    ProgramFolder folder;
    folder.useRandom(givenExcept({}));
    ui::TForm1& form = openQuizPage(folder);
    ui::QuizGrid* grid = form.StringGrid1;
    grid->setFocus();
    QCOMPARE(current(grid), QPoint(1, 1));

    // The first key replaces the whole text; the next ones go after it.
    grid->setCell(1, 1, u"old"_s);
    QTest::keyClicks(grid, u"4"_s);
    QVERIFY(grid->editor());
    QTest::keyClicks(grid->editor(), u"2"_s);
    QCOMPARE(grid->cell(1, 1), u"42"_s);

    // Escape closes the editor and keeps what was typed.
    QTest::keyClick(grid->editor(), Qt::Key_Escape);
    // Closing may need a turn of the event loop, hence the waiting form of the check here and
    // after the other closing keys.
    QTRY_VERIFY(!grid->editor());
    QCOMPARE(grid->cell(1, 1), u"42"_s);

    // Enter opens with the text selected, Enter closes.
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(grid->editor());
    QCOMPARE(grid->editor()->selectedText(), u"42"_s);
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    QTRY_VERIFY(!grid->editor());

    // F2 opens with the caret at the end.
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(grid->editor());
    QTest::keyClicks(grid->editor(), u"7"_s);
    // "42" becomes "427" because nothing was selected; with the selection that Enter makes, the 7
    // would have replaced the text.
    QCOMPARE(grid->cell(1, 1), u"427"_s);

    // Left and Home act inside the editor; Down moves the cell and closes it.
    QTest::keyClick(grid->editor(), Qt::Key_Home);
    QTest::keyClicks(grid->editor(), u"-"_s);
    // The minus sign lands in front, which proves that Home moved the caret and not the current
    // cell.
    QCOMPARE(grid->cell(1, 1), u"-427"_s);
    QCOMPARE(current(grid), QPoint(1, 1));
    QTest::keyClick(grid->editor(), Qt::Key_Down);
    QTRY_VERIFY(!grid->editor());
    QCOMPARE(current(grid), QPoint(1, 2));
    QCOMPARE(grid->cell(1, 1), u"-427"_s);

    // Backspace opens the editor and empties the cell.
    QTest::keyClick(grid, Qt::Key_Backspace);
    QVERIFY(grid->editor());
    QCOMPARE(grid->cell(1, 2), QString());

    // Tab leaves the grid for こたえ, even from an open editor.
    QTest::keyClick(grid->editor(), Qt::Key_Tab);
    QTRY_VERIFY(!grid->editor());
    QCOMPARE(QApplication::focusWidget(), form.BtnKotae);
}

// Points are (column, row). Home and End stay in the row, with Ctrl they go to the corners (1, 1)
// and (9, 9). The page keys reach rows 1 and 9 with or without Ctrl, and a move that would enter a
// header stays where it is.
void QuizPageTest::movesStayOffTheHeaders_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("to");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("up at the top") << QPoint(4, 1) << int(Qt::Key_Up) << none << QPoint(4, 1);
    QTest::newRow("left at the edge") << QPoint(1, 4) << int(Qt::Key_Left) << none << QPoint(1, 4);
    QTest::newRow("right") << QPoint(4, 4) << int(Qt::Key_Right) << none << QPoint(5, 4);
    QTest::newRow("down at the bottom")
        << QPoint(4, 9) << int(Qt::Key_Down) << none << QPoint(4, 9);
    QTest::newRow("home") << QPoint(6, 5) << int(Qt::Key_Home) << none << QPoint(1, 5);
    QTest::newRow("end") << QPoint(6, 5) << int(Qt::Key_End) << none << QPoint(9, 5);
    QTest::newRow("ctrl+home") << QPoint(6, 5) << int(Qt::Key_Home) << ctrl << QPoint(1, 1);
    QTest::newRow("ctrl+end") << QPoint(6, 5) << int(Qt::Key_End) << ctrl << QPoint(9, 9);
    QTest::newRow("page up") << QPoint(6, 5) << int(Qt::Key_PageUp) << none << QPoint(6, 1);
    QTest::newRow("page down") << QPoint(6, 5) << int(Qt::Key_PageDown) << none << QPoint(6, 9);
    QTest::newRow("ctrl+page up") << QPoint(6, 5) << int(Qt::Key_PageUp) << ctrl << QPoint(6, 1);
    QTest::newRow("ctrl+page down")
        << QPoint(6, 5) << int(Qt::Key_PageDown) << ctrl << QPoint(6, 9);
}

void QuizPageTest::movesStayOffTheHeaders() {
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, to);
    ProgramFolder folder;
    ui::TForm1& form = openQuizPage(folder);
    ui::QuizGrid* grid = form.StringGrid1;
    grid->setFocus();
    grid->setCurrentCell(from.y(), from.x());

    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(current(grid), to);

    // The same move from an open editor closes it (Ctrl+Home/End too).
    grid->setCurrentCell(from.y(), from.x());
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(grid->editor());
    // Without modifiers these four keys belong to the line edit. The row "right" thus goes from
    // (4, 4) to (5, 4) in the bare grid but stays at (4, 4) in an open editor, while Ctrl+Home
    // leaves for (1, 1) in both.
    const bool movesCaret = (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left ||
                             key == Qt::Key_Right) &&
                            modifiers == Qt::NoModifier;
    QTest::keyClick(grid->editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (movesCaret) {
        QVERIFY(grid->editor());
        QCOMPARE(current(grid), from);
    } else {
        QCOMPARE(current(grid), to);
        // Where the move has nowhere to go, as with Up at (4, 1), the editor may stay open or
        // close; both pass.
        QTRY_VERIFY(!grid->editor() || from == to);
    }
}

void QuizPageTest::wheelAndClicks() {
    ProgramFolder folder;
    ui::TForm1& form = openQuizPage(folder);
    ui::QuizGrid* grid = form.StringGrid1;

    // A header cell can never become current.
    clickCell(grid, 0, 5);
    clickCell(grid, 5, 0);
    QCOMPARE(current(grid), QPoint(1, 1));
    QVERIFY(!grid->editor());

    // A click on another cell only selects it; a click on the current one edits it.
    clickCell(grid, 4, 6);
    QCOMPARE(current(grid), QPoint(4, 6));
    QVERIFY(!grid->editor());
    // The problem is random here, so the cell could hold a padded product or a space. A fixed text
    // makes the selection predictable.
    grid->setCell(4, 6, u"24"_s);
    clickCell(grid, 4, 6);
    QVERIFY(grid->editor());
    QCOMPARE(grid->editor()->selectedText(), u"24"_s);

    // The wheel moves one row and closes the editor, never into the header row.
    const auto wheel = [grid](int delta) {
        QWheelEvent event(QPointF(50, 50), grid->mapToGlobal(QPointF(50, 50)), {}, {0, delta},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    wheel(-120);
    QCOMPARE(current(grid), QPoint(4, 7));
    QTRY_VERIFY(!grid->editor());
    // Six notches lead from row 7 to row 1; the other two must have no effect.
    for (int n = 0; n < 8; ++n)
        wheel(120);
    QCOMPARE(current(grid), QPoint(4, 1));

    // Shift and the arrows select a range.
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // From (4, 1) to (5, 2) makes two columns by two rows.
    QCOMPARE(grid->selectedItems().size(), 4);
}

// Both buttons rewrite the texts of the grid, and neither may send the user back to (1, 1).
void QuizPageTest::checksAndProblemsKeepTheCurrentCell() {
    ProgramFolder folder;
    ui::TForm1& form = openQuizPage(folder);
    ui::QuizGrid* grid = form.StringGrid1;
    clickCell(grid, 6, 7);
    QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    QCOMPARE(current(grid), QPoint(6, 7));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(current(grid), QPoint(6, 7));
}

void QuizPageTest::cellsDrawnAsTheyShould() {
    ProgramFolder folder;
    folder.useRandom(givenExcept({{2, 2}}));
    ui::TForm1& form = openQuizPage(folder);
    ui::QuizGrid* grid = form.StringGrid1;
    grid->setCurrentCell(2, 2);

    // Grabs the viewport anew at each call, because the focus changes between calls. The offset is
    // counted from the cell's top left corner, and the lookup takes one image pixel per widget
    // pixel.
    const auto pixel = [grid](int col, int row, QPoint offset) {
        const QImage image = grid->viewport()->grab().toImage();
        return image.pixelColor(grid->visualRect(grid->model()->index(row, col)).topLeft() +
                                offset);
    };
    const QPalette& pal = grid->palette();
    const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
    // This is the Base role, the background of text fields, and not QPalette::Window.
    const QColor window = pal.color(QPalette::Active, QPalette::Base);
    const QColor face = pal.color(QPalette::Active, QPalette::Button);

    // Without the focus the current cell is highlighted...
    form.BtnKotae->setFocus();
    QCOMPARE(pixel(2, 2, {30, 20}), highlight);
    // ...with it, it keeps the window colour.
    grid->setFocus();
    QCOMPARE(pixel(2, 2, {30, 20}), window);
    QCOMPARE(pixel(3, 3, {30, 20}), window);
    QCOMPARE(pixel(0, 4, {30, 20}), face); // headers in the button face
    QCOMPARE(pixel(4, 0, {30, 20}), face);
}

// Has the place of a main(), for a runner that starts several test classes in one program.
int runQuizPageTests(int argc, char** argv) {
    QuizPageTest test;
    return testing::run(test, argc, argv);
}

#include "tst_quizpage.moc"
