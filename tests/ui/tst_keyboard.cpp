// Keyboard and screen-reader use: the fact pages as one tab stop each, the
// toolbar keys, every kind of press on a sound button, and the quiz result
// line that a child who cannot hear the beep can read.
#include "fixture.h"
#include "testmain.h"

#include "ui/child/FactKeyboard.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/Speech.h"
#include "ui/window/AboutU.h"
#include "ui/window/ZoomControl.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Keys {
    QList<int> keys; // Qt::Key | modifiers
};

void press(const QList<int>& keys) {
    for (int k : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
}

// Tab from the tab bar to the page's facts; returns the focused fact.
QWidget* tabIntoFacts(ui::TForm1& form, QWidget* page) {
    form.PageControl1->setCurrentWidget(page);
    form.PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (page == form.TabSheet2) // the answer box comes first
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void factMoves_data();
    void factMoves();
    void frameLeavesTheFactAsItIs_data();
    void frameLeavesTheFactAsItIs();
    void tablePageSpeaksByKey_data();
    void tablePageSpeaksByKey();
    void practicePageWritesAndAnnounces();
    void clicksStillGiveNoFocus();
    void soundButtonPresses_data();
    void soundButtonPresses();
    void toolbarKeysAndNames();
    void resultLine_data();
    void resultLine();
    void screenReaderView();
    void spokenWords_data();
    void spokenWords();
    void toolbarByKeyboard();
    void quizCellsByEar();
    void namesThatTellNoAnswer();
};

void KeyboardTest::factMoves_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QPoint>("fact"); // (i, j) after the keys
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("start") << QList<int>{} << QPoint(1, 1);
    QTest::newRow("to 7×8") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                                          Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                                          Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Down,
                                          Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Down,
                                          Qt::Key_Down}
                            << QPoint(7, 8);
    QTest::newRow("stops at the edges")
        << QList<int>{Qt::Key_Left, Qt::Key_End | ctrl, Qt::Key_Right, Qt::Key_Down}
        << QPoint(9, 9);
    QTest::newRow("End: last column of the row")
        << QList<int>{Qt::Key_Down, Qt::Key_End} << QPoint(9, 2);
    QTest::newRow("Home: first column of the row")
        << QList<int>{Qt::Key_End, Qt::Key_Down, Qt::Key_Down, Qt::Key_Home} << QPoint(1, 3);
    QTest::newRow("Ctrl+End, Ctrl+Home") << QList<int>{Qt::Key_End | ctrl} << QPoint(9, 9);
    QTest::newRow("Ctrl+Home back")
        << QList<int>{Qt::Key_End | ctrl, Qt::Key_Home | ctrl} << QPoint(1, 1);
    QTest::newRow("Page Down, Page Up")
        << QList<int>{Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Up} << QPoint(2, 8);
    QTest::newRow("Tab leaves, Shift+Tab comes back to the same fact")
        << QList<int>{Qt::Key_Right, Qt::Key_Tab, Qt::Key_Backtab} << QPoint(2, 1);
}

void KeyboardTest::factMoves() {
    QFETCH(QList<int>, keys);
    QFETCH(QPoint, fact);
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    for (QWidget* page : {form.TabSheet1, form.TabSheet2}) {
        QWidget* first = tabIntoFacts(form, page);
        QCOMPARE(first, page == form.TabSheet1 ? static_cast<QWidget*>(form.Lbl[1][1])
                                               : static_cast<QWidget*>(form.Btn[1][1]));
        press(keys);
        QWidget* expected = page == form.TabSheet1
                                ? static_cast<QWidget*>(form.Lbl[fact.x()][fact.y()])
                                : static_cast<QWidget*>(form.Btn[fact.x()][fact.y()]);
        QCOMPARE(QApplication::focusWidget(), expected);
        // Only that fact is a tab stop, and the frame is drawn around it.
        int stops = 0;
        for (QWidget* w : page->findChildren<QWidget*>())
            stops += w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
                     (w->objectName().startsWith(u"LBl"_s) || w->objectName().startsWith(u"Btn"_s));
        QCOMPARE(stops, 1);
        auto* frame = page->findChild<ui::FocusFrame*>(u"FactFocusFrame"_s);
        QVERIFY(frame && frame->isVisible());
        const QMargins m = frame->margins();
        QCOMPARE(frame->geometry(), expected->geometry().marginsAdded(m));
        folder.form->setFocus(); // leave the page: the frame goes
        QVERIFY(!frame->isVisible());
    }
    folder.dialogs.shown.clear();
}

void KeyboardTest::frameLeavesTheFactAsItIs_data() {
    QTest::addColumn<int>("percent");
    for (int percent : {100, 150, 200})
        QTest::newRow(qPrintable(u"%1 %"_s.arg(percent))) << percent;
}

namespace {
int scaled(int base, const ui::TForm1& form) {
    return int(std::lround(base * form.zoomControl->factor()));
}
} // namespace

void KeyboardTest::frameLeavesTheFactAsItIs() {
    // The frame goes around the fact, never over its digits: what the fact
    // shows is the same with the frame as without it, and the frame is seen.
    QFETCH(int, percent);
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    form.zoomControl->setScreenSource([] {
        return zoom::Screen{QSizeF(664, 405), QSizeF(), QSizeF(1920, 1080)};
    });
    while (form.zoomControl->percent() < percent)
        form.zoomControl->zoomIn();
    QCOMPARE(form.zoomControl->percent(), percent);
    for (QWidget* page : {form.TabSheet1, form.TabSheet2}) {
        form.PageControl1->setCurrentWidget(page);
        QWidget* fact = page == form.TabSheet1 ? static_cast<QWidget*>(form.Lbl[7][8])
                                               : static_cast<QWidget*>(form.Btn[7][8]);
        // A label is compared whole (its digits start at its top edge); a
        // button inside the ring its style draws when it has the focus.
        const int ring = page == form.TabSheet1 ? 0 : scaled(3, form);
        const QRect inside = fact->geometry().adjusted(ring, ring, -ring, -ring);
        const QImage bare = page->grab(inside).toImage();
        // Nor over the facts above and below it, whose digits start at their top too.
        const QRect above = form.Lbl[7][7]->geometry();
        const QRect below = form.Lbl[7][9]->geometry();
        const QImage bareAbove = form.TabSheet1->grab(above).toImage();
        const QImage bareBelow = form.TabSheet1->grab(below).toImage();
        QCOMPARE(tabIntoFacts(form, page), page == form.TabSheet1
                                               ? static_cast<QWidget*>(form.Lbl[1][1])
                                               : static_cast<QWidget*>(form.Btn[1][1]));
        press({Qt::Key_End | int(Qt::ControlModifier), Qt::Key_Left, Qt::Key_Left, Qt::Key_Up});
        QCOMPARE(QApplication::focusWidget(), fact);
        auto* frame = page->findChild<ui::FocusFrame*>(u"FactFocusFrame"_s);
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(page->grab(inside).toImage(), bare);
        if (page == form.TabSheet1) {
            QCOMPARE(form.TabSheet1->grab(above).toImage(), bareAbove);
            QCOMPARE(form.TabSheet1->grab(below).toImage(), bareBelow);
        }
        const QRect around = frame->geometry();
        const QImage framed = page->grab(around).toImage();
        QCOMPARE(framed.pixelColor(0, around.height() / 2), QColor(Qt::black));
        QCOMPARE(framed.pixelColor(around.width() / 2, 0), QColor(Qt::black));
        QCOMPARE(framed.pixelColor(frame->margins().left() - 1, around.height() / 2),
                 QColor(Qt::white));
    }
    folder.dialogs.shown.clear();
}

void KeyboardTest::tablePageSpeaksByKey_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void KeyboardTest::tablePageSpeaksByKey() {
    QFETCH(int, key);
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    tabIntoFacts(form, form.TabSheet1);
    press({Qt::Key_End | int(Qt::ControlModifier), Qt::Key_Left, Qt::Key_Left, Qt::Key_Up});
    QCOMPARE(QApplication::focusWidget(), form.Lbl[7][8]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QFileInfo(form.player().openFile()).fileName(), u"#7_8.wav"_s);
    QVERIFY(folder.dialogs.shown.empty());

    // The same player and the same errors as a click.
    QVERIFY(QFile::remove(folder.path(u"#7_8.wav"_s)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(folder.dialogs.texts(Shown::Error).size(), 1);
    QVERIFY(folder.dialogs.texts(Shown::Error)[0].startsWith(
        u"サウンドファイル「#7_8.wav」を開けません: "_s));
}

void KeyboardTest::practicePageWritesAndAnnounces() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    tabIntoFacts(form, form.TabSheet2);
    press({Qt::Key_End, Qt::Key_PageDown, Qt::Key_Up});
    QCOMPARE(QApplication::focusWidget(), form.Btn[9][8]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString line = u"9×8= 72 ( く　は　ななじゅうに )"_s;
    QCOMPARE(form.Edit1->text(), line);
    QCOMPARE(form.announcer->text(), line);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(form.Edit1->text(), u"8×8= 64 ( はっ　ぱ　ろくじゅうし )"_s);
    QCOMPARE(QApplication::focusWidget(), form.Btn[8][8]); // the focus stays on the facts
    QCOMPARE(form.Label10->buddy(), form.Edit1);
}

void KeyboardTest::clicksStillGiveNoFocus() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    form.PageControl1->tabBar()->setFocus();
    QWidget* before = QApplication::focusWidget();
    QTest::mouseClick(form.Lbl[3][4], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), before);
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    form.Edit1->setFocus();
    QTest::mouseClick(form.Btn[1][1], Qt::LeftButton); // the tab stop, clicked
    QCOMPARE(QApplication::focusWidget(), form.Edit1);
    QTest::mouseClick(form.ToolBtnEffectOn, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), form.Edit1);
}

void KeyboardTest::soundButtonPresses_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << u"click"_s;
    QTest::newRow("key") << u"key"_s;
    QTest::newRow("accessibility press") << u"press"_s;
    QTest::newRow("accessibility toggle") << u"toggle"_s;
}

void KeyboardTest::soundButtonPresses() {
    QFETCH(QString, how);
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    QVERIFY(!QFileInfo::exists(folder.ini())); // setting from code at start writes nothing
    const auto pressButton = [&](QToolButton* button, Qt::Key key) {
        if (how == u"click"_s) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (how == u"key"_s) {
            QTest::keyClick(&form, key);
        } else {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(how == u"press"_s
                                                   ? QAccessibleActionInterface::pressAction()
                                                   : QAccessibleActionInterface::toggleAction());
        }
    };
    pressButton(form.ToolBtnEffectOn, Qt::Key_F7);
    QTRY_COMPARE(readAll(folder.ini()), QByteArray("[Option]\neffect=1\n"));
    QVERIFY(form.ToolBtnEffectOn->isChecked() && !form.ToolBtnEffectOff->isChecked());
    pressButton(form.ToolBtnEffectOff, Qt::Key_F8);
    QTRY_COMPARE(readAll(folder.ini()), QByteArray("[Option]\neffect=0\n"));
    QVERIFY(form.ToolBtnEffectOff->isChecked() && !form.ToolBtnEffectOn->isChecked());
    // Pressing the button that is already down writes again and keeps it down.
    QVERIFY(QFile::remove(folder.ini()));
    pressButton(form.ToolBtnEffectOff, Qt::Key_F8);
    QTRY_COMPARE(readAll(folder.ini()), QByteArray("[Option]\neffect=0\n"));
    QVERIFY(form.ToolBtnEffectOff->isChecked());
    QVERIFY(folder.dialogs.shown.empty());
}

void KeyboardTest::toolbarKeysAndNames() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    const struct {
        QToolButton* button;
        QString name;
        QKeySequence key;
    } expected[] = {
        {form.ToolBtnExit, u"おわる"_s, QKeySequence(u"Ctrl+Q"_s)},
        {form.ToolBtnEffectOn, u"こうかおん　あり"_s, QKeySequence(Qt::Key_F7)},
        {form.ToolBtnEffectOff, u"こうかおん　なし"_s, QKeySequence(Qt::Key_F8)},
        // Heard without the brackets, which would be read out as カギ; the
        // tooltip keeps them.
        {form.ToolButton3, u"かずっこ　について"_s, QKeySequence(Qt::Key_F9)},
        {form.ToolButton2, u"ヘルプ"_s, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& e : expected) {
        QCOMPARE(e.button->accessibleName(), e.name);
        QCOMPARE(e.button->shortcut(), e.key);
        QVERIFY2(e.button->toolTip().contains(e.key.toString(QKeySequence::NativeText)),
                 qPrintable(e.button->toolTip()));
        QVERIFY(e.button != form.ToolButton3 || e.button->toolTip().startsWith(u"「かずっこ」"_s));
        QVERIFY(!(e.button->focusPolicy() & Qt::ClickFocus)); // clicks still take no focus
    }
    // None of the keys is one the quiz grid uses itself.
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    form.StringGrid1->setFocus();
    const QPoint cell(form.StringGrid1->currentColumn(), form.StringGrid1->currentRow());
    QTest::keyClick(form.StringGrid1, Qt::Key_F7);
    QTRY_VERIFY(form.ToolBtnEffectOn->isChecked()); // a key is an animated click
    QCOMPARE(QPoint(form.StringGrid1->currentColumn(), form.StringGrid1->currentRow()), cell);
    QVERIFY(!form.StringGrid1->editor());

    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(form.Lbl[1][1], nullptr); // the close handler ran
}

void KeyboardTest::resultLine_data() {
    QTest::addColumn<bool>("fill");
    QTest::newRow("two blanks left") << false;
    QTest::newRow("all filled") << true;
}

void KeyboardTest::resultLine() {
    QFETCH(bool, fill);
    ProgramFolder folder;
    std::vector<int> values(81, 0);
    values[2 * 9 + 3] = 99; // (3, 4) blank
    values[8 * 9 + 8] = 99; // (9, 9) blank
    folder.useRandom(values);
    ui::TForm1& form = folder.open();
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    QCOMPARE(form.LabelResult->text(), QString());
    if (fill) {
        form.StringGrid1->setCell(3, 4, u"12"_s);
        form.StringGrid1->setCell(9, 9, u"８１"_s);
    }
    QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    if (fill) {
        QCOMPARE(form.LabelResult->text(), u"ぜんぶ　○に　なりました！"_s);
        QCOMPARE(folder.dialogs.texts(Shown::Message), QStringList{u"よくできました！！"_s});
    } else {
        QCOMPARE(form.LabelResult->text(), u"○が　ない　マス：2こ"_s);
        QCOMPARE(folder.dialogs.beeps(), 1);
        // Mend one, check again: the line follows.
        form.StringGrid1->setCell(3, 4, u"12"_s);
        QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
        QCOMPARE(form.LabelResult->text(), u"○が　ない　マス：1こ"_s);
    }
    QVERIFY(form.LabelResult->isVisible());
    QVERIFY2(form.LabelResult->fontMetrics().horizontalAdvance(form.LabelResult->text()) <=
                 form.LabelResult->width(),
             "the line does not fit");
    QVERIFY(form.LabelResult->geometry().top() >= form.BtnKotae->geometry().bottom());
    QVERIFY(form.LabelResult->geometry().bottom() < form.TabSheet3->height());
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.LabelResult->text(), QString());
}

void KeyboardTest::screenReaderView() {
    // What the interfaces say; the AT-SPI test reads the same over D-Bus.
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    QCOMPARE(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Window);

    QAccessibleInterface* fact = QAccessible::queryAccessibleInterface(form.Lbl[7][8]);
    QCOMPARE(fact->role(), QAccessible::Button);
    QCOMPARE(fact->text(QAccessible::Name), u"7×8= 56"_s);
    QCOMPARE(fact->text(QAccessible::Description), u"しち　は　ごじゅうろく"_s);
    QVERIFY(fact->actionInterface());
    fact->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(QFileInfo(form.player().openFile()).fileName(), u"#7_8.wav"_s);

    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(form.PageControl1->tabBar());
    QCOMPARE(tabs->childCount(), 4);
    QVERIFY(tabs->child(0)->state().selected);
    QVERIFY(!tabs->child(2)->state().selected);
    form.PageControl1->setCurrentIndex(2);
    QVERIFY(!tabs->child(0)->state().selected);
    QVERIFY(tabs->child(2)->state().selected);
    QCOMPARE(tabs->child(2)->text(QAccessible::Name), u"もんだい"_s);
    tabs->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(form.PageControl1->currentIndex(), 1);

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(form.StringGrid1);
    QCOMPARE(grid->text(QAccessible::Name), u"くくの　もんだい"_s);
    // A table by its interface, not its role: Up and Down read one cell,
    // not the whole row a screen reader reads in a table.
    QCOMPARE(grid->role(), QAccessible::Grouping);
    QVERIFY(grid->tableInterface());
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(2, 4);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name).left(4), u"４×２　"_s);
    // The top row and the first column hold the factors; a cell's name says
    // both, so no header is read out again at each move.
    QCOMPARE(grid->tableInterface()->cellAt(0, 4)->text(QAccessible::Name), u"4"_s);
    QCOMPARE(grid->tableInterface()->cellAt(2, 0)->text(QAccessible::Name), u"2"_s);
    QVERIFY(cell->tableCellInterface()->columnHeaderCells().isEmpty());
    QVERIFY(cell->tableCellInterface()->rowHeaderCells().isEmpty());
    QCOMPARE(grid->indexOfChild(cell), 24); // as the grid's own focus news numbers it
    QCOMPARE(grid->tableInterface()->columnDescription(3), u"3"_s);
    QCOMPARE(grid->tableInterface()->rowDescription(4), u"4"_s);

    QAccessibleInterface* on = QAccessible::queryAccessibleInterface(form.ToolBtnEffectOn);
    QVERIFY(!on->state().checked);
    form.ToolBtnEffectOn->setChecked(true);
    QVERIFY(on->state().checked);

    QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(form.Edit1);
    QCOMPARE(answer->text(QAccessible::Name), u"こたえとせつめい"_s);
    // The result line is news once: its notification turns up when it is
    // written and stays away once the page has been left, so coming back
    // says nothing; the line itself is still seen.
    QAccessibleInterface* notice =
        QAccessible::queryAccessibleInterface(form.LabelResult->notice());
    QCOMPARE(notice->role(), QAccessible::Notification);
    // Inside a status bar: a screen reader says the line without its word
    // for a notification, which the Japanese voice cannot say.
    QCOMPARE(notice->parent()->role(), QAccessible::StatusBar);
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    form.LabelResult->announce(u"○が　ない　マス：3こ"_s, u"まるが　ない　マスは　3こ"_s);
    QVERIFY(form.LabelResult->notice()->isVisible());
    QCOMPARE(notice->text(QAccessible::Name), u"まるが　ない　マスは　3こ"_s);
    QCOMPARE(form.LabelResult->text(), u"○が　ない　マス：3こ"_s);
    form.PageControl1->setCurrentWidget(form.TabSheet1);
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    QVERIFY(form.LabelResult->isVisible());
    QVERIFY(!form.LabelResult->notice()->isVisible());
    // Nothing to say: nothing turns up.
    form.LabelResult->announce(QString());
    QVERIFY(!form.LabelResult->notice()->isVisible());
}

void KeyboardTest::spokenWords_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("circle") << u" ○"_s << u"まる"_s;
    QTest::newRow("result line") << u"○が　ない　マス：33こ"_s << u"まるが　ない　マス　33こ"_s;
    QTest::newRow("two marks at the end") << u"よくできました！！"_s << u"よくできました"_s;
    QTest::newRow("mark between words")
        << u"ごうかく！　はんこ　ゲット！"_s << u"ごうかく　はんこ　ゲット"_s;
    QTest::newRow("ASCII marks") << u"OK!: done"_s << u"オーケー　done"_s;
    // 。 is no まる, and 、 no テン.
    QTest::newRow("sentences") << u"まちがい。この　もんだいは、あとで"_s
                               << u"まちがい　この　もんだいは　あとで"_s;
    QTest::newRow("question") << u"だれが　やる？"_s << u"だれが　やる"_s;
    QTest::newRow("brackets and a colon") << u"「たろう」を　けしますか？（CSV：のこす）"_s
                                          << u"たろう　を　けしますか　シーエスブイ　のこす"_s;
    QTest::newRow("a lone dash means none") << u"7の段　時間　―"_s << u"7のだん　じかん　なし"_s;
    QTest::newRow("two lone dashes") << u"―　―"_s << u"なし　なし"_s;
    QTest::newRow("a dash inside is a pause") << u"7－2"_s << u"7　2"_s;
    QTest::newRow("the long vowel stays") << u"ルーシー・ケン"_s << u"ルーシー　ケン"_s;
    QTest::newRow("a slash") << u"https://example/"_s << u"https"_s + u"　example"_s;
    QTest::newRow("map marks") << u"○ できた　△ にがて"_s << u"まる できた　さんかく にがて"_s;
    QTest::newRow("nothing to change") << u"３×４＝１２"_s << u"３×４＝１２"_s;
    QTest::newRow("empty") << QString() << QString();
}

void KeyboardTest::spokenWords() {
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(ui::forSpeech(shown), spoken);
}

void KeyboardTest::toolbarByKeyboard() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    auto* frame = form.ToolBar1->findChild<ui::FocusFrame*>();
    QVERIFY(frame);
    QVERIFY(!frame->isVisible()); // nothing shows until the keyboard is used
    // A click is a click: no focus, no frame.
    QTest::mouseClick(form.ToolBtnEffectOff, Qt::LeftButton);
    QVERIFY(!form.ToolBtnEffectOff->hasFocus());
    QVERIFY(!frame->isVisible());

    // Shift+Tab from the tabs reaches the toolbar, the first button framed.
    form.PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.ToolBtnExit);
    QVERIFY(frame->isVisible());
    const QMargins m = frame->margins();
    QCOMPARE(frame->geometry(), form.ToolBtnExit->geometry().marginsAdded(m));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), form.ToolBtnEffectOn);
    QCOMPARE(form.ToolBtnEffectOn->accessibleDescription(), u"キー　エフ7"_s);
    QCOMPARE(form.ToolBtnExit->accessibleDescription(), u"キー　コントロール　キュー"_s);

    // Space presses it as a click does: the option is written, the new state
    // is spoken.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(readAll(folder.ini()), QByteArray("[Option]\neffect=1\n"));
    QCOMPARE(form.announcer->spoken(), u"こうかおん　あり"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QTRY_COMPARE(form.announcer->spoken(), u"こうかおん　なし"_s); // a key clicks a moment later
    QTRY_COMPARE(readAll(folder.ini()), QByteArray("[Option]\neffect=0\n"));

    // End reaches the last button; the toolbar stays one stop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), form.ToolButton2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // no second row
    QCOMPARE(QApplication::focusWidget(), form.ToolButton2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(form.PageControl1->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!frame->isVisible());
}

void KeyboardTest::quizCellsByEar() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(form.StringGrid1);
    const auto name = [&](int col, int row) {
        return grid->tableInterface()->cellAt(row, col)->text(QAccessible::Name);
    };
    form.StringGrid1->setCell(4, 2, QString());
    QCOMPARE(name(4, 2), u"４×２　から"_s);
    form.StringGrid1->setCell(4, 2, u"8"_s);
    QCOMPARE(name(4, 2), u"４×２　8"_s);
    QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    QCOMPARE(name(4, 2), u"４×２　まる"_s);

    // Typing into a cell: the editor belongs to that cell and reads as it.
    form.StringGrid1->setFocus();
    form.StringGrid1->setCurrentCell(3, 5);
    form.StringGrid1->setCell(5, 3, QString());
    QTest::keyClick(form.StringGrid1, Qt::Key_1);
    QTRY_VERIFY(form.StringGrid1->editor());
    QAccessibleInterface* editor =
        QAccessible::queryAccessibleInterface(form.StringGrid1->editor());
    QCOMPARE(editor->text(QAccessible::Name), u"５×３　1"_s);
    QCOMPARE(editor->parent(), grid->tableInterface()->cellAt(3, 5));
    QVERIFY(editor->textInterface());
    QCOMPARE(editor->textInterface()->text(0, -1), u"1"_s);
    // Enter closes the editor; the focus stays on the grid, at that cell.
    QTest::keyClick(form.StringGrid1->editor(), Qt::Key_Return);
    QTRY_VERIFY(!form.StringGrid1->editor());
    QTRY_VERIFY(form.StringGrid1->hasFocus());
    QCOMPARE(form.StringGrid1->currentColumn(), 5);
    QCOMPARE(name(5, 3), u"５×３　1"_s);
}

void KeyboardTest::namesThatTellNoAnswer() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    // A practice question tells only the question; its reading would give
    // the answer away before the press.
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            QCOMPARE(form.Btn[i][j]->accessibleName(), form.Btn[i][j]->text());
            QVERIFY(form.Btn[i][j]->accessibleDescription().isEmpty());
        }
    }
    // The About box tells its name and version.
    ui::TAboutBox about;
    QCOMPARE(about.accessibleDescription(), u"かずっこ　バージョン 1　てん　1"_s);
}

int runKeyboardTests(int argc, char** argv) {
    KeyboardTest test;
    return testing::run(test, argc, argv);
}

#include "tst_keyboard.moc"
