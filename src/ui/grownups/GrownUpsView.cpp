/*
 * Shows one child's answers in five tabs and lets a grown-up rename or remove the child, print or
 * save the fact card and save the answers. showChild takes the child's answers from the store into
 * rows_; render cuts them to the chosen period and hands that one list to each tab, so another
 * period or 段 needs no new fetch. A change of name, reading or child goes to the store first, then
 * the list is refilled, the child shown again and childrenChanged emitted. Charts and card come
 * from a plugin that may fail to load; the tables work without it.
 */
#include "GrownUpsView.h"

#include "services/ChildRecord.h"
#include "ui/child/FactMap.h"
#include "ui/grownups/ReportsPlugin.h"
#include "ui/grownups/ViewParts.h"
#include "ui/kit/Accessibility.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"
#include "ui/kit/SpokenCombo.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace ui {

using drill::Mode;

namespace {

// Rounds to whole milliseconds: 2.3456 becomes 2346. A negative time becomes exactly -1, so that a
// small one such as -0.0004 can't round to 0 and pass for a real time.
QString seconds(double s) {
    return progress::adultSecondsText(s < 0 ? -1 : std::llround(s * 1000));
}

} // namespace

// The controls are all made before the first showChild, because render writes to each tab. The
// services are moved into s_, so from there on only s_ holds them.
GrownUpsView::GrownUpsView(GrownUpsServices services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , s_(std::move(services)) {
    installViewAccessibility();
    setObjectName(QStringLiteral("GrownUpsView"));
    // A pupil's record opened by the teacher is the teacher's to read.
    setWindowTitle(s_.everyChild ? QStringLiteral("先生へ　子どもの記録　かずっこ")
                                 : QStringLiteral("おうちの方へ　かずっこ"));
    // Closing deletes the window, so whoever keeps a pointer to it needs one that notices, as the
    // door's QPointer does. The next opening builds a new window and reads the store again.
    setAttribute(Qt::WA_DeleteOnClose);
    scaled::setFont(this, japaneseFont(Face::PGothic, 15));
    // Everything scrolls when the zoom makes it larger than the window,
    // which itself never grows past its monitor.
    QWidget* content = scrolledContent(this, QStringLiteral("GrownUpsScroll"));
    content->setObjectName(QStringLiteral("GrownUpsContent"));

    auto* top = new QHBoxLayout;
    auto* childLabel = new QLabel(QStringLiteral("子ども"), this);
    childBox = new SpokenCombo(this);
    childBox->setObjectName(QStringLiteral("ChildBox"));
    childLabel->setBuddy(childBox);
    auto* periodLabel = new QLabel(QStringLiteral("期間"), this);
    periodBox = periodChooser(this, QStringLiteral("PeriodBox"));
    periodLabel->setBuddy(periodBox);
    closeButton = button(this, QStringLiteral("CloseGrownUps"), QStringLiteral("閉じる"));
    top->addWidget(childLabel);
    top->addWidget(childBox, 1);
    top->addSpacing(16);
    top->addWidget(periodLabel);
    top->addWidget(periodBox);
    top->addStretch(1);
    top->addWidget(closeButton);

    tabs = new QTabWidget(this);
    // The tab bar is the stop. The widget was one too, after the last
    // button, and Tab went from there to the tab bar, never round.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->tabBar()->setFocusPolicy(Qt::TabFocus); // after: the widget hands its own down
    tabs->setObjectName(QStringLiteral("GrownUpsTabs"));
    const auto page = [this](const QString& name, const QString& title) {
        return addPage(tabs, name, title);
    };
    dayPage_ = page(QStringLiteral("DayPage"), QStringLiteral("日ごと"));
    dayEmpty = emptyNote(this, QStringLiteral("DayEmpty"));
    dayTable = wordsTable(this, QStringLiteral("DayTable"), QStringLiteral("日ごとの答えの数"),
                          {QStringLiteral("正解"), QStringLiteral("間違い")});
    // Each chart beside its table: a laptop's screen is wide, not tall.
    dayRow_ = new QHBoxLayout;
    dayRow_->addWidget(dayTable, 1);
    dayPage_->addWidget(dayEmpty);
    dayPage_->addLayout(dayRow_, 1);

    danPage_ = page(QStringLiteral("DanPage"), QStringLiteral("段ごと"));
    danEmpty = emptyNote(this, QStringLiteral("DanEmpty"));
    danTable = wordsTable(
        this, QStringLiteral("DanTable"), QStringLiteral("段ごとの答え"),
        {QStringLiteral("答えの数"), QStringLiteral("正答率"), QStringLiteral("時間の中央値")});
    // fitTables gives this table the height of its nine rows, so there is nothing to scroll to.
    danTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed, so that the row height set in fitTables holds and the contents can't change it.
    danTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    danRow_ = new QHBoxLayout;
    danRow_->addWidget(danTable, 1, Qt::AlignTop);
    danPage_->addWidget(danEmpty);
    danPage_->addLayout(danRow_, 1);

    bestPage_ = page(QStringLiteral("BestPage"), QStringLiteral("最速タイム"));
    auto* danLabel = new QLabel(QStringLiteral("段"), this);
    danBox = new SpokenCombo(this);
    danBox->setObjectName(QStringLiteral("DanBox"));
    // Added in order from 1, so the 段 sits at index dan - 1, which chooseBestDan counts on, and
    // its number is the item's data, which renderBest reads.
    for (int dan = 1; dan <= 9; ++dan)
        danBox->addItem(QStringLiteral("%1の段").arg(dan), dan);
    danLabel->setBuddy(danBox);
    auto* danRow = new QHBoxLayout;
    danRow->addWidget(danLabel);
    danRow->addWidget(danBox);
    danRow->addStretch(1);
    bestEmpty = emptyNote(this, QStringLiteral("BestEmpty"));
    bestTable = wordsTable(
        this, QStringLiteral("BestTable"), QStringLiteral("最速タイム"),
        {QStringLiteral("あがり"), QStringLiteral("さがり"), QStringLiteral("ばらばら")});
    bestRow_ = new QHBoxLayout;
    bestRow_->addWidget(bestTable, 1);
    bestPage_->addLayout(danRow);
    bestPage_->addWidget(bestEmpty);
    bestPage_->addLayout(bestRow_, 1);

    QVBoxLayout* nigatePage = page(QStringLiteral("NigatePage"), QStringLiteral("にがて"));
    nigateEmpty = emptyNote(this, QStringLiteral("NigateEmpty"));
    nigateList = new QListWidget(this);
    nigateList->setObjectName(QStringLiteral("NigateList"));
    setSpokenName(nigateList, QStringLiteral("にがての九九"));
    nigateList->setWordWrap(true);
    scaled::setFont(nigateList, japaneseFont(Face::PGothic, 16));
    nigatePage->addWidget(nigateEmpty);
    nigatePage->addWidget(nigateList, 1);

    QVBoxLayout* mapPage = page(QStringLiteral("MapPage"), QStringLiteral("九九の表"));
    mapEmpty = emptyNote(this, QStringLiteral("MapEmpty"));
    map = new FactMap(this, 40);
    map->setObjectName(QStringLiteral("GrownUpsMap"));
    mapFrame_ = new MapFrame(map, 40, this);
    mapLegend_ = new QLabel(QStringLiteral("○ できた　△ にがて　・ まだ"), this);
    scaled::setFont(mapLegend_, japaneseFont(Face::Gothic, 17, true));
    mapPage->addWidget(mapEmpty);
    mapPage->addWidget(mapFrame_, 1);
    mapPage->addWidget(mapLegend_, 0, Qt::AlignHCenter);

    auto* bottom = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("名前"), this);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("RenameEdit"));
    setSpokenName(nameEdit, QStringLiteral("新しい名前"));
    nameLabel->setBuddy(nameEdit);
    auto* readingLabel = new QLabel(QStringLiteral("よみ"), this);
    readingEdit = new QLineEdit(this);
    readingEdit->setObjectName(QStringLiteral("ReadingEdit"));
    readingEdit->setPlaceholderText(QStringLiteral("かな"));
    readingEdit->setMaxLength(2 * progress::MaxNameLength);
    setSpokenName(readingEdit, QStringLiteral("よみがな"));
    setSpokenDescription(readingEdit,
                         QStringLiteral("かんじの　なまえを　よみあげる　ときの　よみかた"));
    readingLabel->setBuddy(readingEdit);
    renameButton = button(this, QStringLiteral("RenameChild"), QStringLiteral("名前を変える"));
    removeButton = button(this, QStringLiteral("RemoveChild"), QStringLiteral("この子を消す"));
    printButton = button(this, QStringLiteral("PrintCard"), QStringLiteral("九九カードを印刷"));
    pdfButton = button(this, QStringLiteral("SaveCardPdf"), QStringLiteral("PDFに保存"));
    csvButton = button(this, QStringLiteral("SaveCsv"), QStringLiteral("CSVに保存"));
    setSpokenDescription(csvButton, QStringLiteral("答えを　表計算の　ファイルに"));
    // A class's names are its teacher's: a seat shows its pupil, read-only.
    const bool managed = s_.store && s_.store->managesChildren();
    for (QWidget* w : std::initializer_list<QWidget*>{nameLabel, nameEdit, readingLabel,
                                                      readingEdit, renameButton, removeButton})
        w->setVisible(managed);
    // The name and its reading on a line of their own: beside the outputs
    // a long name no longer fitted its box on a laptop.
    auto* names = new QHBoxLayout;
    names->addWidget(nameLabel);
    names->addWidget(nameEdit, 3);
    names->addWidget(readingLabel);
    names->addWidget(readingEdit, 2);
    names->addWidget(renameButton);
    names->addSpacing(16);
    names->addWidget(removeButton);
    names->addStretch(1);
    bottom->addStretch(1);
    bottom->addWidget(printButton);
    bottom->addWidget(pdfButton);
    bottom->addWidget(csvButton);

    message = new QLabel(this);
    message->setObjectName(QStringLiteral("GrownUpsMessage"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    announcer = new Announcer(this);
    announcer->setObjectName(QStringLiteral("GrownUpsAnnouncer"));
    // In no layout: one pixel in the corner, beneath the other controls, so it takes no room on
    // the page.
    announcer->setGeometry(0, 0, 1, 1);
    announcer->lower();

    auto* all = new QVBoxLayout(content);
    all->addLayout(top);
    all->addWidget(tabs, 1);
    all->addLayout(names);
    all->addLayout(bottom);
    all->addWidget(message);
    // Called by hand, since changeEvent does nothing until built_ is set.
    fitTables();
    // Right after the tabs, what the page says in words; the charts take no stop.
    QWidget* previous = childBox;
    for (QWidget* w : std::initializer_list<QWidget*>{
             periodBox,   closeButton,  tabs->tabBar(), dayEmpty,    dayTable,   danEmpty, danTable,
             danBox,      bestEmpty,    bestTable,      nigateEmpty, nigateList, mapEmpty, nameEdit,
             readingEdit, renameButton, removeButton,   printButton, pdfButton,  csvButton}) {
        // Each call places one control right after the one before, so the order of this list is
        // the order of Tab. A new control has to be put into the list where it should be reached.
        setTabOrder(previous, w);
        previous = w;
    }
    // The map of the facts: one stop after its page's note, one fact at a time.
    map->placeInTabOrder(mapEmpty, nameEdit);

    QString why;
    plugin_ = reportsPlugin(s_.pluginPath, &why);
    if (!plugin_) {
        // Only the card's two outputs need the plugin. The CSV button stays enabled, because
        // saveCsv works from the store's answers.
        printButton->setEnabled(false);
        pdfButton->setEnabled(false);
        say(QStringLiteral("グラフとカードの部品を読み込めません：") + why);
    }

    // activated comes from a choice by the user, not from setCurrentIndex, so showChild and
    // chooseBestDan can move the boxes without starting another round of drawing.
    connect(childBox, &QComboBox::activated, this,
            [this](int index) { showChild(childBox->itemData(index).toLongLong()); });
    // Another period: the rows in hand drawn again, the best times of a
    // 段 that has some in it; another 段: its best times.
    connect(periodBox, &QComboBox::activated, this, [this] {
        // The 段 is settled before the drawing, as renderBest reads it from the box.
        chooseBestDan(progress::within(rows_, period(), today()));
        render();
    });
    connect(danBox, &QComboBox::activated, this, &GrownUpsView::render);
    connect(renameButton, &QPushButton::clicked, this, &GrownUpsView::rename);
    connect(nameEdit, &QLineEdit::returnPressed, this, &GrownUpsView::rename);
    connect(readingEdit, &QLineEdit::returnPressed, this, &GrownUpsView::rename);
    connect(removeButton, &QPushButton::clicked, this, &GrownUpsView::remove);
    connect(printButton, &QPushButton::clicked, this, &GrownUpsView::print);
    connect(pdfButton, &QPushButton::clicked, this, &GrownUpsView::savePdf);
    connect(csvButton, &QPushButton::clicked, this, &GrownUpsView::saveCsv);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
    // Large enough for the charts to read.
    sizeWithinScreen(this, QSize(960, 680), parent);
    // The list comes before the child: showChild looks the id up in it.
    fillChildren();
    showChild(s_.store ? s_.store->currentChild().id : 0);
    auto* cellOnFocus = new CellOnFocus(this);
    for (QAbstractItemView* v :
         std::initializer_list<QAbstractItemView*>{dayTable, danTable, bestTable, nigateList})
        v->installEventFilter(cellOnFocus);
    valueHeard(childLabel, childBox, announcer);
    valueHeard(periodLabel, periodBox, announcer);
    valueHeard(danLabel, danBox, announcer);
    // The window opens on its first control, the child, heard with its value.
    childBox->setFocus(Qt::OtherFocusReason);
    // Set once the controls exist. A style change during the building would otherwise reach
    // fitTables before there was a table to measure.
    built_ = true;
    speakInWords(this);
}

// The height is header, nine rows and both frame edges: with a header of 30, rows of 24 and a
// frame of 1 it is 30 + 216 + 2 = 248. Row height and table height have to change together, or
// rows are cut off or a gap is left.
void GrownUpsView::fitTables() {
    // Nine rows, all shown at the zoom of the moment.
    const int row = scaled::px(this, 24);
    danTable->verticalHeader()->setDefaultSectionSize(row);
    danTable->setFixedHeight(danTable->horizontalHeader()->sizeHint().height() + 9 * row +
                             2 * danTable->frameWidth());
}

void GrownUpsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange && built_) {
        fitTables();
        // The charts' text at the new size, once the zoom has reached every control.
        QMetaObject::invokeMethod(this, &GrownUpsView::render, Qt::QueuedConnection);
    }
}

progress::Period GrownUpsView::period() const {
    // The cast checks nothing: the items of periodBox have to carry the values of progress::Period
    // as their data.
    return progress::Period(periodBox->currentData().toInt());
}

QDate GrownUpsView::today() const {
    // The day in local time by the clock handed in, not the system's own. It is read anew at each
    // call, so a window left open past midnight counts the new day from its next drawing.
    return QDateTime::fromMSecsSinceEpoch(s_.clock->nowMs()).date();
}

// Looked up in the store at each call, so after a rename it gives the new name; rename and remove
// therefore keep the old one beforehand. Empty when the store has no such child.
QString GrownUpsView::childName() const {
    for (const progress::Child& c : s_.store->children())
        if (c.id == child_)
            return c.name;
    return {};
}

// Lists the store's children if it manages them or the view was opened for every child, and
// otherwise just the current one. Clearing the box loses its choice, so a call to showChild has to
// follow.
void GrownUpsView::fillChildren() {
    childBox->clear();
    const qint64 current = s_.store->currentChild().id;
    for (const progress::Child& c : s_.store->children())
        if (s_.store->managesChildren() || s_.everyChild || c.id == current)
            childBox->addItem(c.name, c.id);
}

// For changes made outside this window. The same id is shown again, so the message stays, while
// the name fields go back to what the store holds and the answers are fetched anew.
void GrownUpsView::refreshChildren() {
    fillChildren();
    showChild(child_);
}

// The one way to change the child shown. An id that isn't in the box changes nothing at all, so
// the box has to be filled beforehand.
void GrownUpsView::showChild(qint64 id) {
    const int index = childBox->findData(id);
    if (index < 0)
        return;
    if (id != child_) { // what was said was of the child before
        message->clear();
        setSpokenName(message, QString());
    }
    // Set before the fields are filled, because childName and childReading look up child_.
    child_ = id;
    childBox->setCurrentIndex(index);
    nameEdit->setText(childName());
    readingEdit->setText(childReading());
    rows_ = s_.store->answersOf(id);
    chooseBestDan(progress::within(rows_, period(), today()));
    render();
}

// Goes back from the end of the passed rounds and skips reviews, since the box has entries for the
// nine 段 alone. A last pass in 7の段 picks index 6. With nothing passed the box stays as it was.
void GrownUpsView::chooseBestDan(const QList<drill::RecordedAnswer>& shown) {
    // The 段 passed last in the period: one that has a best time to show.
    const QList<drill::PassedRound> passed = drill::passedRounds(shown);
    for (auto it = passed.rbegin(); it != passed.rend(); ++it) {
        if (it->mode != Mode::Review) {
            danBox->setCurrentIndex(it->dan - 1);
            return;
        }
    }
}

// Puts a new chart, or none, in the place of the old one. The pointer is taken by reference, so
// the member never keeps the address of a deleted chart, and deleting a widget also takes it out
// of its layout. The new one goes in at 0, left of the table, with twice the table's share of the
// width on the day page and an equal share elsewhere.
void GrownUpsView::replaceChart(QWidget*& chart, QWidget* fresh, QBoxLayout* into) {
    delete chart;
    chart = fresh;
    // The days' table has two columns: its chart takes the room for its dates.
    if (chart)
        into->insertWidget(0, chart, into == dayRow_ ? 2 : 1);
}

// The light refresh after a round: answers and drawing only. Child, period, 段 and the text in the
// name fields stay as they are.
void GrownUpsView::reload() {
    rows_ = s_.store->answersOf(child_);
    render();
}

// For use when the period shows nothing. rows_ tells the two cases apart: no answers at all, or
// answers outside the period, where a wider one helps.
QString GrownUpsView::emptyText() const {
    if (rows_.isEmpty())
        return QStringLiteral("まだ答えがありません。けんていで答えると、ここに出ます。");
    return QStringLiteral(
        "この期間の答えはありません。期間を「すべて」にすると、前の答えも見られます。");
}

// Draws the five tabs from one filtered list, so they can't disagree about the period. It can be
// called at any time after the building, as each part first empties what it drew before.
void GrownUpsView::render() {
    const QList<drill::RecordedAnswer> shown = progress::within(rows_, period(), today());
    // Before the parts below, which have the plugin build new charts.
    if (plugin_)
        plugin_->setScale(scaled::factor(this));
    renderDays(shown);
    renderDans(shown);
    renderBest(shown);
    renderNigate(shown);
    map->setStandings(drill::standings(shown));
    mapEmpty->setVisible(shown.isEmpty());
    mapFrame_->setVisible(!shown.isEmpty());
    mapLegend_->setVisible(!shown.isEmpty());
    if (shown.isEmpty())
        showNote(mapEmpty, emptyText());
    // Last, when the notes, tables and list have their new text.
    speakInWords(this);
}

void GrownUpsView::renderDays(const QList<drill::RecordedAnswer>& shown) {
    dayTable->setRowCount(0);
    dayEmpty->setVisible(shown.isEmpty());
    dayTable->setVisible(!shown.isEmpty());
    if (shown.isEmpty()) {
        showNote(dayEmpty, emptyText());
        replaceChart(dayChart, nullptr, dayRow_);
        return;
    }
    // Takes rows_ and the period, not the filtered list. The result can hold days without an
    // answer: the chart is given them, while the table skips them.
    const QList<progress::DayCount> days = progress::perDay(rows_, period(), today());
    for (const progress::DayCount& d : days)
        if (d.right + d.wrong > 0)
            addRow(dayTable, dayText(d.day), {QString::number(d.right), QString::number(d.wrong)});
    replaceChart(dayChart, plugin_ ? plugin_->dayChart(days, this) : nullptr, dayRow_);
}

void GrownUpsView::renderDans(const QList<drill::RecordedAnswer>& shown) {
    danEmpty->setVisible(shown.isEmpty());
    danTable->setVisible(!shown.isEmpty());
    danTable->setRowCount(0);
    if (shown.isEmpty()) {
        showNote(danEmpty, emptyText());
        replaceChart(danChart, nullptr, danRow_);
        return;
    }
    const std::array<progress::DanSummary, 10> dans = progress::perDan(shown);
    // A 段 without answers keeps its row, so the table always has the nine rows that fitTables
    // measured. Entry 0 of the array is not used.
    for (int dan = 1; dan <= 9; ++dan) {
        const progress::DanSummary& d = dans[std::size_t(dan)];
        addRow(danTable, QStringLiteral("%1の段").arg(dan),
               {QString::number(d.answers),
                d.answers ? QStringLiteral("%1%").arg(qRound(100 * d.shareRight()))
                          : QStringLiteral("―"),
                seconds(d.medianSeconds)});
    }
    replaceChart(danChart, plugin_ ? plugin_->danChart(dans, this) : nullptr, danRow_);
}

// Shows the best times of the 段 chosen in danBox, one column for each of three modes, or a note if
// none of them has a time in the period.
void GrownUpsView::renderBest(const QList<drill::RecordedAnswer>& shown) {
    bestTable->setRowCount(0);
    const int dan = danBox->currentData().toInt();
    std::array<QList<progress::BestPoint>, 3> best;
    bool any = false;
    for (int m = 0; m < 3; ++m) {
        // The loop number serves as mode, array index and table column at once, so the Mode values
        // 0 to 2 have to stay in the order of the headings あがり, さがり, ばらばら.
        best[std::size_t(m)] = progress::bestTimes(shown, dan, Mode(m));
        any = any || !best[std::size_t(m)].isEmpty();
    }
    if (!any) {
        // Picks one of three notes: no answers in the period, rounds passed but none for this 段,
        // or no round passed yet.
        const bool anyDan = !drill::passedRounds(shown).isEmpty();
        showNote(bestEmpty,
                 shown.isEmpty() ? emptyText()
                 : anyDan ? QStringLiteral("%1の段は、この期間に合格した回がありません。").arg(dan)
                          : QStringLiteral("この期間に合格した段はまだありません。"
                                           "最速タイムは、けんていに合格した回の時間です。"));
        bestTable->hide();
        replaceChart(bestChart, nullptr, bestRow_);
        return;
    }
    bestEmpty->hide();
    bestTable->show();
    // Gathers the three lists into one row a day; the map keeps the days in order of date. With
    // あがり on the 3rd and the 5th and ばらばら on the 5th, the 3rd shows a time and two dashes, the 5th
    // a time, a dash and a time. A mode without a time that day leaves its string empty, which
    // becomes the dash.
    QMap<QDate, std::array<QString, 3>> byDay;
    for (int m = 0; m < 3; ++m)
        for (const progress::BestPoint& p : best[std::size_t(m)])
            byDay[p.day][std::size_t(m)] = seconds(p.seconds);
    for (auto it = byDay.begin(); it != byDay.end(); ++it) {
        QStringList cells;
        for (const QString& c : it.value())
            cells << (c.isEmpty() ? QStringLiteral("―") : c);
        addRow(bestTable, dayText(it.key()), cells);
    }
    // The chart is given the start of the period and today as its ends, not the days of the first
    // and last best time.
    const QDate first = progress::periodStart(rows_, period(), today());
    replaceChart(bestChart,
                 plugin_ ? plugin_->bestTimeChart(best, dan, first, today(), this) : nullptr,
                 bestRow_);
}

void GrownUpsView::renderNigate(const QList<drill::RecordedAnswer>& shown) {
    nigateList->clear();
    const QList<progress::NigateFact> nigate = progress::nigateFacts(shown);
    if (nigate.isEmpty()) {
        showNote(nigateEmpty,
                 shown.isEmpty() ? emptyText() : QStringLiteral("にがての九九はありません。"));
        nigateList->hide();
        return;
    }
    nigateEmpty->hide();
    nigateList->show();
    for (const progress::NigateFact& n : nigate) {
        // A fact can be here for both reasons, and then both are named. The g format drops
        // needless zeros: 3.0 is written 3, and 2.5 stays 2.5.
        QStringList why, whySpoken;
        if (n.wrong())
            why << QStringLiteral("間違えた");
        if (n.slow())
            why << QStringLiteral("%1秒より遅い").arg(drill::SlowSeconds, 0, 'g');
        // Newest first; on screen ○ and ×, heard as words.
        QStringList shownAnswers, spokenAnswers;
        // One loop fills both lists, so what is seen and what is heard keep the same order and
        // times.
        for (auto a = n.lastThree.rbegin(); a != n.lastThree.rend(); ++a) {
            const QString time = seconds(a->seconds);
            shownAnswers << (a->right ? QStringLiteral("○ ") : QStringLiteral("× ")) + time;
            spokenAnswers << (a->right ? QStringLiteral("正解　") : QStringLiteral("間違い　")) +
                                 time;
        }
        // Made with the list as its parent, the item adds itself, so no addItem follows. Its
        // accessible text replaces the shown text for a screen reader, which would otherwise meet
        // the bare signs.
        auto* item = new QListWidgetItem(QStringLiteral("%1　理由：%2\n最近の答え（新しい順）：%3")
                                             .arg(factText(n.fact), why.join(QStringLiteral("・")),
                                                  shownAnswers.join(QStringLiteral("、"))),
                                         nigateList);
        item->setData(Qt::AccessibleTextRole,
                      forSpeech(QStringLiteral("%1　理由　%2　最近の答え　新しい順に　%3")
                                    .arg(factSpoken(n.fact), why.join(QStringLiteral("　")),
                                         spokenAnswers.join(QStringLiteral("　")))));
    }
    // No item is chosen until the list has the focus: a choice made in a
    // list on a tab not shown would be read out from there.
}

void GrownUpsView::say(const QString& text, const QString& spoken) {
    // The ui:: is needed: within the class the plain name means this method, which hides the free
    // function.
    ui::say(message, announcer, text, spoken);
}

QString GrownUpsView::childReading() const {
    for (const progress::Child& c : s_.store->children())
        if (c.id == child_)
            return c.reading;
    return {};
}

// Saves the reading, the name or both, from the button or from Enter in either field. A changed
// reading is stored first; if the name is the same the work ends there, and otherwise it goes on
// to the name. The message comes after showChild, and childrenChanged last, when this view already
// shows the new state.
void GrownUpsView::rename() {
    const QString before = childName();
    // Tidied before it is compared, so what tidyName alters does not count as a change by itself.
    const QString reading = progress::tidyName(readingEdit->text());
    if (reading != childReading()) {
        // The reading first: a refused one leaves the name as it was too.
        const progress::NameProblem problem = s_.store->setReading(child_, reading);
        if (problem != progress::NameProblem::None) {
            say(progress::adultProblemText(problem));
            return;
        }
        if (progress::tidyName(nameEdit->text()) == before) {
            fillChildren();
            showChild(child_);
            if (reading.isEmpty())
                say(QStringLiteral("「%1」のよみを消しました。").arg(before),
                    QStringLiteral("%1の　よみを　けしました").arg(before));
            else
                say(QStringLiteral("「%1」のよみを「%2」にしました。").arg(before, reading),
                    QStringLiteral("%1の　よみを　%2に　しました").arg(reading, reading));
            emit childrenChanged();
            return;
        }
    }
    // The text goes in as typed, and the store's answer decides. An unchanged name gets here too
    // if the reading is unchanged.
    const progress::NameProblem problem = s_.store->renameChild(child_, nameEdit->text());
    if (problem != progress::NameProblem::None) {
        say(progress::adultProblemText(problem));
        return;
    }
    fillChildren();
    showChild(child_);
    // childName() now gives the name as the store keeps it, which may differ from what was typed.
    say(QStringLiteral("「%1」の名前を「%2」に変えました。").arg(before, childName()),
        QStringLiteral("%1の名前を　%2に変えました").arg(before, childName()));
    emit childrenChanged();
}

// Asks first, then has the store remove the child and report where the copy of the answers went.
// If the question is declined nothing has changed yet.
void GrownUpsView::remove() {
    // Name and count are taken now: the question needs them, and the name can't be looked up once
    // the child is gone.
    const QString name = childName();
    const int count = s_.store->answerCount(child_);
    if (!dialogs().confirm(QStringLiteral("「%1」を消しますか？\nこの子の答え%2件も消えます。"
                                          "消す前に、答えを CSV ファイルに残します。")
                               .arg(name)
                               .arg(count)))
        return;
    QString copy;
    if (!s_.store->removeChild(child_, today(), &copy)) {
        say(QStringLiteral("消せませんでした：") + s_.store->error());
        return;
    }
    fillChildren();
    // child_ is no longer in the store, so the view moves to the child the store now holds as
    // current. The message has to wait until after this, because showChild clears it when the id
    // changes.
    showChild(s_.store->currentChild().id);
    say(QStringLiteral("「%1」を消しました。答えは %2 に残しました。").arg(name, breakable(copy)),
        QStringLiteral("%1を消しました　答えは　CSVファイルに残しました　").arg(name) +
            placeInWords(copy));
    emit childrenChanged();
}

// Reads the answers from the store rather than from rows_, so the file covers more than the child
// shown, and the chosen period does not cut it short.
void GrownUpsView::saveCsv() {
    // The answers of every child the list shows: a family's, or a seat's one pupil.
    QList<progress::ChildRows> children;
    for (int k = 0; k < childBox->count(); ++k)
        children.append(
            {childBox->itemText(k), s_.store->answersOf(childBox->itemData(k).toLongLong())});
    saveAnswersCsv(children, QStringLiteral("かずっこの答え.csv"), message, announcer);
}

// Made from rows_ whole, so the period chosen on screen makes no difference to the card.
progress::Card GrownUpsView::card() const {
    return progress::cardFor(childName(), rows_, today());
}

void GrownUpsView::print() {
    // The button is disabled without a plugin; this keeps a call from elsewhere from using a null
    // pointer.
    if (!plugin_)
        return;
    if (plugin_->printCard(card(), this))
        say(QStringLiteral("九九カードを印刷しました。"));
    else
        say(QStringLiteral("九九カードは印刷しませんでした。"));
}

void GrownUpsView::savePdf() {
    if (!plugin_)
        return;
    const QString suggested = QDir::home().filePath(progress::cardFileName(childName()));
    const QString path = dialogs().saveFileName(suggested, QStringLiteral("PDF (*.pdf)"));
    // No file was chosen, so the view stays silent.
    if (path.isEmpty())
        return;
    QString why;
    if (plugin_->writeCardPdf(card(), path, &why))
        say(QStringLiteral("九九カードを %1 に保存しました。").arg(breakable(path)),
            QStringLiteral("九九カードを　PDFに保存しました　") + placeInWords(path));
    else
        say(QStringLiteral("保存できませんでした：") + why,
            QStringLiteral("ほぞんできませんでした"));
}

} // namespace ui
