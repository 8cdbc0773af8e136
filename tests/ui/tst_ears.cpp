// What a screen reader is given, heard right: no punctuation that a speech
// synthesizer would read out by name in any name, description or notice of
// any window; the page's name when Ctrl+Tab turns it, from anywhere; the
// chooser's silent moves said; no stack of pages named as one; and the
// grown-ups' view left by Tab from every table.
#include "class_copy.h"
#include "fixture.h"
#include "kentei_stand.h"
#include "testmain.h"

#include "services/ProgressStore.h"
#include "ui/child/ChildChooser.h"
#include "ui/child/DanButton.h"
#include "ui/child/FactMap.h"
#include "ui/child/KenteiPage.h"
#include "ui/grownups/GrownUpsGate.h"
#include "ui/grownups/GrownUpsView.h"
#include "ui/grownups/TeacherView.h"
#include "ui/kit/Announcer.h"
#include "ui/window/AboutU.h"
#include "ui/window/PageKeys.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// What a Japanese symbol table reads out as マル, テン, クエスチョン, カギ,
// カッコ, コロン, マイナス, スラッシュ, ナカテン and the like; and what the
// Japanese voice cannot say at all: kanji, Latin letters, and a decimal
// point, which it drops.
const QRegularExpression ReadOut(u"[。、？?！!「」『』（）()：:－/／・…]"_s);
const QRegularExpression
    Unsayable(u"[。、？?！!「」『』（）()：:－/／・…]|\\p{Han}|[A-Za-zＡ-Ｚａ-ｚ]|\\d\\.\\d"_s);

void heardIn(QAccessibleInterface* a, const QString& where, const QStringList& names,
             QStringList* out, int depth = 0) {
    if (!a || depth > 12)
        return;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description}) {
        QString text = a->text(t);
        for (const QString& name : names)
            text.replace(name, u"なまえ"_s); // a child's name is said as written
        const QRegularExpressionMatch m = Unsayable.match(text);
        if (m.hasMatch())
            *out << u"%1: \"%2\" (%3)"_s.arg(where, a->text(t), m.captured());
    }
    // The widgets among the children are walked on their own.
    for (int k = 0; k < a->childCount(); ++k)
        if (QAccessibleInterface* c = a->child(k);
            c && !(c->object() && c->object()->isWidgetType()))
            heardIn(c, where, names, out, depth + 1);
}

// Every name, description and value a screen reader can be given in `window`.
QStringList unsayable(QWidget* window, const QString& state, const QStringList& names = {}) {
    QStringList out;
    QList<QWidget*> all{window};
    all << window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(window) && !qobject_cast<ui::Notice*>(w))
            continue;
        heardIn(QAccessible::queryAccessibleInterface(w),
                u"%1: %2 %3"_s.arg(state, QString::fromLatin1(w->metaObject()->className()),
                                   w->objectName()),
                names, &out);
    }
    out.removeDuplicates();
    return out;
}

void typeAnswer(QLineEdit* input, const QString& text) {
    input->setText(text);
    QTest::keyClick(input, Qt::Key_Return);
}

} // namespace

class EarsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { folder_ = std::make_unique<ProgramFolder>(); }
    void cleanup() { folder_.reset(); }
    void noPunctuationHeardAnywhere();
    void teacherViewInWords();
    void teacherKeepsTheFocus_data();
    void teacherKeepsTheFocus();
    void pageKeysFromAnywhere_data();
    void pageKeysFromAnywhere();
    void chooserSaysWhatMoved();
    void noStackIsNamed();
    void tabLeavesEveryTableOfTheView();
    void nigateHeardOnlyOnItsTab();
    void seatSaysTheConnectionChanged();
    void seatChooserByKeyboard();
    void seatAsksWhoIsThere();
    void seatWithoutNamesPractises();
    void viewsTabRound();
    void familyNameByItsReading();
    void escapeClosesTheDropDownOnly();
    void viewMapByKeyboard();

private:
    std::unique_ptr<ProgramFolder> folder_;
};

namespace {

// A teacher's seat without a server: its copy of the class filled in, the
// store open on it, the clock at the copy's noon.
struct TeacherSeat {
    QTemporaryDir data;
    testing::ClassCopy copy;
    std::unique_ptr<classroom::ClassStore> store;
    testing::FakeClock clock;

    bool open(const QStringList& names, QString* why) {
        const QString outbox = data.filePath(u"class-outbox.sqlite"_s);
        if (!copy.fill(outbox, names, why))
            return false;
        store = std::make_unique<classroom::ClassStore>(
            copy.config, outbox, u"ears"_s, classroom::LinkTimes{1, 60'000, 60'000, 60'000});
        clock.now = copy.now;
        return store->open();
    }
    ui::TeacherServices services() {
        return {store.get(), QStringLiteral(KAZUKKO_REPORTS_PLUGIN), &clock, data.path()};
    }
};

// The family's view of a child with a round of the 2のだん played, shown
// and active.
bool openFamilyView(Kentei& page, Stand& stand, ui::GrownUpsView** view) {
    showWithRecord(page);
    playRound(page, stand, 2);
    page.openGrownUps();
    *view = page.grownUpsView();
    if (!*view)
        return false;
    (*view)->activateWindow();
    return QTest::qWaitForWindowActive(*view);
}

// A pupils' seat: its copy of a class of `names` (see ClassCopy), and a
// server it cannot reach.
bool seatPlaces(Stand& stand, const QStringList& names, ui::KenteiPlaces* places, QString* why) {
    *places = stand.places();
    testing::ClassCopy copy;
    if (!copy.fill(stand.data.filePath(u"kazukko/class-outbox.sqlite"_s), names, why))
        return false;
    places->record.classConfig = copy.config;
    places->record.classTimes = {1, 60'000, 60'000, 60'000};
    return true;
}

} // namespace

void EarsTest::noPunctuationHeardAnywhere() {
    QTemporaryDir data;
    folder_->form = std::make_unique<ui::TForm1>(folder_->executable());
    ui::TForm1& form = *folder_->form;
    form.setProgressPath(data.filePath(u"progress.sqlite"_s));
    form.setReportsPluginPath(QStringLiteral(KAZUKKO_REPORTS_PLUGIN));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList heard;
    // The window by its name: "ver." would be read with its period.
    QCOMPARE(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name),
             u"かずっこ　バージョン　1　てん　0"_s);
    QCOMPARE(form.windowTitle(), u"かずっこ ver. 1.0"_s);
    QVERIFY(form.accessibleDescription().isEmpty()); // not heard at every return to it
    heard << unsayable(&form, u"table page"_s);
    form.PageControl1->setCurrentIndex(1);
    form.Btn[9][8]->click();
    heard << unsayable(&form, u"practice page"_s);
    form.PageControl1->setCurrentIndex(2);
    form.BtnKotae->click();
    heard << unsayable(&form, u"quiz page"_s);
    form.PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(form.kentei);
    ui::KenteiPage& page = *form.kentei;
    ui::GrownUpsDoor& door = *form.kenteiWiring->door();
    heard << unsayable(&form, u"けんてい"_s);
    page.startDan(2);
    typeAnswer(page.input, u"5"_s); // wrong: 2×1
    heard << unsayable(&form, u"a wrong answer"_s);
    QCOMPARE(page.announcer->spoken(), u"２×１＝２　に　いちが　に"_s); // no まる after it
    for (int n = 0; n < 20 && page.input->isVisible(); ++n) {
        QTest::keyClick(page.input, Qt::Key_Return);
        if (!page.input->isVisible())
            break;
        const QString q = page.question->text();
        typeAnswer(page.input, QString::number(q[0].digitValue() * q[2].digitValue()));
    }
    heard << unsayable(&form, u"the round's end"_s);
    page.leaveRound();
    page.showChooser();
    heard << unsayable(&form, u"chooser"_s);
    page.addChild(u"7"_s);
    heard << unsayable(&form, u"a name refused"_s);
    page.addChild(u"たろう"_s);
    page.addChild(u"はな"_s);
    page.showChooser();
    heard << unsayable(&form, u"chooser of two"_s);
    QTest::keyClick(&page, Qt::Key_Escape);
    door.openGate();
    heard << unsayable(&form, u"gate"_s);
    typeAnswer(door.gate->input, u"1"_s);
    heard << unsayable(&form, u"gate refused"_s);
    QTRY_VERIFY(!door.gate->isVisible());
    door.openGrownUps();
    ui::GrownUpsView* view = door.grownUpsView();
    QVERIFY(view);
    QVERIFY(!view->windowTitle().contains(ReadOut));
    QCOMPARE(QAccessible::queryAccessibleInterface(view)->role(), QAccessible::Window);
    for (int tab = 0; tab < view->tabs->count(); ++tab) {
        view->tabs->setCurrentIndex(tab);
        heard << unsayable(view, u"view, %1"_s.arg(view->tabs->tabText(tab)));
    }
    view->nameEdit->setText(u"たろう"_s);
    view->renameButton->click();
    heard << unsayable(view, u"view, name refused"_s);
    for (const QString& line : heard) // every one: a failure's message is cut short
        qWarning().noquote() << line;
    QVERIFY2(heard.isEmpty(), qPrintable(heard.join(u'\n')));
}

void EarsTest::teacherViewInWords() {
    ui::TForm1& form = folder_->open();
    TeacherSeat seat;
    const QStringList names{u"たろう"_s, u"はなこ"_s, u"龍之介"_s};
    QString why;
    QVERIFY2(seat.open(names, &why), qPrintable(why));
    // It goes away by itself when closed.
    auto* teacher = new ui::TeacherView(seat.services(), &form);
    ui::TeacherView& view = *teacher;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The server turns out to be unreachable: said once, in words, and the
    // line stays to be read again, the last stop of the window.
    QTRY_VERIFY2(view.announcer->spoken().startsWith(u"サーバーにつながりません"_s),
                 qPrintable(view.announcer->spoken()));
    QCOMPARE(view.serverLine->focusPolicy(), Qt::TabFocus);
    QCOMPARE(view.csvButton->nextInFocusChain(), view.serverLine);
    QStringList heard;
    for (int tab = 0; tab < view.tabs->count(); ++tab) {
        view.tabs->setCurrentIndex(tab);
        heard << unsayable(&view, u"teacher's view, %1"_s.arg(view.tabs->tabText(tab)), names);
    }
    view.periodBox->setCurrentIndex(2);
    emit view.periodBox->activated(2);
    heard << unsayable(&view, u"teacher's view, every day"_s, names);
    // The stamps a cell at a time: a table by its interface, not its role,
    // or a screen reader reads the whole row at each Up and Down.
    QAccessibleInterface* stamps = QAccessible::queryAccessibleInterface(view.stampTable);
    QVERIFY(stamps->role() != QAccessible::Table && stamps->tableInterface());
    QCOMPARE(stamps->tableInterface()->rowCount(), 3);
    QAccessibleInterface* cell = stamps->tableInterface()->cellAt(1, 0);
    QVERIFY(cell);
    QVERIFY2(cell->text(QAccessible::Name).startsWith(u"はなこ　1のだん"_s),
             qPrintable(cell->text(QAccessible::Name)));
    QVERIFY(cell->tableCellInterface()->columnHeaderCells().isEmpty());
    // Numbered as the table's own news of focus numbers them, headers first.
    QCOMPARE(stamps->indexOfChild(cell), (1 + 1) * (view.stampTable->columnCount() + 1) + 1);
    QCOMPARE(stamps->child(stamps->indexOfChild(cell)), cell);
    // A window to a screen reader, and a pupil's record in it the teacher's.
    QCOMPARE(QAccessible::queryAccessibleInterface(&view)->role(), QAccessible::Window);
    ui::GrownUpsView* pupil = view.openPupil(1);
    QVERIFY(pupil);
    QCOMPARE(QAccessible::queryAccessibleInterface(pupil)->role(), QAccessible::Window);
    QCOMPARE(QAccessible::queryAccessibleInterface(pupil)->text(QAccessible::Name),
             u"せんせいへ　こどものきろく　かずっこ"_s);
    heard << unsayable(pupil, u"a pupil's record"_s, names);
    pupil->close();
    // The server cannot be reached: the refusal and the connection's line.
    view.nameEdit->setText(u"じろう"_s);
    view.addButton->click();
    QTRY_VERIFY(!view.busy());
    heard << unsayable(&view, u"teacher's view, the server unreachable"_s, names);
    view.close();
    ui::TAboutBox about(&form);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    heard << unsayable(&about, u"About box"_s);
    for (const QString& line : heard)
        qWarning().noquote() << line;
    QVERIFY2(heard.isEmpty(), qPrintable(heard.join(u'\n')));
}

void EarsTest::teacherKeepsTheFocus_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("add") << u"AddPupil"_s;
    QTest::newRow("rename") << u"RenamePupil"_s;
    QTest::newRow("remove") << u"RemovePupil"_s;
    QTest::newRow("めあて") << u"SetPlan"_s;
}

void EarsTest::teacherKeepsTheFocus() {
    // The server cannot be reached, so each answer is a refusal: the focus
    // comes back all the same to the button Space pressed, not the next one.
    QFETCH(QString, button);
    ui::TForm1& form = folder_->open();
    folder_->dialogs.confirmAnswer = true;
    TeacherSeat seat;
    QString why;
    QVERIFY2(seat.open({u"たろう"_s, u"はなこ"_s}, &why), qPrintable(why));
    auto* view = new ui::TeacherView(seat.services(), &form);
    view->show();
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view));
    view->pupilList->setCurrentRow(0);
    view->nameEdit->setText(u"じろう"_s);
    auto* pressed = view->findChild<QPushButton*>(button);
    QVERIFY(pressed && pressed->isEnabled());
    for (int tab = 0; tab < view->tabs->count(); ++tab)
        if (view->tabs->widget(tab)->isAncestorOf(pressed))
            view->tabs->setCurrentIndex(tab);
    pressed->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), pressed);
    QTest::keyClick(pressed, Qt::Key_Space);
    QVERIFY(view->busy());
    QTRY_VERIFY_WITH_TIMEOUT(!view->busy(), 10000);
    QCOMPARE(QApplication::focusWidget(), pressed);
    // Why, in the teacher's words: libpq's English goes to the terminal only.
    const QString shown = view->message->text();
    QVERIFY2(shown.startsWith(u"サーバーにつながらないので、"_s) &&
                 !shown.contains(QRegularExpression(u"[A-Za-z]"_s)),
             qPrintable(shown));
    QVERIFY2(view->announcer->spoken().startsWith(u"サーバーに　つながらないので　"_s),
             qPrintable(view->announcer->spoken()));
    if (button == u"SetPlan"_s)
        QCOMPARE(shown, u"サーバーにつながらないので、めあては変えられませんでした。"_s);
    view->close();
}

void EarsTest::pageKeysFromAnywhere_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("the toolbar") << u"toolbar"_s;
    QTest::newRow("the news button") << u"news"_s;
    QTest::newRow("the quiz grid") << u"grid"_s;
    QTest::newRow("the practice line") << u"practice"_s;
}

void EarsTest::pageKeysFromAnywhere() {
    QFETCH(QString, from);
    ui::TForm1& form = folder_->open();
    QWidget* focus = nullptr;
    if (from == u"toolbar"_s) {
        focus = form.ToolBtnEffectOn;
    } else if (from == u"news"_s) {
        focus = form.Button1;
    } else if (from == u"grid"_s) {
        form.PageControl1->setCurrentIndex(2);
        focus = form.StringGrid1;
    } else {
        form.PageControl1->setCurrentIndex(1);
        focus = form.Edit1;
    }
    focus->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    const int before = form.PageControl1->currentIndex();
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    const int after = (before + 1) % 4;
    QCOMPARE(form.PageControl1->currentIndex(), after);
    QTRY_COMPARE(form.announcer->spoken(), form.PageControl1->tabText(after));
    if (from == u"practice"_s) {
        QCOMPARE(QApplication::focusWidget(), form.StringGrid1);
        // The grid's cell follows in the same line: said apart, a screen
        // reader still busy with the focus read only the cell.
        QTRY_VERIFY2(form.announcer->spoken().startsWith(u"もんだい　１×１　"_s),
                     qPrintable(form.announcer->spoken()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.PageControl1->currentIndex(), before);
    QTRY_COMPARE(form.announcer->spoken(), form.PageControl1->tabText(before));
}

void EarsTest::chooserSaysWhatMoved() {
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    page.addChild(u"たろう"_s);
    page.addChild(u"はな"_s);
    page.showChooser();
    // ＋ あたらしく moves the focus into the name box: the box and its hint are said.
    QTest::mouseClick(page.chooser->addButton, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), page.chooser->nameEdit);
    QVERIFY2(page.announcer->spoken().startsWith(u"あたらしい　なまえを　いれてね　ひらがな"_s),
             qPrintable(page.announcer->spoken()));
    // A refused name, then もどる and こうたい again: the line is empty, seen and heard.
    page.chooser->nameEdit->setText(u"7"_s);
    QTest::keyClick(page.chooser->nameEdit, Qt::Key_Return);
    QVERIFY(!page.chooser->message->accessibleName().isEmpty());
    QTest::mouseClick(page.chooser->backButton, Qt::LeftButton);
    page.showChooser();
    QVERIFY(page.chooser->message->text().isEmpty());
    QVERIFY(page.chooser->message->accessibleName().isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(page.chooser->message)->text(QAccessible::Name),
             QString());
}

void EarsTest::noStackIsNamed() {
    // A stack of pages was heard as 階層ペイン at every move.
    ui::TForm1& form = folder_->open();
    const QList<QStackedWidget*> stacks = form.findChildren<QStackedWidget*>();
    QVERIFY(!stacks.isEmpty());
    for (QStackedWidget* stack : stacks)
        QCOMPARE(QAccessible::queryAccessibleInterface(stack)->role(), QAccessible::Client);
}

void EarsTest::viewMapByKeyboard() {
    // 九九の表 in the family's view: Tab from the tabs reaches one fact, the
    // arrows move fact by fact, Tab goes on.
    Stand stand;
    Kentei page(stand);
    ui::GrownUpsView* view = nullptr;
    QVERIFY(openFamilyView(page, stand, &view));
    view->tabs->setCurrentIndex(view->tabs->count() - 1);
    QVERIFY(view->tabs->currentWidget()->isAncestorOf(view->map));
    view->tabs->tabBar()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), view->tabs->tabBar());
    QTest::keyClick(view->tabs->tabBar(), Qt::Key_Tab);
    QWidget* fact = QApplication::focusWidget();
    QVERIFY2(view->map->isAncestorOf(fact),
             qPrintable(fact->objectName() + u" "_s +
                        QString::fromLatin1(fact->metaObject()->className())));
    QVERIFY2(fact->accessibleName().startsWith(u"１×１　"_s), qPrintable(fact->accessibleName()));
    QTest::keyClick(fact, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), u"１×２　まだ"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), u"２×２　できた"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->nameEdit);
}

void EarsTest::seatSaysTheConnectionChanged() {
    // A seat of a class whose server cannot be reached: the page's line
    // changes from trying to not connected, and that is said once.
    Stand stand;
    ui::KenteiPlaces places;
    QString why;
    QVERIFY2(seatPlaces(stand, {u"たろう"_s}, &places, &why), qPrintable(why));
    Kentei page(stand.services(), places);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openRecord();
    QTRY_VERIFY2(page.announcer->spoken().startsWith(u"つながって　いません"_s),
                 qPrintable(page.announcer->spoken() + u" / "_s + page.statusText()));
    QCOMPARE(page.statusText(), page.announcer->text());
}

namespace {

void typeText(QWidget* to, const QString& text) {
    // As a kana keyboard or xdotool gives it: text without a key code.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
}

} // namespace

void EarsTest::seatChooserByKeyboard() {
    // A class's names are one Tab stop: arrows move, typing the first kana
    // narrows, and the count and what to do without one's name are heard.
    Stand stand;
    ui::KenteiPlaces places;
    QString why;
    QVERIFY2(
        seatPlaces(stand,
                   {u"たろう"_s, u"山田花子|やまだ　はなこ"_s, u"やまと"_s, u"はなこ"_s, u"Ken"_s},
                   &places, &why),
        qPrintable(why));
    Kentei page(stand.services(), places);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openRecord();
    ui::ChildChooser& chooser = *page.chooser;
    QTRY_COMPARE(page.record()->children().size(), 5);
    page.showChooser();
    QCOMPARE(page.announcer->spoken(),
             u"だれが　やる　5にん　なまえが　なければ　せんせいに　いってね"_s);
    const auto focused = [] { return qobject_cast<QPushButton*>(QApplication::focusWidget()); };
    QTRY_COMPARE(focused(), chooser.childButtons[0]);
    int tabStops = 0;
    for (QPushButton* b : chooser.childButtons)
        tabStops += (b->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    QCOMPARE(tabStops, 1);
    QCOMPARE(chooser.childButtons[0]->accessibleDescription(), u"5にんの　うち　1ばんめ"_s);
    // The reading is heard for a kanji name.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(chooser.childButtons[1])->text(QAccessible::Name),
        u"やまだ　はなこ"_s);

    struct Step {
        const char* what;
        std::function<void()> act;
        int focus;
        QStringList shown;
    };
    const QStringList all{u"たろう"_s, u"山田花子"_s, u"やまと"_s, u"はなこ"_s, u"Ken"_s};
    const QList<Step> steps{
        {"→", [&] { QTest::keyClick(focused(), Qt::Key_Right); }, 1, all},
        {"↓ by a row of three", [&] { QTest::keyClick(focused(), Qt::Key_Down); }, 4, all},
        {"→ stops at the end", [&] { QTest::keyClick(focused(), Qt::Key_Right); }, 4, all},
        {"Home", [&] { QTest::keyClick(focused(), Qt::Key_Home); }, 0, all},
        {"End", [&] { QTest::keyClick(focused(), Qt::Key_End); }, 4, all},
        {"や narrows to two, the first chosen",
         [&] { typeText(focused(), u"や"_s); },
         1,
         {u"山田花子"_s, u"やまと"_s}},
        {"ま too", [&] { typeText(focused(), u"マ"_s); }, 1, {u"山田花子"_s, u"やまと"_s}},
        {"と leaves one", [&] { typeText(focused(), u"と"_s); }, 2, {u"やまと"_s}},
        {"Backspace widens again",
         [&] { QTest::keyClick(focused(), Qt::Key_Backspace); },
         1,
         {u"山田花子"_s, u"やまと"_s}},
        {"Escape shows everyone", [&] { QTest::keyClick(focused(), Qt::Key_Escape); }, 1, all},
        {"romaji: h waits", [&] { QTest::keyClick(focused(), Qt::Key_H); }, 1, all},
        {"romaji: ha is は", [&] { QTest::keyClick(focused(), Qt::Key_A); }, 3, {u"はなこ"_s}},
        {"a new start when nothing else fits",
         [&] { typeText(focused(), u"た"_s); },
         0,
         {u"たろう"_s}},
        {"a Latin name by its letters",
         [&] {
             QTest::keyClick(focused(), Qt::Key_Escape);
             QTest::keyClicks(focused(), u"ken"_s);
         },
         4,
         {u"Ken"_s}},
    };
    for (const Step& step : steps) {
        step.act();
        QStringList shown;
        for (QPushButton* b : chooser.childButtons)
            if (b->isVisible())
                shown << b->text();
        QVERIFY2(focused() == chooser.childButtons[step.focus],
                 qPrintable(u"%1: focus on %2"_s.arg(QLatin1String(step.what),
                                                     focused() ? focused()->text() : u"-"_s)));
        QCOMPARE(shown, step.shown);
    }
    QCOMPARE(chooser.childButtons[4]->accessibleDescription(), u"1にんの　うち　1ばんめ"_s);
    // A kana that starts no name is said, and what was typed stays.
    typeText(focused(), u"ぬ"_s);
    QCOMPARE(page.announcer->spoken(), u"ぬ　で　はじまる　なまえは　ないよ"_s);
    QCOMPARE(focused(), chooser.childButtons[4]);
    // Enter takes the name; the chooser is left.
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_COMPARE(page.record()->currentChild().name, u"Ken"_s);
    QVERIFY(!chooser.isVisible());
    // Whose turn it is, by the reading too.
    QVERIFY(page.chooseChild(2));
    QCOMPARE(page.childLabel->text(), u"山田花子　の　ばん"_s);
    QCOMPARE(page.announcer->spoken(), u"やまだ　はなこ　の　ばん"_s);
}

namespace {

// The focus stops met by pressing `key` from `start` until the focus comes
// back to it, each as its class and what a screen reader names it; empty
// when it never comes back.
QStringList tabStops(QWidget* start, Qt::Key key) {
    QStringList stops;
    start->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([start] { return QApplication::focusWidget() == start; }))
        return {u"(no focus to start from)"_s};
    QWidget* at = start;
    for (int n = 0; n < 60; ++n) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(at);
        const QAccessibleInterface* item = a ? a->focusChild() : nullptr;
        QString name = a ? a->text(QAccessible::Name) : QString();
        if (item && item != a)
            name = item->text(QAccessible::Name);
        stops << u"%1 %2「%3」"_s.arg(QString::fromLatin1(at->metaObject()->className()),
                                      at->objectName(), name);
        QTest::keyClick(at, key);
        at = QApplication::focusWidget();
        if (at == start || !at)
            return at ? stops : stops << u"(no focus)"_s;
    }
    return stops << u"(never back)"_s;
}

} // namespace

namespace {

// Every tab of a view: Tab from the tab bar comes round to it through
// `mustMeet`, Shift+Tab goes the same way back, and every stop has a name.
void checkTabRound(QTabWidget* tabs, const QStringList& mustMeet) {
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        const QString page = tabs->tabText(tab);
        const QStringList forward = tabStops(tabs->tabBar(), Qt::Key_Tab);
        QStringList back = tabStops(tabs->tabBar(), Qt::Key_Backtab);
        QVERIFY2(!forward.isEmpty() && !forward.back().startsWith(u'('),
                 qPrintable(page + u": "_s + forward.join(u" → "_s)));
        for (const QString& name : mustMeet)
            QVERIFY2(std::any_of(forward.begin(), forward.end(),
                                 [&](const QString& stop) { return stop.contains(name); }),
                     qPrintable(u"%1: Tab never reaches %2: %3"_s.arg(page, name,
                                                                      forward.join(u" → "_s))));
        for (const QString& stop : forward)
            QVERIFY2(!stop.endsWith(u"「」"_s), qPrintable(page + u": a silent stop, "_s + stop));
        std::reverse(back.begin() + 1, back.end());
        QCOMPARE(back, forward);
    }
}

} // namespace

void EarsTest::seatAsksWhoIsThere() {
    // A seat asks at every start and after a while untouched: the next child
    // in a computer room sits down at the same login.
    Stand stand;
    ui::KenteiPlaces places;
    QString why;
    QVERIFY2(seatPlaces(stand, {u"たろう"_s, u"はなこ"_s}, &places, &why), qPrintable(why));
    for (int start = 0; start < 2; ++start) {
        Kentei page(stand.services(), places);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.openRecord();
        QTRY_VERIFY(page.chooser->isVisible());
        QCOMPARE(page.record()->currentChild().id, 0); // not the last start's child
        QVERIFY(page.announcer->spoken().startsWith(u"だれが　やる　2にん"_s));
        QTest::mouseClick(page.chooser->childButtons[1], Qt::LeftButton);
        QTRY_COMPARE(page.childLabel->text(), u"はなこ　の　ばん"_s);
        // Touched, the page keeps its child.
        page.setSeatIdle(300);
        for (int n = 0; n < 6; ++n) {
            QTest::qWait(100);
            QTest::keyClick(page.changeChildButton, Qt::Key_Shift);
        }
        QCOMPARE(page.record()->currentChild().id, 2);
        // Untouched, it asks again.
        QTRY_VERIFY_WITH_TIMEOUT(page.chooser->isVisible(), 3000);
        QCOMPARE(page.record()->currentChild().id, 0);
        QCOMPARE(page.childLabel->text(), u"だれの　ばん？"_s);
    }
}

void EarsTest::seatWithoutNamesPractises() {
    // A seat that has never reached the server has no names: the child can
    // still practise, is told so, and nothing is kept for the teacher.
    Stand stand;
    ui::KenteiPlaces places;
    QString why;
    QVERIFY2(seatPlaces(stand, {}, &places, &why), qPrintable(why));
    Kentei page(stand.services(), places);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openRecord();
    QTRY_VERIFY(page.statusText().startsWith(
        u"せんせいに　しらせてね　いまは　れんしゅうだけ　できます"_s));
    QCOMPARE(page.childLabel->text(), u"れんしゅう"_s);
    page.startDan(2);
    QVERIFY(page.inRound());
    page.leaveRound();
    playRound(page, stand, 2);
    auto* store = dynamic_cast<classroom::ClassStore*>(page.record());
    QVERIFY(store);
    QCOMPARE(store->waitingCount(), 0);
    QVERIFY(store->answers().isEmpty());
    QVERIFY2(page.danButtons[2]->accessibleDescription().endsWith(u"はんこ　なし"_s),
             qPrintable(page.danButtons[2]->accessibleDescription())); // no stamp earned
    // Practice is no failure to keep answers: the line says what it said.
    QVERIFY2(page.statusText().startsWith(u"せんせいに　しらせてね"_s) &&
                 !page.statusText().contains(u"かけませんでした"_s),
             qPrintable(page.statusText()));
}

void EarsTest::viewsTabRound() {
    // Tab goes all the way round in both grown-ups' views, and Shift+Tab
    // back the same way; no stop is without a name.
    Stand stand;
    Kentei page(stand);
    ui::GrownUpsView* view = nullptr;
    QVERIFY(openFamilyView(page, stand, &view));
    checkTabRound(view->tabs, {u"ChildBox"_s, u"PeriodBox"_s, u"CloseGrownUps"_s});
    view->close();

    TeacherSeat seat;
    QString why;
    QVERIFY2(seat.open({u"たろう"_s, u"はなこ"_s}, &why), qPrintable(why));
    ui::TeacherView teacher(seat.services(), nullptr);
    teacher.show();
    teacher.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&teacher));
    checkTabRound(teacher.tabs, {u"ClassPeriodBox"_s, u"CloseTeacher"_s, u"ServerLine"_s});
}

void EarsTest::familyNameByItsReading() {
    // A family's kanji name is given its reading in the view; the chooser
    // and the turn then say it, and a reading in other letters is refused.
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    page.addChild(u"健"_s);
    page.addChild(u"はな"_s);
    const qint64 ken = page.record()->children().front().id;
    QCOMPARE(page.record()->children().front().name, u"健"_s);
    page.chooseChild(ken);
    page.openGrownUps();
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    QCOMPARE(view->nameEdit->text(), u"健"_s);
    view->readingEdit->setText(u"ken"_s);
    view->renameButton->click();
    QCOMPARE(view->message->text(),
             progress::adultProblemText(progress::NameProblem::ReadingNotKana));
    QCOMPARE(page.record()->children().front().reading, QString());
    view->readingEdit->setText(u"ケン"_s);
    QTest::keyClick(view->readingEdit, Qt::Key_Return);
    QCOMPARE(view->message->text(), u"「健」のよみを「ケン」にしました。"_s);
    QCOMPARE(view->announcer->spoken(), u"ケンの　よみを　ケンに　しました"_s);
    QCOMPARE(view->nameEdit->text(), u"健"_s); // the name as it was
    view->close();
    // Kept in the record, heard at the chooser and the turn.
    {
        services::ProgressStore again(stand.places().record.homePath);
        again.open(services::ProgressStore::Access::Read);
        QCOMPARE(again.children().value(0).reading, u"ケン"_s);
    }
    page.showChooser();
    QCOMPARE(QAccessible::queryAccessibleInterface(page.chooser->childButtons.front())
                 ->text(QAccessible::Name),
             u"ケン"_s);
    QVERIFY(page.chooseChild(ken));
    QCOMPARE(page.announcer->spoken(), u"ケン　の　ばん"_s);
    // Emptied, the reading is gone; the name is heard as written again.
    page.openGrownUps();
    view = page.grownUpsView();
    view->readingEdit->clear();
    view->renameButton->click();
    QCOMPARE(view->message->text(), u"「健」のよみを消しました。"_s);
    QCOMPARE(page.record()->children().front().reading, QString());
}

void EarsTest::escapeClosesTheDropDownOnly() {
    // Escape in an open list of choices closes the list; the next Escape
    // closes the view.
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    page.openGrownUps();
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view));
    view->periodBox->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), view->periodBox);
    QTest::keyClick(view->periodBox, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::qWait(100);
    QVERIFY(view->isVisible());
    // Offscreen, no window manager gives the view its activation back.
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view));
    view->periodBox->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), view->periodBox);
    QTest::keyClick(view->periodBox, Qt::Key_Escape);
    QTRY_VERIFY(!view->isVisible());
}

void EarsTest::nigateHeardOnlyOnItsTab() {
    // A fact chosen in the list is what a screen reader reads out: none is
    // chosen while the list's tab is not shown, and the first is once Tab
    // reaches the list (the accessibility layer then says it).
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    playRound(page, stand, 7, 3); // 7×3 wrong once: にがて
    page.openGrownUps();
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view));
    QCOMPARE(view->nigateList->count(), 1);
    // Its tab not shown: a new period, another page of the view.
    view->periodBox->setCurrentIndex(1);
    emit view->periodBox->activated(1);
    view->tabs->setCurrentIndex(1);
    QCOMPARE(view->nigateList->count(), 1);
    QVERIFY(!view->nigateList->currentIndex().isValid());
    QVERIFY(view->nigateList->selectedItems().isEmpty());
    // Its tab shown, and Tab into the list: the one fact is chosen.
    view->tabs->setCurrentWidget(view->tabs->widget(3));
    QVERIFY(view->tabs->currentWidget()->isAncestorOf(view->nigateList));
    view->tabs->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view->tabs->tabBar(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), view->nigateList);
    QTRY_COMPARE(view->nigateList->currentRow(), 0);
}

void EarsTest::tabLeavesEveryTableOfTheView() {
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    page.startDan(3);
    for (int j = 1; j <= 9; ++j) {
        answer(page, QString::number(3 * j));
        stand.playing = false;
        QTest::keyClick(page.input, Qt::Key_Return);
    }
    page.leaveRound();
    page.openGrownUps();
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view && view->plugin());
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view));
    QTabBar* bar = view->tabs->tabBar();
    for (int tab : {0, 1, 2, 3}) {
        view->tabs->setCurrentIndex(tab);
        bar->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), bar);
        // Right after the tab bar: what the page says in words, not a chart.
        QTest::keyClick(bar, Qt::Key_Tab);
        QWidget* inside = QApplication::focusWidget();

        QVERIFY2(qobject_cast<QTableWidget*>(inside) || qobject_cast<QListWidget*>(inside) ||
                     qobject_cast<QComboBox*>(inside) ||
                     inside == view->nigateEmpty, // no にがて: the sentence that says so
                 qPrintable(QString::fromLatin1(inside->metaObject()->className())));
        if (auto* box = qobject_cast<QComboBox*>(inside)) { // 最速タイム: its 段, then the table
            QTest::keyClick(box, Qt::Key_Tab);
            inside = QApplication::focusWidget();
            QCOMPARE(inside, view->bestTable);
        }
        // Tab leaves it, and Shift+Tab comes back to it.
        QTest::keyClick(inside, Qt::Key_Tab);
        QVERIFY2(!view->tabs->currentWidget()->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), inside);
    }
    // The charts take no stop of their own.
    for (QWidget* chart : {view->dayChart, view->danChart, view->bestChart})
        QCOMPARE(chart->focusPolicy(), Qt::NoFocus);
    view->close();
}

int runEarsTests(int argc, char** argv) {
    EarsTest test;
    return testing::run(test, argc, argv);
}

#include "tst_ears.moc"
