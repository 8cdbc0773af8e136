// Children by name on けんてい, the grown-ups' gate and their view: each
// child's own stamps and map, names refused or taken, the record kept for
// the next start, and the view's charts, rename, remove and card.
#include "fixture.h"
#include "kentei_stand.h"
#include "testmain.h"

#include "facts/RandomSource.h"
#include "progress/Csv.h"
#include "services/ProgressStore.h"
#include "ui/child/ChildChooser.h"
#include "ui/child/DanButton.h"
#include "ui/child/FactMap.h"
#include "ui/grownups/GrownUpsGate.h"
#include "ui/grownups/GrownUpsView.h"
#include "ui/grownups/ReportsPlugin.h"
#include "ui/kit/Announcer.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

#include <cmath>

using namespace testing;
using namespace Qt::Literals::StringLiterals;
using drill::Mode;

namespace {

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
void throughTheGate(Kentei& page, bool right) {
    QTest::mouseClick(page.grownUpsButton, Qt::LeftButton);
    QVERIFY(page.gate->isVisible());
    const int product = page.gate->a() * page.gate->b();
    page.gate->input->setText(QString::number(right ? product : product + 1));
    QTest::keyClick(page.gate->input, Qt::Key_Return);
}

// Two children who have played: たろう the 4の段, then はな, whose turn it
// is, the 6の段 (`wrongAt` answered wrong once).
void twoChildrenPlayed(Kentei& page, Stand& stand, int wrongAt = 0) {
    showWithRecord(page);
    playRound(page, stand, 4);
    addChild(page, u"たろう"_s);
    addChild(page, u"はな"_s);
    playRound(page, stand, 6, wrongAt);
}

// The record open, the gate passed and the grown-ups' view the active window;
// null when it did not open.
ui::GrownUpsView* activeView(Kentei& page) {
    showWithRecord(page);
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    if (!view)
        return nullptr;
    view->activateWindow();
    return QTest::qWaitForWindowActive(view) ? view : nullptr;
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
    void gateNumbersOverManyDraws();
    void firstNameIsTheUnnamedChilds();
    void grownUpsView();
    void chartLinesOnRoundValues();
    void everyPeriodOnEveryChart_data();
    void everyPeriodOnEveryChart();
    void emptyIsSaid();
    void nigateSaysWhy();
    void viewCloses_data();
    void viewCloses();
    void escapeHeldInADialogLeavesTheView();
    void renameAndRemove();
    void anotherChildClearsTheMessage();
    void answersToCsv_data();
    void answersToCsv();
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
    Kentei page(stand);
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
        Kentei page(stand);
        showWithRecord(page);
        playRound(page, stand, 3);
        addChild(page, u"たろう"_s); // the first name is the unnamed child's
        QCOMPARE(page.childLabel->text(), u"たろう　の　ばん"_s);
        QVERIFY(stamped(page, 3));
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
        QCOMPARE(childNames(page), (QStringList{u"たろう"_s, u"はな"_s}));
        QVERIFY(page.chooser->childButtons.front()->isVisible());
        QTest::mouseClick(page.chooser->childButtons.front(), Qt::LeftButton);
        QCOMPARE(page.childLabel->text(), u"たろう　の　ばん"_s);
        QVERIFY(stamped(page, 3));
        QCOMPARE(page.map->standing({5, 4}), drill::Standing::NotAsked);
        QVERIFY(!page.nigateButton->isEnabled());
        QCOMPARE(page.answers().size(), 9);
        // She is chosen last: she is chosen at the next start.
        QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
        QTest::mouseClick(page.chooser->childButtons.back(), Qt::LeftButton);
    }
    Kentei again(stand);
    again.openRecord();
    QCOMPARE(again.childName(), u"はな"_s);
    QCOMPARE(again.answers().size(), 10);
    QVERIFY(!stamped(again, 3));
}

void FamilyTest::namesThatCannotBeTaken_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("problem");
    QTest::newRow("empty") << QString() << int(progress::NameProblem::Empty);
    QTest::newRow("taken") << u"たろう"_s << int(progress::NameProblem::Taken);
    QTest::newRow("digits") << u"はな2"_s << int(progress::NameProblem::NotLetters);
    QTest::newRow("too long") << u"じゅげむじゅげむごこうのすりきれ"_s
                              << int(progress::NameProblem::TooLong);
}

void FamilyTest::namesThatCannotBeTaken() {
    QFETCH(QString, name);
    QFETCH(int, problem);
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    addChild(page, u"たろう"_s);
    addChild(page, name);
    const QString says = progress::problemText(progress::NameProblem(problem));
    QCOMPARE(page.chooser->message->text(), says); // a plain message
    QVERIFY(page.announcer->text().contains(says));
    QVERIFY(page.chooser->isVisible()); // nothing changed: still asking
    QCOMPARE(page.chooser->nameEdit->text(), name);
    QCOMPARE(page.childName(), u"たろう"_s);
    services::ProgressStore store(stand.places().record.homePath);
    QCOMPARE(store.open(), services::ProgressStore::Status::Ready);
    QCOMPARE(store.children().size(), 1);
}

void FamilyTest::chooserByKeyboard() {
    Stand stand;
    Kentei page(stand);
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
    QCOMPARE(QApplication::focusWidget(), page.chooser->childButtons[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(page.childName(), u"はな"_s);
    QCOMPARE(QApplication::focusWidget(), page.changeChildButton);
}

void FamilyTest::longNamesStayWhole() {
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    const QString longest = u"ジュゲムジュゲムゴコウ"_s.left(progress::MaxNameLength);
    addChild(page, longest);
    addChild(page, u"はな"_s);
    QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
    QTest::mouseClick(page.chooser->childButtons.front(), Qt::LeftButton);
    QCOMPARE(page.childName(), longest);
    const auto fits = [](const QWidget* w, const QString& text) {
        return QFontMetrics(w->font()).horizontalAdvance(text) <= w->contentsRect().width();
    };
    QVERIFY(fits(page.childLabel, page.childLabel->text()));
    QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
    QPushButton* button = page.chooser->childButtons.front();
    QCOMPARE(button->text(), longest);
    QVERIFY(fits(button, longest));
    QVERIFY(button->font().pixelSize() >= 10);
    // A short name keeps the full size.
    QCOMPARE(page.chooser->childButtons.back()->font().pixelSize(), 22);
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
    Kentei page(stand);
    showWithRecord(page);
    if (how == u"right"_s || how == u"wrong"_s) {
        throughTheGate(page, how == u"right"_s);
        QCOMPARE(page.gate->a(), ui::GrownUpsGate::firstNumbers()[37]);
        QCOMPARE(page.gate->a(), 57);
        QCOMPARE(page.gate->b(), 8); // 3 + 5
        QCOMPARE(page.gate->question->text(), u"５７×８＝"_s);
        if (how == u"wrong"_s) {
            // Said in a word, seen and heard, before the gate closes.
            QCOMPARE(page.gate->wrong->text(), u"ちがいます"_s);
            QVERIFY(page.gate->isVisible());
            QCOMPARE(page.announcer->spoken(), u"ちがいます"_s);
            QVERIFY(!page.gate->input->isEnabled());
            QTRY_VERIFY(!page.gate->isVisible());
        }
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
    Kentei page(stand);
    page.openRecord();
    QSet<QString> asked;
    for (int k = 0; k < 3; ++k) {
        page.openGate();
        asked << page.gate->question->text();
        QTest::keyClick(page.gate->input, Qt::Key_Escape);
    }
    QCOMPARE(asked.size(), 3);
}

void FamilyTest::gateNumbersOverManyDraws() {
    // Nothing that knowing 九九 answers: no 10 × 8, no 11 × 9. Every
    // question the gate can ask, over many real draws.
    ui::GrownUpsGate gate(nullptr);
    QSet<int> firsts, seconds;
    for (int k = 0; k < 3000; ++k) {
        gate.ask(facts::processRandom());
        const int a = gate.a();
        const int b = gate.b();
        QVERIFY2(a >= 12 && a <= 99 && a % 10 != 0 && a % 11 != 0, qPrintable(QString::number(a)));
        QVERIFY2(b >= 3 && b <= 9, qPrintable(QString::number(b)));
        firsts << a;
        seconds << b;
    }
    QCOMPARE(firsts.size(), 72);
    QCOMPARE(seconds.size(), 7);
}

void FamilyTest::firstNameIsTheUnnamedChilds() {
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    playRound(page, stand, 2);
    addChild(page, u"たろう"_s);
    // Named, not joined by a second child: the answers stay his.
    QCOMPARE(page.childName(), u"たろう"_s);
    QVERIFY(stamped(page, 2));
    QCOMPARE(page.answers().size(), 9);
    services::ProgressStore store(stand.places().record.homePath);
    QCOMPARE(store.open(services::ProgressStore::Access::Read),
             services::ProgressStore::Status::Ready);
    QCOMPARE(store.children().size(), 1);
    // Later names add children.
    addChild(page, u"はな"_s);
    QCOMPARE(page.childName(), u"はな"_s);
    QVERIFY(!stamped(page, 2));
    QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
    QCOMPARE(childNames(page), (QStringList{u"たろう"_s, u"はな"_s}));
}

void FamilyTest::grownUpsView() {
    Stand stand;
    Kentei page(stand);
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
    QCOMPARE(view->bestChart->accessibleName(), u"7のだんのさいそくタイム"_s);
    QCOMPARE(view->childBox->currentText(), u"なまえなし"_s);
    QCOMPARE(view->period(), progress::Period::Week);
    QCOMPARE(view->periodBox->currentText(), u"過去7日間"_s);
    QCOMPARE(view->danTable->item(6, 0)->text(), u"19"_s); // 10 + 9 answers of 7の段
    QCOMPARE(view->danTable->item(6, 1)->text(), u"95%"_s);
    QCOMPARE(view->danTable->item(6, 2)->text(), u"2.0秒"_s);
    QCOMPARE(view->danTable->verticalHeaderItem(6)->text(), u"7の段"_s);
    QCOMPARE(view->danTable->item(0, 0)->text(), u"0"_s);
    // Each cell heard with its 段 and its column.
    QCOMPARE(view->danTable->item(6, 1)->data(Qt::AccessibleTextRole).toString(),
             u"7のだん　せいとうりつ　95%"_s);
    // The days, in words beside the chart.
    QCOMPARE(view->dayTable->rowCount(), 2);
    QCOMPARE(view->dayTable->item(1, 0)->text(), u"9"_s);
    QCOMPARE(view->map->standing({7, 3}), drill::Standing::Nigate);
    QCOMPARE(view->map->standing({7, 4}), drill::Standing::Dekita);

    // A week on, the last 7 days hold nothing: said, not drawn; everything
    // still holds it all.
    stand.clock.now += 8 * 86'400'000;
    view->reload();
    QVERIFY(!view->danEmpty->isHidden());
    QVERIFY(view->danTable->isHidden());
    QVERIFY(view->danEmpty->text().startsWith(u"この期間の答えはありません"_s));
    QVERIFY(!view->danChart);
    QCOMPARE(view->map->standing({7, 3}), drill::Standing::NotAsked);
    view->periodBox->setCurrentIndex(view->periodBox->findData(int(progress::Period::All)));
    view->reload();
    QCOMPARE(view->danTable->item(6, 0)->text(), u"19"_s);
    QCOMPARE(view->map->standing({7, 3}), drill::Standing::Nigate);

    // The card, saved where the grown-up says; printed to a file, the same name.
    QTemporaryDir out;
    dialogs_.saveAnswer = out.filePath(u"card.pdf"_s);
    QTest::mouseClick(view->pdfButton, Qt::LeftButton);
    QFile pdf(dialogs_.saveAnswer);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(dialogs_.texts(Shown::Save).front().endsWith(u"/九九カード　なまえなし.pdf"_s));
    QCOMPARE(progress::cardFileName(u"なまえなし"_s), u"九九カード　なまえなし.pdf"_s);
    QVERIFY(view->message->text().startsWith(u"九九カードを "_s));
    // Where it went, by its folder's name: not a path of letters and slashes.
    QCOMPARE(view->announcer->spoken(),
             u"くくカードを　ピーディーエフにほぞんしました　ばしょは　%1　フォルダ"_s.arg(
                 QDir(out.path()).dirName().replace(u"kazukko"_s, u"かずっこ"_s)));
    dialogs_.saveAnswer.clear(); // changed their mind: nothing happens
    QTest::mouseClick(view->pdfButton, Qt::LeftButton);
    QCOMPARE(dialogs_.texts(Shown::Save).size(), 2);

    // Left open while the children go on: a name, a new child and a round show.
    addChild(page, u"たろう"_s);
    QCOMPARE(view->childBox->count(), 1);
    QCOMPARE(view->childBox->currentText(), u"たろう"_s);
    addChild(page, u"はな"_s);
    QCOMPARE(view->childBox->count(), 2);
    QCOMPARE(view->childBox->currentText(), u"はな"_s); // it follows whose turn it is
    QTest::mouseClick(page.changeChildButton, Qt::LeftButton);
    QTest::mouseClick(page.chooser->childButtons.front(), Qt::LeftButton);
    QCOMPARE(view->childBox->currentText(), u"たろう"_s);
    playRound(page, stand, 2);
    QCOMPARE(view->danTable->item(1, 0)->text(), u"9"_s);
    view->close();
}

void FamilyTest::chartLinesOnRoundValues() {
    // Every grid line of a chart's value axis is on a round value, and its
    // label is that value: a line every 1, 2 or 5 × 10ⁿ, from 0.
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    for (int k = 0; k < 3; ++k) {
        stand.clock.now += 86'400'000;
        playRound(page, stand, 7, k == 1 ? 4 : 0);
    }
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view && view->plugin());
    for (QWidget* w : {view->dayChart, view->danChart, view->bestChart}) {
        auto* chart = qobject_cast<QChartView*>(w);
        QVERIFY(chart);
        const QList<QAbstractAxis*> values = chart->chart()->axes(Qt::Vertical);
        QCOMPARE(values.size(), 1);
        auto* y = qobject_cast<QValueAxis*>(values.front());
        QVERIFY(y);
        QCOMPARE(y->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(y->tickAnchor(), 0.0);
        QCOMPARE(y->min(), 0.0);
        const double step = y->tickInterval();
        const double power = std::pow(10, std::floor(std::log10(step)));
        const double mantissa = step / power;
        QVERIFY2(qFuzzyCompare(mantissa, 1) || qFuzzyCompare(mantissa, 2) ||
                     qFuzzyCompare(mantissa, 5),
                 qPrintable(QString::number(step)));
        QCOMPARE(std::fmod(y->max(), step), 0.0);
        QVERIFY(y->labelFormat().startsWith(u"%d"_s)); // whole values, printed whole
        QVERIFY(y->max() / step <= 6);
    }
    // The best times' days: a line at each labelled day, its date its label.
    auto* best = qobject_cast<QChartView*>(view->bestChart);
    auto* days = qobject_cast<QCategoryAxis*>(best->chart()->axes(Qt::Horizontal).front());
    QVERIFY(days);
    QCOMPARE(days->labelsPosition(), QCategoryAxis::AxisLabelsPositionOnValue);
    const QDate today = QDateTime::fromMSecsSinceEpoch(stand.clock.now).date();
    const QDate first = today.addDays(-6);
    for (const QString& label : days->categoriesLabels()) {
        const double at = days->endValue(label);
        QCOMPARE(first.addDays(qint64(at)).toString(u"M/d"_s), label);
        QCOMPARE(at, std::floor(at)); // on a day, not between two
    }
    QCOMPARE(days->categoriesLabels().back(), today.toString(u"M/d"_s));
    view->close();
}

void FamilyTest::everyPeriodOnEveryChart_data() {
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("days");     // the days the best-time axis spans
    QTest::addColumn<int>("answered"); // the days with answers in the day table
    QTest::addColumn<bool>("nigate");  // 7×3, wrong 20 days ago, in the period
    QTest::newRow("7 days") << int(progress::Period::Week) << 7 << 1 << false;
    QTest::newRow("30 days") << int(progress::Period::Month) << 30 << 2 << true;
    QTest::newRow("everything") << int(progress::Period::All) << 41 << 3 << true;
}

void FamilyTest::everyPeriodOnEveryChart() {
    QFETCH(int, period);
    QFETCH(int, days);
    QFETCH(int, answered);
    QFETCH(bool, nigate);
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    const qint64 day = 86'400'000;
    playRound(page, stand, 1); // 40 days ago
    stand.clock.now += 20 * day;
    playRound(page, stand, 7, 3); // 20 days ago, 7×3 wrong
    stand.clock.now += 18 * day;
    playRound(page, stand, 1); // 2 days ago
    stand.clock.now += 2 * day;
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view && view->plugin());
    view->periodBox->setCurrentIndex(view->periodBox->findData(period));
    emit view->periodBox->activated(view->periodBox->currentIndex());
    QCOMPARE(view->dayTable->rowCount(), answered);
    auto* best = qobject_cast<QChartView*>(view->bestChart);
    QVERIFY(best);
    auto* axis = qobject_cast<QCategoryAxis*>(best->chart()->axes(Qt::Horizontal).front());
    QCOMPARE(axis->max() - axis->min(), double(days)); // the period, to today
    const QDate today = QDateTime::fromMSecsSinceEpoch(stand.clock.now).date();
    QCOMPARE(axis->categoriesLabels().back(), today.toString(u"M/d"_s));
    QCOMPARE(view->map->standing({7, 3}) == drill::Standing::Nigate, nigate);
    QCOMPARE(view->map->standing({1, 1}), drill::Standing::Dekita); // in every period
    QCOMPARE(!view->nigateList->isHidden(), nigate);
    view->close();
}

void FamilyTest::emptyIsSaid() {
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    // No answers at all: a sentence on every page, no empty axes, and no
    // にがて-free good news.
    for (QLabel* note :
         {view->dayEmpty, view->danEmpty, view->bestEmpty, view->nigateEmpty, view->mapEmpty}) {
        QVERIFY2(!note->isHidden(), qPrintable(note->objectName()));
        QVERIFY2(note->text().startsWith(u"まだ答えがありません"_s), qPrintable(note->text()));
        QCOMPARE(note->accessibleName(),
                 u"まだこたえがありません　けんていでこたえると　ここにでます"_s);
    }
    QVERIFY(!view->dayChart && !view->danChart && !view->bestChart);
    QVERIFY(view->nigateList->isHidden());
    QVERIFY(!view->map->isVisibleTo(view)); // no grid of まだ
    view->close();

    // Rounds without a mistake, one of them passed, then a 段 played last
    // that was not: the best times open on the 段 that has one.
    playRound(page, stand, 6);
    page.startDan(2);
    answer(page, u"3"_s); // wrong at once
    page.leaveRound();
    throughTheGate(page, true);
    view = page.grownUpsView();
    QVERIFY(view);
    QCOMPARE(view->danBox->currentData().toInt(), 6);
    QVERIFY(view->bestChart);
    QVERIFY(view->bestEmpty->isHidden());
    QVERIFY(!view->nigateList->isHidden()); // 2×1
    // Another 段, without a best time: said.
    view->danBox->setCurrentIndex(3);
    emit view->danBox->activated(3);
    QVERIFY(!view->bestChart);
    QCOMPARE(view->bestEmpty->text(), u"4の段は、この期間に合格した回がありません。"_s);
    view->close();

    // Answers, none にがて: that is good news, said as such.
    Stand clean;
    Kentei other(clean);
    showWithRecord(other);
    playRound(other, clean, 3);
    throughTheGate(other, true);
    view = other.grownUpsView();
    QVERIFY(view);
    QCOMPARE(view->nigateEmpty->text(), u"にがての九九はありません。"_s);
    view->close();
}

void FamilyTest::nigateSaysWhy() {
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    playRound(page, stand, 7, 3); // 7×3: wrong, then right at the end
    // 8×6 slow, then right in time.
    page.startDan(8);
    stand.clock.now += 7000;
    answer(page, u"8"_s);
    page.leaveRound();
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    QCOMPARE(view->nigateList->count(), 2);
    const QString first = view->nigateList->item(0)->text();
    QVERIFY2(first.startsWith(u"7×3＝21　理由：間違えた\n"_s), qPrintable(first));
    // Newest first: right at the end of the round, wrong before it.
    QVERIFY2(first.endsWith(u"最近の答え（新しい順）：○ 2.0秒、× 2.0秒"_s), qPrintable(first));
    const QString second = view->nigateList->item(1)->text();
    QVERIFY2(second.startsWith(u"8×1＝8　理由：5秒より遅い"_s), qPrintable(second));
    const QString heard = view->nigateList->item(0)->data(Qt::AccessibleTextRole).toString();
    QVERIFY2(heard.startsWith(u"7かける3は21　りゆう　まちがえた"_s) &&
                 heard.contains(u"まちがい"_s) && !heard.contains(u'×') && !heard.contains(u'○') &&
                 !heard.contains(u'：'),
             qPrintable(heard));
    view->close();
}

void FamilyTest::viewCloses_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("閉じる") << false;
    QTest::newRow("Escape") << true;
}

void FamilyTest::viewCloses() {
    QFETCH(bool, escape);
    Stand stand;
    Kentei page(stand);
    QPointer<ui::GrownUpsView> view = activeView(page);
    QVERIFY(view);
    if (escape)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.data(),
                        Qt::Key_Escape);
    else
        QTest::mouseClick(view->closeButton, Qt::LeftButton);
    QTRY_VERIFY(!view);
}

void FamilyTest::escapeHeldInADialogLeavesTheView() {
    Stand stand;
    Kentei page(stand);
    QPointer<ui::GrownUpsView> view = activeView(page);
    QVERIFY(view);
    // The print dialog closed on Escape; the key, still held, repeats into
    // the view, which stays.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : view.data();
    for (int k = 0; k < 3; ++k)
        QTest::simulateEvent(focus, true, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(focus, false, Qt::Key_Escape, Qt::NoModifier, QString(), false);
    QVERIFY(view && view->isVisible());
    view->close();
    QTRY_VERIFY(!view);

    // A wrong answer closes the gate a moment later; asked anew at once,
    // the new question stays.
    page.openGate();
    page.gate->input->setText(u"1"_s);
    QTest::keyClick(page.gate->input, Qt::Key_Return);
    page.openGate();
    QTest::qWait(1700);
    QVERIFY(page.gate->isVisible());
    QVERIFY(page.gate->input->isEnabled());
}

void FamilyTest::renameAndRemove() {
    Stand stand;
    Kentei page(stand);
    twoChildrenPlayed(page, stand);
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    QCOMPARE(view->childBox->count(), 2);
    QCOMPARE(view->childBox->currentText(), u"はな"_s); // whose turn it is

    // A name already taken: said, in words for the ear too, and nothing changes.
    view->nameEdit->setText(u"たろう"_s);
    QTest::mouseClick(view->renameButton, Qt::LeftButton);
    QCOMPARE(view->message->text(), progress::adultProblemText(progress::NameProblem::Taken));
    QCOMPARE(view->announcer->spoken(), u"そのなまえのこはもういます"_s);
    QCOMPARE(page.childName(), u"はな"_s);
    view->nameEdit->setText(u"はなこ"_s);
    QTest::keyClick(view->nameEdit, Qt::Key_Return);
    QCOMPARE(view->childBox->currentText(), u"はなこ"_s);
    QCOMPARE(page.childLabel->text(), u"はなこ　の　ばん"_s); // the page follows
    QCOMPARE(view->message->text(), u"「はな」の名前を「はなこ」に変えました。"_s);
    QCOMPARE(view->announcer->spoken(), u"はなのなまえを　はなこにかえました"_s);

    // Removing asks first, naming the child and the answers that go.
    dialogs_.confirmAnswer = false;
    QTest::mouseClick(view->removeButton, Qt::LeftButton);
    const QString asked = dialogs_.texts(Shown::Confirm).value(0);
    QVERIFY2(asked.contains(u"はなこ"_s) && asked.contains(u"答え9件"_s), qPrintable(asked));
    QCOMPARE(view->childBox->count(), 2);
    dialogs_.confirmAnswer = true;
    QTest::mouseClick(view->removeButton, Qt::LeftButton);
    QCOMPARE(view->childBox->count(), 1);
    QCOMPARE(view->childBox->currentText(), u"たろう"_s);
    QCOMPARE(page.childName(), u"たろう"_s);
    QVERIFY(stamped(page, 4));
    const QDir folder = QFileInfo(stand.places().record.homePath).absoluteDir();
    const QStringList copies = folder.entryList({u"progress-removed-はなこ-*.csv"_s});
    QCOMPARE(copies.size(), 1);
    QFile copy(folder.filePath(copies.front()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll().count("はなこ,"), 9);
    QVERIFY(view->message->text().contains(copies.front()));
    QVERIFY2(view->announcer->spoken().startsWith(
                 u"はなこをけしました　こたえは　シーエスブイファイルにのこしました　ばしょは　"_s),
             qPrintable(view->announcer->spoken()));
    view->close();
}

void FamilyTest::anotherChildClearsTheMessage() {
    Stand stand;
    Kentei page(stand);
    showWithRecord(page);
    addChild(page, u"たろう"_s);
    addChild(page, u"はな"_s);
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    view->nameEdit->setText(u"たろう"_s);
    QTest::mouseClick(view->renameButton, Qt::LeftButton);
    QVERIFY(!view->message->text().isEmpty());
    // Chosen on the page: what was said of はな does not stay beside たろう.
    const qint64 taro =
        view->childBox->itemData(view->childBox->findText(u"たろう"_s)).toLongLong();
    QVERIFY(page.chooseChild(taro));
    QCOMPARE(view->childBox->currentText(), u"たろう"_s);
    QCOMPARE(view->message->text(), QString());
    QCOMPARE(view->message->accessibleName(), QString());
    // Or in the view's own list.
    view->nameEdit->setText(u"たろう"_s);
    QTest::mouseClick(view->renameButton, Qt::LeftButton); // the same name: said
    QVERIFY(!view->message->text().isEmpty());
    const int hana = view->childBox->findText(u"はな"_s);
    view->childBox->setCurrentIndex(hana);
    emit view->childBox->activated(hana);
    QCOMPARE(view->message->text(), QString());
    view->close();
}

void FamilyTest::answersToCsv_data() {
    QTest::addColumn<QString>("where"); // what the save dialog answers
    QTest::addColumn<QString>("says");
    QTest::newRow("saved") << u"answers.csv"_s << u"答えを "_s;
    QTest::newRow("a folder that is a file") << u"file/answers.csv"_s << u"保存できませんでした"_s;
    QTest::newRow("cancelled") << QString() << QString();
}

void FamilyTest::answersToCsv() {
    QFETCH(QString, where);
    QFETCH(QString, says);
    Stand stand;
    Kentei page(stand);
    twoChildrenPlayed(page, stand, 2);
    throughTheGate(page, true);
    ui::GrownUpsView* view = page.grownUpsView();
    QVERIFY(view);
    QTemporaryDir out;
    QVERIFY(writeFile(out.filePath(u"file"_s), "a file"));
    dialogs_.saveAnswer = where.isEmpty() ? QString() : out.filePath(where);
    QTest::mouseClick(view->csvButton, Qt::LeftButton);
    // Through the same dialog as the card, offered in the home folder.
    QCOMPARE(dialogs_.texts(Shown::Save),
             QStringList{QDir::home().filePath(u"かずっこの答え.csv"_s)});
    QVERIFY2(view->message->text().startsWith(says), qPrintable(view->message->text()));
    if (where != u"answers.csv"_s) {
        QVERIFY(!QFile::exists(out.filePath(u"answers.csv"_s)));
        return;
    }
    // Both children's answers, each line read back as written.
    QFile file(out.filePath(where));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).remove(u'\uFEFF').split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0).split(u','), progress::csvHeader());
    QMap<QString, int> perChild;
    for (const QString& line : lines.mid(1)) {
        const std::optional<progress::CsvAnswer> a =
            progress::csvAnswer(progress::parseCsvLine(line));
        QVERIFY2(a, qPrintable(line));
        ++perChild[a->child];
    }
    QCOMPARE(perChild.value(u"たろう"_s), 9);
    QCOMPARE(perChild.value(u"はな"_s), 10);
    QVERIFY(view->message->text().contains(u"answers.csv"_s));
    QVERIFY2(view->announcer->spoken().startsWith(
                 u"こたえを　シーエスブイファイルにほぞんしました　ばしょは　"_s),
             qPrintable(view->announcer->spoken()));
    view->close();
}

void FamilyTest::secondsCountFromTheQuestionVoicesEnd() {
    Stand stand;
    Kentei page(stand);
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
