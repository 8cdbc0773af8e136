// The けんてい page with every service it touches stood in for: the voices
// played, the beep, the effect setting, the clock, chance and the record.
#include "fixture.h"
#include "kentei_stand.h"
#include "testmain.h"

#include "services/ProgressStore.h"
#include "ui/child/DanButton.h"
#include "ui/child/DanListener.h"
#include "ui/child/FactKeyboard.h"
#include "ui/child/FactMap.h"
#include "ui/child/KenteiPage.h"
#include "ui/kit/Announcer.h"
#include "ui/window/Unit1.h"
#include "ui/window/ZoomControl.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

using namespace testing;
using namespace Qt::Literals::StringLiterals;
using drill::Mode;

// Drives the drill page through whole rounds, and the window around it through its tabs, headers,
// zoom and closing, and checks what is played, shown, stored and spoken. Most tests build a Stand,
// a page over it, open the record and start a 段; the last name in stand.played then tells which
// fact is being asked. A round moves on by hand: answer, set stand.playing to false as if the
// voice had ended, and let the event loop run until the next question is played. Time passes in
// the record only when stand.clock.now is raised. Tests that need the real window take it from a
// ProgramFolder or build a TForm1 themselves.
class KenteiTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the private slots through the meta-object and runs them in the order declared
    // here. A slot ending in _data is not a test itself: it fills the table of rows for the slot
    // of the same name without the ending, which then runs once for each row.
    void answerStaysBold();
    void passingRound_data();
    void passingRound();
    void failingRound();
    void keyGoesOnWithoutWaiting();
    void escapeLeavesTheRound();
    void reviewMixesNigateAmongKnown();
    void recordThatCannotBeUsed_data();
    void recordThatCannotBeUsed();
    void builtOnlyWhenShown();
    void listeningToADan();
    void headersByKeyboard();
    void closingWhileListening();
    void screenReaderWaitsForTheChild_data();
    void screenReaderWaitsForTheChild();
    void roundEndIsTheLastChange();
    void modesAreRadioButtons();
    void mapByKeyboard();
};

// One row for each mode, so each order of questions is checked. The typing style and the effect
// setting vary along with it, not in every combination: full-width digits are tried only in さがり,
// and only that row has the effects off.
void KenteiTest::passingRound_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("effects");
    QTest::addColumn<QString>("how");
    QTest::newRow("あがり, ASCII, fanfare") << int(Mode::Agari) << true << u"keys"_s;
    QTest::newRow("さがり, full-width, effects off") << int(Mode::Sagari) << false << u"full"_s;
    QTest::newRow("ばらばら, input method") << int(Mode::Barabara) << true << u"ime"_s;
}

void KenteiTest::passingRound() {
    QFETCH(int, mode);
    QFETCH(bool, effects);
    QFETCH(QString, how);
    // The stand is declared before the page, so it is destroyed after it; the page works with the
    // stand's voices, clock and chance until its own end.
    Stand stand;
    stand.effects = effects;
    stand.random = SequenceRandom({5, 3, 8, 1, 0, 2, 7, 4, 6});
    Kentei page(stand);
    page.resize(664, 300);
    page.show();
    page.openRecord();
    page.setMode(Mode(mode));
    QVERIFY(page.modeButtons[std::size_t(mode)]->isChecked());
    QTest::mouseClick(page.danButtons[7], Qt::LeftButton);
    QVERIFY(page.inRound());

    // Builds the list of voices as the round should play them, two for each fact: the question,
    // then the whole fact. The fact is read from the question itself, so the same loop serves all
    // three orders.
    QStringList expected;
    for (int n = 0; n < 9; ++n) {
        const QString q = stand.played.last();
        QVERIFY2(q.startsWith(u"Q7_"_s), qPrintable(q)); // the question is spoken
        // The names have the 段 at index 1 and the second factor at index 3: "Q7_3.wav" gives 3.
        // The voices of whole facts are laid out the same way, "#7_3.wav".
        const int j = q.mid(3, 1).toInt();
        // 0xFF10 is the full-width zero, so j = 3 gives 0xFF13, ３, and the text must read ７×３＝.
        QCOMPARE(page.question->text(), u"７×%1＝"_s.arg(QChar(char16_t(0xFF10 + j))));
        expected << q << u"#7_%1.wav"_s.arg(j);
        stand.clock.now += 2000;
        // For the full-width row each ASCII digit is moved up by 0xFEE0: the 2 of "21" goes from
        // 0x32 to 0xFF12. The page must take both forms as the same number.
        QString text = QString::number(7 * j);
        if (how == u"full"_s)
            for (QChar& c : text)
                c = QChar(char16_t(c.unicode() + 0xFEE0));
        answer(page, text, how);
        QCOMPARE(stand.played.last(), u"#7_%1.wav"_s.arg(j)); // right: the whole fact
        // This second also passes after the ninth answer, yet the time checked below is 26.0 and
        // not 27.0: the round's time stops at the last answer, not when its voice ends.
        stand.clock.now += 1000;
        // Until the page sees that the voice has ended, the last name played is still the fact's,
        // which starts with #; waiting for a Q therefore cannot succeed too early. After the ninth
        // answer no question follows, so there the loop does not wait.
        stand.playing = false; // the voice ends: the next question comes
        if (n < 8)
            QTRY_VERIFY(stand.played.last().startsWith(u"Q"_s));
    }
    // The input going disabled is the sign that the round is over. It has to be waited for, since
    // the page notices the end of the voice only while events run.
    QTRY_VERIFY(!page.input->isEnabled());
    if (effects)
        expected << u"Fan1.wav"_s;
    QCOMPARE(stand.played, expected);
    QCOMPARE(stand.beeps, 0);
    // Every second entry is a question, so stepping by two collects the order asked. With effects
    // on the list has 19 entries, and the fanfare at its end is left out to keep to the 18 that
    // come in pairs. For ばらばら no fixed order is compared.
    QList<int> order;
    for (int k = 0; k < expected.size() - (effects ? 1 : 0); k += 2)
        order << expected[k].mid(3, 1).toInt();
    if (Mode(mode) == Mode::Agari)
        QCOMPARE(order, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    if (Mode(mode) == Mode::Sagari)
        QCOMPARE(order, (QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    QVERIFY(page.feedback->text().startsWith(u"ごうかく"_s));
    // Nine answers 2 s after their questions, eight voices of 1 s between them.
    QVERIFY2(page.hint->text().contains(u"26.0びょう"_s), qPrintable(page.hint->text()));

    QTest::mouseClick(page.backButton, Qt::LeftButton);
    QVERIFY(!page.inRound());
    ui::DanButton* seven = page.danButtons[7];
    // The stamp belongs to one 段 and one mode: the button of 7 names the mode just passed, and its
    // neighbour 6 must not.
    QVERIFY(seven->accessibleDescription().contains(drill::modeName(Mode(mode))));
    QVERIFY(!page.danButtons[6]->accessibleDescription().contains(drill::modeName(Mode(mode))));
    QCOMPARE(page.map->standing({7, 3}), drill::Standing::Dekita);
    QCOMPARE(page.map->standing({6, 3}), drill::Standing::NotAsked);

    // Kept: a new page over the same record shows the same stamp.
    Kentei again(stand);
    again.openRecord();
    QCOMPARE(again.answers().size(), 9);
    QCOMPARE(again.danButtons[7]->accessibleDescription(), seven->accessibleDescription());
    // The same 26 seconds as in the hint, now in milliseconds and worked out from the answers read
    // back: 9 × 2000 + 8 × 1000 = 26000.
    QCOMPARE(drill::bestTime(again.answers(), 7, Mode(mode)), 26000);
}

void KenteiTest::failingRound() {
    Stand stand;
    Kentei page(stand);
    page.openRecord();
    page.startDan(3);
    QStringList asked;
    // Ten turns for nine facts, because the one missed comes back at the end. In rising order n =
    // 3 is 3×4, answered 13 instead of 12; at n = 9 it is asked again and answered 12.
    for (int n = 0; n < 10; ++n) {
        const int j = stand.played.last().mid(3, 1).toInt();
        asked << QString::number(j);
        answer(page, n == 3 ? u"13"_s : QString::number(3 * j)); // 3×4 wrong once
        if (n == 3) {
            QCOMPARE(stand.beeps, 1);
            QCOMPARE(page.feedback->text(), u"３×４＝１２　さん　し　じゅうに"_s);
            // A wrong answer beeps and still plays the whole fact, so the child hears the right
            // one.
            QCOMPARE(stand.played.last(), u"#3_4.wav"_s); // its voice too
        }
        stand.playing = false;
        if (n < 9)
            QTRY_VERIFY(stand.played.last().startsWith(u"Q"_s));
    }
    QCOMPARE(asked.join(u' '), u"1 2 3 4 5 6 7 8 9 4"_s); // asked again at the end
    QTRY_VERIFY(!page.input->isEnabled());
    QVERIFY(!stand.played.contains(u"Fan1.wav"_s));
    QVERIFY(!page.feedback->text().startsWith(u"ごうかく"_s));
    page.leaveRound();
    // The right answer at the second try ends the round but does not mend it: no fanfare, no
    // stamp, and 3×4 stays にがて on the map, while 3×5, right at once, is できた.
    QCOMPARE(page.danButtons[3]->accessibleDescription(), u"はんこ　なし"_s);
    QCOMPARE(page.map->standing({3, 4}), drill::Standing::Nigate);
    QCOMPARE(page.map->standing({3, 5}), drill::Standing::Dekita);
    QVERIFY(page.nigateButton->isEnabled());
}

void KenteiTest::keyGoesOnWithoutWaiting() {
    Stand stand;
    Kentei page(stand);
    page.show();
    page.openRecord();
    page.startDan(2);
    answer(page, u"2"_s);
    QVERIFY(stand.playing); // 2×1's voice still speaking
    // A key sent by QTest goes to the widget named, but the page is shown and the input given the
    // focus so that the key arrives as it would from a child typing.
    page.input->setFocus();
    // The 100 makes keyClick wait that many milliseconds, with events running, before it sends the
    // key. The voice is still playing then, so it is the key and not the end of the voice that
    // brings the next question.
    QTest::keyClick(page.input, Qt::Key_4, Qt::NoModifier, 100);
    QCOMPARE(stand.played.last(), u"Q2_2.wav"_s); // on at once
    QCOMPARE(page.input->text(), u"4"_s);         // and the key is the next answer
    // Enter hands in the 4 that was typed over the voice; 2×2 is right, so its fact is played.
    QTest::keyClick(page.input, Qt::Key_Return);
    QCOMPARE(stand.played.last(), u"#2_2.wav"_s);
}

void KenteiTest::escapeLeavesTheRound() {
    Stand stand;
    Kentei page(stand);
    page.show();
    page.openRecord();
    page.startDan(5);
    answer(page, u"5"_s);
    QTest::keyClick(page.input, Qt::Key_Escape);
    QVERIFY(!page.inRound());
    QCOMPARE(page.answers().size(), 1); // what was answered is kept
    // One right answer of nine is kept in the record but earns no stamp.
    QCOMPARE(page.danButtons[5]->accessibleDescription(), u"はんこ　なし"_s);
}

void KenteiTest::reviewMixesNigateAmongKnown() {
    Stand stand;
    Kentei page(stand);
    page.openRecord();
    page.startDan(6);
    // Rising order again, with 6×7 coming back as the tenth question. The round makes two kinds of
    // にがて: n = 6 is 6×7, answered 41 instead of 42, and n = 7 is 6×8, answered rightly but after
    // 6.5 seconds where the others take one.
    for (int n = 0; n < 10; ++n) {
        const int j = stand.played.last().mid(3, 1).toInt();
        stand.clock.now += (n == 7 ? 6500 : 1000);               // 6×8: right, but slow
        answer(page, n == 6 ? u"41"_s : QString::number(6 * j)); // 6×7 wrong
        stand.playing = false;
        // Gives the page time to see that the voice has ended and to ask the next question. Were
        // it too short, the last name would still be "#6_3.wav", say, and the next turn would read
        // the same 3 again. A fixed wait also suits the last turn, which no question follows.
        QTest::qWait(60);
    }
    page.leaveRound();
    const std::vector<drill::Fact> nigate = page.nigateFacts();
    QCOMPARE(nigate.size(), std::size_t(2));
    QCOMPARE(nigate[0], (drill::Fact{6, 7}));
    QCOMPARE(nigate[1], (drill::Fact{6, 8}));
    // Empties the list so that the names checked from here on can only come from the review.
    stand.played.clear();
    QTest::mouseClick(page.nigateButton, Qt::LeftButton);
    QVERIFY(page.inRound());
    QCOMPARE(stand.played.last(), u"Q6_7.wav"_s); // the にがて fact first
    answer(page, u"42"_s);
    stand.playing = false;
    // After the answer the last name is "#6_7.wav", so this waits until a question is played. That
    // question must be neither of the two にがて facts: one already known is put between them.
    QTRY_VERIFY(stand.played.last().startsWith(u"Q6_"_s));
    const QString known = stand.played.last();
    QVERIFY2(known != u"Q6_7.wav"_s && known != u"Q6_8.wav"_s, qPrintable(known));
}

void KenteiTest::recordThatCannotBeUsed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("damaged") << u"damaged"_s << u"こわれていた"_s;
    QTest::newRow("from a newer version") << u"newer"_s << u"あたらしい　かずっこ"_s;
    QTest::newRow("folder cannot be written") << u"unwritable"_s << u"きろくを　のこせない"_s;
}

void KenteiTest::recordThatCannotBeUsed() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    Stand stand;
    ui::KenteiPlaces places = stand.places();
    // A reference into places: setting storePath below changes where the page will look for its
    // record. It must not be used once places has been moved into the page.
    QString& storePath = places.record.homePath;
    QDir().mkpath(stand.data.filePath(u"kazukko"_s));
    if (kind == u"damaged"_s) {
        QVERIFY(writeFile(storePath, "not a database at all"));
    } else if (kind == u"newer"_s) {
        // A real store makes the file first, so it is a sound database in every other way; only
        // its version is then raised to 99. SQLite keeps user_version in the file itself, where
        // the page finds it on opening.
        services::ProgressStore made(storePath);
        QCOMPARE(made.open(), services::ProgressStore::Status::Ready);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bump"_s);
        db.setDatabaseName(storePath);
        QVERIFY(db.open());
        QSqlQuery(db).exec(u"PRAGMA user_version = 99"_s);
        db.close();
    } else {
        // An ordinary file stands where the folder of the record would have to be. No database can
        // be made beneath it, whatever rights the user running the test has.
        QVERIFY(writeFile(stand.data.filePath(u"blocked"_s), "a file"));
        storePath = stand.data.filePath(u"blocked/progress.sqlite"_s);
    }
    // Done outside the block on purpose: Qt wants every QSqlDatabase and query on a connection
    // gone before it is removed, and warns otherwise. For the other two kinds no such connection
    // exists and the call does nothing.
    QSqlDatabase::removeDatabase(u"bump"_s);
    Kentei page(stand.services(), std::move(places));
    page.openRecord(); // never throws, never crashes
    QVERIFY2(page.statusText().contains(says), qPrintable(page.statusText()));

    // The drills work all the same, and the stamp shows for this session.
    page.startDan(1);
    // In the 段 of 1 the answer is the second factor itself, so the digit read from the question
    // can be typed back as it is.
    for (int n = 0; n < 9; ++n) {
        answer(page, QString::number(stand.played.last().mid(3, 1).toInt()));
        stand.playing = false;
        QTest::qWait(60);
    }
    QTRY_VERIFY(!page.input->isEnabled());
    page.leaveRound();
    QVERIFY(page.danButtons[1]->accessibleDescription().contains(u"あがり"_s));
}

void KenteiTest::builtOnlyWhenShown() {
    ProgramFolder folder;
    QTemporaryDir data;
    const QString record = data.filePath(u"kazukko/progress.sqlite"_s);
    auto form = std::make_unique<ui::TForm1>(folder.executable());
    form->setProgressPath(record);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Neither the page nor its record may exist while another tab is shown: starting the program
    // must not leave a file behind for a child who never opens けんてい.
    QCOMPARE(form->kentei, nullptr);
    QVERIFY(!QFileInfo::exists(record));
    // The page is checked right after this call without waiting, so it has to be built, opened and
    // sized while the tab is changing, not at some later event.
    form->PageControl1->setCurrentWidget(form->TabSheet4);
    QVERIFY(form->kentei);
    QVERIFY(QFileInfo::exists(record));
    QVERIFY(form->kentei->isVisible());
    QCOMPARE(form->kentei->size(), form->TabSheet4->size());
    // Tab from the tabs reaches the page's first control.
    form->PageControl1->tabBar()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->kentei->modeButtons[0]);
    // Its fanfare follows the toolbar's setting; the window's player speaks.
    QTest::mouseClick(form->kentei->danButtons[2], Qt::LeftButton);
    QCOMPARE(QFileInfo(form->player().openFile()).fileName(), u"Q2_1.wav"_s);
}

void KenteiTest::listeningToADan() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    QStringList heard;
    QTimer watch;
    // Looks at the window every 5 ms and notes a file only when it differs from the last one
    // noted, so a voice seen many times is listed once. A QCOMPARE that fails in here leaves only
    // the lambda, but the test still counts as failed.
    connect(&watch, &QTimer::timeout, [&] {
        const QString now = QFileInfo(form.player().openFile()).fileName();
        if (!now.isEmpty() && (heard.isEmpty() || heard.last() != now))
            heard << now;
        if (form.danListener->listening()) {
            // While a fact is spoken its own label must be yellow at every look, so the colour and
            // the voice have to change together.
            const int j = form.danListener->speaking();
            QCOMPARE(form.Lbl[3][j]->palette().color(QPalette::Window), QColor(0xFFF066));
        }
    });
    watch.start(5);
    QTest::mouseClick(form.DanHeaders[3], Qt::LeftButton);
    QVERIFY(form.danListener->listening());
    // Nine real voices are played one after another, which may outlast the five seconds
    // QTRY_VERIFY waits by default.
    QTRY_VERIFY_WITH_TIMEOUT(!form.danListener->listening(), 10000);
    watch.stop();
    QCOMPARE(heard,
             (QStringList{u"#3_1.wav"_s, u"#3_2.wav"_s, u"#3_3.wav"_s, u"#3_4.wav"_s, u"#3_5.wav"_s,
                          u"#3_6.wav"_s, u"#3_7.wav"_s, u"#3_8.wav"_s, u"#3_9.wav"_s}));
    for (int j = 1; j <= 9; ++j) // every colour back
        QCOMPARE(form.Lbl[3][j]->palette().color(QPalette::Window), QColor(0xCC66CC));

    // Any key or click stops it.
    QTest::mouseClick(form.DanHeaders[8], Qt::LeftButton);
    QVERIFY(form.danListener->listening());
    // Shift alone types nothing and moves nothing, yet it counts as a key.
    QTest::keyClick(&form, Qt::Key_Shift);
    QVERIFY(!form.danListener->listening());
    QTest::mouseClick(form.DanHeaders[8], Qt::LeftButton);
    QTest::mouseClick(form.Lbl[1][1], Qt::LeftButton);
    QVERIFY(!form.danListener->listening());
    QCOMPARE(QFileInfo(form.player().openFile()).fileName(),
             u"#1_1.wav"_s); // the click still plays
    // Stopping half-way must put the colour back too, not only reaching the end of the 段.
    QCOMPARE(form.Lbl[8][1]->palette().color(QPalette::Window), QColor(0xCC6666));
}

void KenteiTest::headersByKeyboard() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    form.PageControl1->tabBar()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The arrows go by columns: a header stands above the labels that share its first index. Right
    // and Up from where Tab lands reach header 2, and Down from there leads to Lbl[2][1].
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), form.DanHeaders[2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // stays on the headers
    QCOMPARE(QApplication::focusWidget(), form.DanHeaders[2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(form.danListener->listening());
    QCOMPARE(form.danListener->dan(), 2);
    QCOMPARE(form.DanHeaders[2]->accessibleName(), u"２のだんを　きく"_s);
    // The key that stops the voice is not used up by doing so: it still moves the focus down.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // a key stops it
    QVERIFY(!form.danListener->listening());
    QCOMPARE(QApplication::focusWidget(), form.Lbl[2][1]);
}

void KenteiTest::closingWhileListening() {
    // The close handler deletes the labels; a 段 still speaking must not
    // reach for them afterwards (AddressSanitizer sees it if it does).
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    QTest::mouseClick(form.DanHeaders[5], Qt::LeftButton);
    QVERIFY(form.danListener->listening());
    form.close();
    // The labels are deleted and their pointers cleared during close() itself, while the listener
    // may still be waiting for its voice; it has to check the pointer before it gives a label its
    // colour back.
    QCOMPARE(form.Lbl[5][1], nullptr);
    QTRY_VERIFY(!form.danListener->listening()); // its poll finds the labels gone
    QTest::qWait(600);                           // three more voices' time: none comes
    // The player still holds the first voice, so the listener stopped without going on to 5×2.
    QCOMPARE(QFileInfo(form.player().openFile()).fileName(), u"#5_1.wav"_s);
    QVERIFY(folder.dialogs.shown.empty());
}

void KenteiTest::screenReaderWaitsForTheChild_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("key");
    QTest::newRow("right, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("wrong, Space") << false << int(Qt::Key_Space);
}

void KenteiTest::screenReaderWaitsForTheChild() {
    QFETCH(bool, right);
    QFETCH(int, key);
    Stand stand;
    bool reader = true;
    ui::KenteiServices services = stand.services();
    // The lambda holds a reference, so the test can switch the screen reader off in the middle of
    // the round. The page has to ask each time and not keep the first reply; reader is declared
    // before the page and so outlives it.
    services.screenReader = [&reader] { return reader; };
    Kentei page(services, stand.places());
    page.show();
    page.openRecord();
    page.startDan(2);
    answer(page, right ? u"2"_s : u"5"_s);
    // The feedback is spoken whole: it says how to go on, and nothing goes on
    // by itself once the voice has ended.
    const QString spoken = page.announcer->spoken();
    QVERIFY2(spoken.endsWith(u"エンター で　つぎへ"_s), qPrintable(spoken));
    QVERIFY2(!spoken.contains(u"！"_s) && !spoken.contains(u"○"_s), qPrintable(spoken));
    if (right)
        QVERIFY2(spoken.startsWith(u"せいかい"_s), qPrintable(spoken));
    QVERIFY(page.hint->text().contains(u"Enter で　つぎへ"_s));
    stand.playing = false;
    // Five times the 60 ms that other tests allow for the next question to come, so a page that
    // went on by itself would be caught here.
    QTest::qWait(300);
    QCOMPARE(page.question->text(), u"２×１＝"_s);
    QCOMPARE(stand.played.last(), right ? u"#2_1.wav"_s : u"#2_1.wav"_s);

    // Either key only leaves the feedback. Space is the harder case, as it is also a character
    // that the input could have taken.
    QTest::keyClick(page.input, Qt::Key(key));
    QCOMPARE(page.question->text(), u"２×２＝"_s);
    QCOMPARE(stand.played.last(), u"Q2_2.wav"_s);
    QVERIFY(page.input->text().isEmpty()); // Space went on; it typed nothing

    // The screen reader is gone: the round goes on by itself again.
    reader = false;
    answer(page, u"4"_s);
    stand.playing = false;
    QTRY_COMPARE(page.question->text(), u"２×３＝"_s);
}

void KenteiTest::roundEndIsTheLastChange() {
    // Everything that changes at the end of a round has changed by the time
    // the notice turns up: a screen reader drops a notice that is queued
    // behind a flood of changes.
    Stand stand;
    Kentei page(stand);
    page.show();
    page.openRecord();
    page.startDan(1);
    // Answers 1×1 to 1×8 and stops with 1×9 on the screen, so that the last answer can be watched
    // alone. The question after j is j + 1, hence 0xFF11: for j = 8 it gives 0xFF19, ９.
    for (int j = 1; j <= 8; ++j) {
        answer(page, QString::number(j));
        stand.playing = false;
        QTRY_COMPARE(page.question->text(), u"１×%1＝"_s.arg(QChar(char16_t(0xFF11 + j))));
    }
    // Takes a picture of the page at the very moment the notice is shown. Looking after the event
    // would not do, because changes made later would then be seen as well. Returning false lets
    // the event go on to the notice.
    struct Snapshot final : QObject {
        ui::KenteiPage* page;
        QStringList seen;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show)
                seen << page->danButtons[1]->accessibleDescription()
                     << page->map->cell({1, 9})->accessibleName()
                     << page->map->accessibleDescription().section(u"　にがて"_s, 0, 0)
                     << QString::number(page->backButton->hasFocus())
                     << page->question->accessibleName();
            return false;
        }
    } snapshot;
    snapshot.page = &page;
    page.announcer->notice()->installEventFilter(&snapshot);
    answer(page, u"9"_s);
    // Each Show adds five strings, so five means that the notice turned up exactly once. The same
    // holds for the five compared at the end of the round.
    QCOMPARE(snapshot.seen.size(), 5); // the feedback's notice: the round goes on
    snapshot.seen.clear();
    stand.playing = false;
    QTRY_VERIFY(!page.input->isEnabled());
    // In order: the stamp, the name of the last cell, the count on the map without its にがて part,
    // the focus on the back button ("1" for true), and the question's name, already empty.
    QCOMPARE(snapshot.seen, (QStringList{u"はんこ　あがり"_s, u"１×９　できた"_s, u"できた　9こ"_s,
                                         u"1"_s, QString()}));
    QVERIFY2(page.announcer->spoken().startsWith(u"ごうかく　はんこ　ゲット　じかん"_s),
             qPrintable(page.announcer->spoken()));
    // Nothing is drawn where the question was, and nothing is named there.
    QVERIFY(page.question->text().isEmpty());
}

void KenteiTest::modesAreRadioButtons() {
    Stand stand;
    Kentei page(stand);
    page.show();
    // hasFocus() is true only in the active window, so the checks below would fail at random
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.openRecord();
    for (QPushButton* b : page.modeButtons) {
        // Asks what a screen reader would be told. The buttons are QPushButtons, which would
        // report themselves as plain buttons by default, so the role has to be given on purpose.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
        QCOMPARE(iface->role(), QAccessible::RadioButton);
        QCOMPARE(iface->state().checked, b->isChecked());
        QVERIFY(b->accessibleDescription().contains(u"やじるしキー"_s));
    }
    page.modeButtons[0]->setFocus();
    // An arrow moves the focus and chooses the mode in one step, as in a group of radio buttons;
    // no Space is needed.
    QTest::keyClick(page.modeButtons[0], Qt::Key_Right);
    QCOMPARE(page.mode(), Mode::Sagari);
    QVERIFY(page.modeButtons[1]->hasFocus() && page.modeButtons[1]->isChecked());
    QVERIFY(QAccessible::queryAccessibleInterface(page.modeButtons[1])->state().checked);
    QTest::keyClick(page.modeButtons[1], Qt::Key_Right);
    QCOMPARE(page.mode(), Mode::Barabara);
    QTest::keyClick(page.modeButtons[2], Qt::Key_Left);
    QCOMPARE(page.mode(), Mode::Sagari);
    // One tab stop: Tab leaves the modes at once.
    QTest::keyClick(page.modeButtons[1], Qt::Key_Tab);
    QVERIFY(!page.modeButtons[0]->hasFocus() && !page.modeButtons[2]->hasFocus());
}

void KenteiTest::mapByKeyboard() {
    Stand stand;
    Kentei page(stand);
    page.resize(664, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.openRecord();
    page.startDan(3);
    for (int j = 1; j <= 9; ++j) {
        answer(page, QString::number(j == 2 ? 7 : 3 * j)); // 3×2 wrong: にがて
        stand.playing = false;
        if (j < 9)
            QTRY_COMPARE(page.question->text(), u"３×%1＝"_s.arg(QChar(char16_t(0xFF10 + j + 1))));
    }
    // The nine facts are through, and 3×2, answered 7, comes back before the round can end.
    QTRY_COMPARE(page.question->text(), u"３×２＝"_s); // asked again
    answer(page, u"6"_s);
    stand.playing = false;
    QTRY_VERIFY(!page.input->isEnabled());
    page.leaveRound();

    // The map is in the page's tab order, one stop; the arrows move a frame.
    const QList<QWidget*> order = page.tabOrder();
    QWidget* first = page.map->cell({1, 1});
    QVERIFY(order.contains(first));
    // Counts the cells that Tab can stop at. Cells out of the tab order may still take the focus
    // by arrow or click, since only the TabFocus bit is looked at. With more than one stop a child
    // would have to tab through up to 81 cells.
    int stops = 0;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            stops += bool(page.map->cell({i, j})->focusPolicy() & Qt::TabFocus);
    QCOMPARE(stops, 1);
    first->setFocus(Qt::TabFocusReason);
    auto* frame = page.map->findChild<ui::FocusFrame*>();
    QVERIFY(frame && frame->isVisible());
    const QMargins m = frame->margins();
    // The frame lies around the cell, larger by its margins on each side, and must follow at each
    // move.
    QCOMPARE(frame->geometry(), first->geometry().marginsAdded(m));
    QCOMPARE(first->accessibleName(), u"１×１　まだ"_s);
    // Right raises the first factor and Down the second: from 1×1 two steps right and one down
    // give 3×2.
    QTest::keyClick(first, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), page.map->cell({3, 2}));
    QCOMPARE(QApplication::focusWidget()->accessibleName(), u"３×２　にがて"_s);
    QCOMPARE(frame->geometry(), page.map->cell({3, 2})->geometry().marginsAdded(m));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), u"３×３　できた"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), page.map->cell({9, 9}));
}

namespace {
// How much of a box the text inks, against the square of its font's size:
// the same for the same weight at any size.
double ink(QWidget* box) {
    // In 8-bit grey white is 255 and black 0, so 255 minus the value is how dark a pixel is.
    // Half-dark edges count in part, which keeps smoothed glyphs comparable.
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    qint64 dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += 255 - qGray(image.pixel(x, y));
    // The font must be set in pixels, as pixelSize() is -1 for one set in points. Example: ink
    // worth 400 black pixels at 40 px gives 400 / 1600 = 0.25; at 80 px the same shape inks 1600,
    // and 1600 / 6400 is 0.25 again.
    const double side = box->font().pixelSize();
    return double(dark) / 255.0 / (side * side);
}
} // namespace

void KenteiTest::answerStaysBold() {
    // The answer's digits as bold at every zoom as at 100 %: past 64 px Qt
    // draws a glyph from its outline, and lost the bold the IPA fonts get.
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    // A fixed screen, so the zoom steps do not depend on the machine running the test. At 200 %
    // the 664 × 405 becomes 1328 × 810, which still fits into 1920 × 1080.
    form.zoomControl->setScreenSource([] {
        return zoom::Screen{QSizeF(664, 405), QSizeF(), QSizeF(1920, 1080)};
    });
    form.PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(form.kentei);
    form.kentei->startDan(7);
    // Set but not handed in, so the same two digits stay in the box for all five pictures.
    form.kentei->input->setText(u"56"_s);
    form.kentei->input->setCursorPosition(0);
    form.kentei->input->clearFocus(); // no cursor in the picture
    const double at100 = ink(form.kentei->input);
    QVERIFY(at100 > 0);
    for (int percent : {125, 150, 175, 200}) {
        form.zoomControl->zoomIn();
        QCOMPARE(form.zoomControl->percent(), percent);
        const double now = ink(form.kentei->input);
        // Room for rounding and smoothing, which differ with the size: 0.20 at 100 % allows 0.17
        // to 0.24. Digits that fell back to the normal weight would ink less and drop below the
        // lower bound.
        QVERIFY2(now > at100 * 0.85 && now < at100 * 1.2,
                 qPrintable(u"%1 %: %2 against %3 at 100 %"_s.arg(percent).arg(now).arg(at100)));
    }
}

// The class is known only in this source file, so this function is how it is started from outside.
// For the same reason its moc output is included at the end of the file.
int runKenteiTests(int argc, char** argv) {
    KenteiTest test;
    return testing::run(test, argc, argv);
}

#include "tst_kentei.moc"
