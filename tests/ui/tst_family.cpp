// Children by name on けんてい, the grown-ups' gate and their view: each
// child's own stamps and map, names refused or taken, the record kept for
// the next start, and the view's charts, rename, remove and card.
#include "fixture.h"
#include "kentei_stand.h"
#include "testmain.h"

#include "services/ProgressStore.h"
#include "ui/Announcer.h"
#include "ui/ChildChooser.h"
#include "ui/DanButton.h"
#include "ui/FactMap.h"
#include "ui/GrownUpsGate.h"
#include "ui/GrownUpsView.h"
#include "ui/ReportsPlugin.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace testing;
using namespace Qt::Literals::StringLiterals;
using drill::Mode;

namespace {

// Plays one round of `dan` in the page's mode; `wrongAt` is answered wrong once.
void playRound(ui::KenteiPage& page, Stand& stand, int dan, int wrongAt = 0) {
    page.startDan(dan);
    while (page.inRound() && page.input->isEnabled()) {
        const QString q = stand.played.last();
        const int j = q.mid(3, 1).toInt();
        stand.clock.now += 2000;
        const bool wrong = j == wrongAt;
        if (wrong)
            wrongAt = 0;
        answer(page, QString::number(dan * j + (wrong ? 1 : 0)));
        stand.playing = false;
        QTRY_VERIFY(!stand.played.last().startsWith(u"#"_s) || !page.input->isEnabled());
    }
    page.leaveRound();
}

QStringList childNames(const ui::KenteiPage& page) {
    QStringList out;
    for (QPushButton* b : page.chooser->childButtons)
        out << b->text();
    return out;
}

void addChild(ui::KenteiPage& page, const QString& name) {
    QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
    if (page.chooser->nameEdit->isHidden())
        QTest::mouseClick(page.chooser->addButton, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), page.chooser->nameEdit);
    page.chooser->nameEdit->setText(name);
    QTest::keyClick(page.chooser->nameEdit, Qt::Key_Return);
}

bool stamped(const ui::KenteiPage& page, int dan) {
    return page.danButtons[std::size_t(dan)]->accessibleDescription().contains(u"あがり"_s);
}

// Opens the gate and answers it; `right` or not.
void throughTheGate(ui::KenteiPage& page, bool right) {
    QTest::mouseClick(page.grownUpsButton, Qt::LeftButton);
    QVERIFY(page.gate->isVisible());
    const int product = page.gate->a() * page.gate->b();
    page.gate->input->setText(QString::number(right ? product : product + 1));
    QTest::keyClick(page.gate->input, Qt::Key_Return);
}

} // namespace

class FamilyTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneChildChangesNothing();
    void eachChildHasTheirOwnRecord();
    void namesThatCannotBeTaken_data();
    void namesThatCannotBeTaken();
    void chooserByKeyboard();
    void longNamesStayWhole();
    void shiftTabFromTheMapReachesTheNewButtons();
    void gate_data();
    void gate();
    void gateAsksSomethingNewEachTime();
    void grownUpsView();
    void renameAndRemove();
    void secondsCountFromTheQuestionVoicesEnd();

private:
    RecordingDialogs dialogs_;
    ui::Dialogs* previous_ = nullptr;
};

void FamilyTest::init() {
    dialogs_ = RecordingDialogs();
    previous_ = ui::setDialogs(&dialogs_);
}

void FamilyTest::cleanup() {
    ui::setDialogs(previous_);
}

void FamilyTest::oneChildChangesNothing() {
    Stand stand;
    ui::KenteiPage page(stand.services(), nullptr);
    showWithRecord(page);
    QCOMPARE(page.childLabel->text(), u"なまえなし　の　ばん"_s);
    QVERIFY(page.childLabel->isVisible());
    playRound(page, stand, 2);
    QVERIFY(stamped(page, 2));
    // No list until there is a second: こうたい asks for a new name at once.
    QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
    QVERIFY(page.chooser->isVisible());
    QVERIFY(page.chooser->nameEdit->isVisible());
    QVERIFY(!page.chooser->childButtons.front()->isVisible());
    QTest::keyClick(page.chooser->nameEdit, Qt::Key_Escape);
    QVERIFY(!page.chooser->isVisible());
    QCOMPARE(QApplication::focusWidget(), page.changeChildButton);
    QVERIFY(stamped(page, 2));
}

void FamilyTest::eachChildHasTheirOwnRecord() {
    Stand stand;
    {
        ui::KenteiPage page(stand.services(), nullptr);
        showWithRecord(page);
        playRound(page, stand, 3);
        addChild(page, u"はな"_s);
        QVERIFY(!page.chooser->isVisible());
        QCOMPARE(page.childLabel->text(), u"はな　の　ばん"_s); // the new child's turn
        QVERIFY(page.announcer->text().contains(u"はな"_s));
        QVERIFY(!stamped(page, 3)); // not her stamp
        QCOMPARE(page.map->standing({3, 3}), drill::Standing::NotAsked);
        playRound(page, stand, 5, 4); // one wrong: no stamp, 5×4 にがて
        QVERIFY(!stamped(page, 5));
        QCOMPARE(page.map->standing({5, 4}), drill::Standing::Nigate);
        QVERIFY(page.nigateButton->isEnabled());

        // Back to the first child: only his own again.
        QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
        QCOMPARE(childNames(page), (QStringList{u"なまえなし"_s, u"はな"_s}));
        QVERIFY(page.chooser->childButtons.front()->isVisible());
        QTest::mouseClick(page.chooser->childButtons.front(), Qt::LeftButton);
        QCOMPARE(page.childLabel->text(), u"なまえなし　の　ばん"_s);
        QVERIFY(stamped(page, 3));
        QCOMPARE(page.map->standing({5, 4}), drill::Standing::NotAsked);
        QVERIFY(!page.nigateButton->isEnabled());
        QCOMPARE(page.answers().size(), 9);
        // She is chosen last: she is chosen at the next start.
        QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
        QTest::mouseClick(page.chooser->childButtons.back(), Qt::LeftButton);
    }
    ui::KenteiPage again(stand.services(), nullptr);
    again.openRecord();
    QCOMPARE(again.childName(), u"はな"_s);
    QCOMPARE(again.answers().size(), 10);
    QVERIFY(!stamped(again, 3));
}

void FamilyTest::namesThatCannotBeTaken_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("problem");
    QTest::newRow("empty") << QString() << int(report::NameProblem::Empty);
    QTest::newRow("taken") << u"なまえなし"_s << int(report::NameProblem::Taken);
    QTest::newRow("digits") << u"はな2"_s << int(report::NameProblem::NotLetters);
    QTest::newRow("too long") << u"じゅげむじゅげむごこうのすりきれ"_s
                              << int(report::NameProblem::TooLong);
}

void FamilyTest::namesThatCannotBeTaken() {
    QFETCH(QString, name);
    QFETCH(int, problem);
    Stand stand;
    ui::KenteiPage page(stand.services(), nullptr);
    showWithRecord(page);
    addChild(page, name);
    const QString says = report::problemText(report::NameProblem(problem));
    QCOMPARE(page.chooser->message->text(), says); // a plain message
    QVERIFY(page.announcer->text().contains(says));
    QVERIFY(page.chooser->isVisible()); // nothing changed: still asking
    QCOMPARE(page.chooser->nameEdit->text(), name);
    QCOMPARE(page.childName(), u"なまえなし"_s);
    services::ProgressStore store(stand.services().storePath);
    QCOMPARE(store.open(), services::ProgressStore::Status::Ready);
    QCOMPARE(store.children().size(), 1);
}

void FamilyTest::chooserByKeyboard() {
    Stand stand;
    ui::KenteiPage page(stand.services(), nullptr);
    showWithRecord(page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    addChild(page, u"はな"_s);
    addChild(page, u"Ken"_s);
    QCOMPARE(page.childName(), u"Ken"_s);
    page.changeChildButton->setFocus();
    QTest::keyClick(page.changeChildButton, Qt::Key_Space);
    // The focus starts on whose turn it is; Shift+Tab goes to the one before.
    QTRY_COMPARE(QApplication::focusWidget(), page.chooser->childButtons.back());
    QCOMPARE(page.chooser->childButtons.back()->accessibleDescription(), u"いまの　ばん"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), page.chooser->childButtons[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(page.childName(), u"はな"_s);
    QCOMPARE(QApplication::focusWidget(), page.changeChildButton);
}

void FamilyTest::longNamesStayWhole() {
    Stand stand;
    ui::KenteiPage page(stand.services(), nullptr);
    showWithRecord(page);
    const QString longest = u"ジュゲムジュゲムゴコウ"_s.left(report::MaxNameLength);
    addChild(page, longest);
    QCOMPARE(page.childName(), longest);
    const auto fits = [](const QWidget* w, const QString& text) {
        return QFontMetrics(w->font()).horizontalAdvance(text) <= w->contentsRect().width();
    };
    QVERIFY(fits(page.childLabel, page.childLabel->text()));
    QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
    QPushButton* button = page.chooser->childButtons.back();
    QCOMPARE(button->text(), longest);
    QVERIFY(fits(button, longest));
    QVERIFY(button->font().pixelSize() >= 10);
    // A short name keeps the full size.
    QCOMPARE(page.chooser->childButtons.front()->font().pixelSize(), 22);
}

void FamilyTest::shiftTabFromTheMapReachesTheNewButtons() {
    ProgramFolder folder;
    QTemporaryDir data;
    auto form = std::make_unique<ui::TForm1>(folder.executable());
    form->setProgressPath(data.filePath(u"progress.sqlite"_s));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->PageControl1->setCurrentWidget(form->TabSheet4);
    ui::KenteiPage& page = *form->kentei;
    // From a fact other than the first: back out of the map, not astray.
    page.map->cell({1, 1})->setFocus();
    QTest::keyClick(page.map->cell({1, 1}), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), page.map->cell({1, 2}));
    const QList<QWidget*> expected{page.grownUpsButton, page.changeChildButton, page.danButtons[9]};
    for (QWidget* w : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w);
    }
    // And forward again into the map, where the frame was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.map->cell({1, 2}));
}

void FamilyTest::gate_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("opens");
    QTest::newRow("the right answer") << u"right"_s << true;
    QTest::newRow("a wrong answer closes it") << u"wrong"_s << false;
    QTest::newRow("もどる") << u"back"_s << false;
    QTest::newRow("Escape") << u"escape"_s << false;
}

void FamilyTest::gate() {
    QFETCH(QString, how);
    QFETCH(bool, opens);
    Stand stand;
    stand.random = SequenceRandom({37, 5});
    ui::KenteiPage page(stand.services(), nullptr);
    showWithRecord(page);
    if (how == u"right"_s || how == u"wrong"_s) {
        throughTheGate(page, how == u"right"_s);
        QCOMPARE(page.gate->a(), 47); // 10 + 37
        QCOMPARE(page.gate->b(), 7);  // 2 + 5
        QCOMPARE(page.gate->question->text(), u"４７×７＝"_s);
    } else {
        QTest::mouseClick(page.grownUpsButton, Qt::LeftButton);
        if (how == u"back"_s)
            QTest::mouseClick(page.gate->backButton, Qt::LeftButton);
        else
            QTest::keyClick(page.gate->input, Qt::Key_Escape);
    }
    QVERIFY(!page.gate->isVisible());
    QCOMPARE(page.grownUpsView() != nullptr, opens);
    if (opens) {
        QTRY_VERIFY(page.grownUpsView()->isVisible());
        page.grownUpsView()->close();
        QTRY_VERIFY(!page.grownUpsView()); // gone with its window
    }
    QCOMPARE(page.danButtons[1]->isVisible(), true); // back where it was
}

void FamilyTest::gateAsksSomethingNewEachTime() {
    Stand stand;
    stand.random = SequenceRandom({12, 3, 80, 6, 45, 0});
    ui::KenteiPage page(stand.services(), nullptr);
    page.openRecord();
    QSet<QString> asked;
    for (int k = 0; k < 3; ++k) {
        page.openGate();
        QVERIFY(page.gate->a() >= 10 && page.gate->a() <= 99);
        QVERIFY(page.gate->b() >= 2 && page.gate->b() <= 9);
        asked << page.gate->question->text();
        QTest::keyClick(page.gate->input, Qt::Key_Escape);
    }
    QCOMPARE(asked.size(), 3);
}

void FamilyTest::grownUpsView() {
    Stand stand;
    ui::KenteiPage page(stand.services(), nullptr);
    showWithRecord(page);
    playRound(page, stand, 7, 3); // 7×3 wrong once
    stand.clock.now += 3 * 86'400'000;
    playRound(page, stand, 7); // passed three days later
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QVERIFY2(view->plugin(), qPrintable(view->message->text()));
    for (QWidget* chart : {view->dayChart, view->danChart, view->bestChart}) {
        QVERIFY(chart);
        QVERIFY(!chart->accessibleName().isEmpty());
    }
    QCOMPARE(view->dayChart->objectName(), u"DayChart"_s);
    QVERIFY(view->bestChart->accessibleName().startsWith(u"7のだん"_s));
    QCOMPARE(view->childBox->currentText(), u"なまえなし"_s);
    QCOMPARE(view->period(), report::Period::Week);
    QCOMPARE(view->danTable->item(6, 0)->text(), u"19"_s); // 10 + 9 answers of 7の段
    QCOMPARE(view->danTable->item(6, 1)->text(), u"95%"_s);
    QCOMPARE(view->danTable->item(0, 0)->text(), u"0"_s);
    QCOMPARE(view->nigateList->count(), 1);
    QVERIFY(view->nigateList->item(0)->text().startsWith(u"7×3"_s));
    // Heard in words: × marks a wrong answer there, not "times".
    const QString heard = view->nigateList->item(0)->data(Qt::AccessibleTextRole).toString();
    QVERIFY2(heard.contains(u"まちがい"_s) && heard.count(u'×') == 1, qPrintable(heard));
    QVERIFY(!heard.contains(u'○') && !heard.contains(u'：'));
    QCOMPARE(view->map->standing({7, 3}), drill::Standing::Nigate);
    QCOMPARE(view->map->standing({7, 4}), drill::Standing::Dekita);

    // A week on, the last 7 days hold nothing; everything still holds all.
    stand.clock.now += 8 * 86'400'000;
    view->reload();
    QCOMPARE(view->danTable->item(6, 0)->text(), u"0"_s);
    view->periodBox->setCurrentIndex(view->periodBox->findData(int(report::Period::All)));
    view->reload();
    QCOMPARE(view->danTable->item(6, 0)->text(), u"19"_s);

    // The card, saved where the grown-up says.
    QTemporaryDir out;
    dialogs_.saveAnswer = out.filePath(u"card.pdf"_s);
    QTest::mouseClick(view->pdfButton, Qt::LeftButton);
    QFile pdf(dialogs_.saveAnswer);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(dialogs_.texts(Shown::Save).front().endsWith(u"九九カード-なまえなし.pdf"_s));
    dialogs_.saveAnswer.clear(); // changed their mind: nothing happens
    QTest::mouseClick(view->pdfButton, Qt::LeftButton);
    QCOMPARE(dialogs_.texts(Shown::Save).size(), 2);

    // Left open while the children go on: a new child and a new round show.
    addChild(page, u"はな"_s);
    QCOMPARE(view->childBox->count(), 2);
    QCOMPARE(view->childBox->currentText(), u"はな"_s); // it follows whose turn it is
    QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
    QTest::mouseClick(page.chooser->childButtons.front(), Qt::LeftButton);
    QCOMPARE(view->childBox->currentText(), u"なまえなし"_s);
    playRound(page, stand, 2);
    QCOMPARE(view->danTable->item(1, 0)->text(), u"9"_s);
    view->close();
}

void FamilyTest::renameAndRemove() {
    Stand stand;
    ui::KenteiPage page(stand.services(), nullptr);
    showWithRecord(page);
    playRound(page, stand, 4);
    addChild(page, u"はな"_s);
    playRound(page, stand, 6);
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    QCOMPARE(view->childBox->count(), 2);
    QCOMPARE(view->childBox->currentText(), u"はな"_s); // whose turn it is

    // A name already taken: said, and nothing changes.
    view->nameEdit->setText(u"なまえなし"_s);
    QTest::mouseClick(view->renameButton, Qt::LeftButton);
    QCOMPARE(view->message->text(), report::problemText(report::NameProblem::Taken));
    QCOMPARE(page.childName(), u"はな"_s);
    view->nameEdit->setText(u"はなこ"_s);
    QTest::keyClick(view->nameEdit, Qt::Key_Return);
    QCOMPARE(view->childBox->currentText(), u"はなこ"_s);
    QCOMPARE(page.childLabel->text(), u"はなこ　の　ばん"_s); // the page follows

    // Removing asks first, naming the child and the answers that go.
    dialogs_.confirmAnswer = false;
    QTest::mouseClick(view->removeButton, Qt::LeftButton);
    const QString asked = dialogs_.texts(Shown::Confirm).value(0);
    QVERIFY2(asked.contains(u"はなこ"_s) && asked.contains(u"9この　こたえ"_s), qPrintable(asked));
    QCOMPARE(view->childBox->count(), 2);
    dialogs_.confirmAnswer = true;
    QTest::mouseClick(view->removeButton, Qt::LeftButton);
    QCOMPARE(view->childBox->count(), 1);
    QCOMPARE(view->childBox->currentText(), u"なまえなし"_s);
    QCOMPARE(page.childName(), u"なまえなし"_s);
    QVERIFY(stamped(page, 4));
    const QDir folder = QFileInfo(stand.services().storePath).absoluteDir();
    const QStringList copies = folder.entryList({u"progress-removed-はなこ-*.csv"_s});
    QCOMPARE(copies.size(), 1);
    QFile copy(folder.filePath(copies.front()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll().count("はなこ,"), 9);
    QVERIFY(view->message->text().contains(copies.front()));
    view->close();
}

void FamilyTest::secondsCountFromTheQuestionVoicesEnd() {
    Stand stand;
    ui::KenteiPage page(stand.services(), nullptr);
    page.openRecord();
    page.startDan(8);
    QVERIFY(stand.playing); // the question's voice
    stand.clock.now += 1800;
    stand.playing = false; // ... has finished
    QTest::qWait(80);
    stand.clock.now += 2500;
    answer(page, u"8"_s);
    QCOMPARE(page.answers().back().seconds, 2.5);
    // The answer's voice, then the next question, heard to the end only
    // after the answer: the time runs from the question shown.
    stand.playing = false;
    QTRY_COMPARE(stand.played.last(), u"Q8_2.wav"_s);
    stand.clock.now += 3000;
    answer(page, u"16"_s);
    QCOMPARE(page.answers().back().seconds, 3.0);
}

int runFamilyTests(int argc, char** argv) {
    FamilyTest test;
    return testing::run(test, argc, argv);
}

#include "tst_family.moc"
