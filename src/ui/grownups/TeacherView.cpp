/*
 * Shows a class's records in one window and lets the teacher edit the roster and the goal.
 * reload() copies the pupils and their answers from the store into pupils_ and rows_; the render
 * functions draw from those copies, so render() alone is enough when only the period or the zoom
 * changes. Edits go to the store asynchronously: setBusy(true) before the call, setBusy(false)
 * first in the reply, then a message. The store's changed signal leads back to reload(), which may
 * therefore run at any time while the window is open, also between a request and its reply.
 */
#include "TeacherView.h"

#include "classroom/ClassStore.h"
#include "speech/Readings.h"
#include "ui/grownups/GrownUpsView.h"
#include "ui/grownups/ReportsPlugin.h"
#include "ui/grownups/ViewParts.h"
#include "ui/kit/Accessibility.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace ui {

namespace {

// Indexed by the same number as CardRow::stamps and drill::Mode in renderStamps(), so the three
// orders must agree. A 段 with only stamps 0 and 2 is drawn as あば.
const QString ModeLetters[3] = {QStringLiteral("あ"), QStringLiteral("さ"), QStringLiteral("ば")};

QString danName(int dan) {
    return QStringLiteral("%1の段").arg(dan);
}

// The list {2, 5} becomes 2の段、5の段. An empty list gives an empty string, so renderPlan() and
// setPlan() test for that first and use a sentence of their own.
QString dansText(const QList<int>& dans) {
    QStringList names;
    for (int dan : dans)
        names << danName(dan);
    return names.join(QStringLiteral("、"));
}

// The new item has no owner until the caller passes it to setItem(). What is drawn may be a single
// mark or nothing, so the words for the ear are given separately and must make sense without the
// row and column headings.
QTableWidgetItem* cell(const QString& text, const QString& spoken) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setData(Qt::AccessibleTextRole, forSpeech(spoken));
    return item;
}

} // namespace

// Qt::Window makes this a window of its own even when a parent is given; the parent still owns it
// and is passed on when the size is chosen.
TeacherView::TeacherView(TeacherServices services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , s_(std::move(services)) {
    setObjectName(QStringLiteral("TeacherView"));
    installViewAccessibility();
    setWindowTitle(QStringLiteral("先生へ　クラスの記録　かずっこ"));
    // Closing deletes the view, so a pointer to it kept elsewhere must not outlive the close.
    setAttribute(Qt::WA_DeleteOnClose);
    scaled::setFont(this, japaneseFont(Face::PGothic, 15));
    // The widgets below are created with the window as parent. Those put into layouts move under
    // the page or content widget that carries the layout; the announcer stays a direct child of
    // the window.
    QWidget* content = scrolledContent(this, QStringLiteral("TeacherScroll"));

    auto* top = new QHBoxLayout;
    auto* periodLabel = new QLabel(QStringLiteral("期間"), this);
    periodBox = periodChooser(this, QStringLiteral("ClassPeriodBox"));
    periodLabel->setBuddy(periodBox);
    serverLine = new QLabel(this);
    serverLine->setObjectName(QStringLiteral("ServerLine"));
    serverLine->setWordWrap(true);
    // A stop of its own, the last: the connection is there to be read again.
    serverLine->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    serverLine->setFocusPolicy(Qt::TabFocus);
    serverLine->installEventFilter(this); // Tab from it goes round, see eventFilter
    closeButton = button(this, QStringLiteral("CloseTeacher"), QStringLiteral("閉じる"));
    top->addWidget(periodLabel);
    top->addWidget(periodBox);
    top->addSpacing(16);
    top->addWidget(serverLine, 1);
    top->addWidget(closeButton);

    tabs = new QTabWidget(this);
    // The tab bar is the stop. The widget was one too, after the last
    // button, and Tab went from there to the tab bar, never round.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->tabBar()->setFocusPolicy(Qt::TabFocus); // after: the widget hands its own down
    tabs->setObjectName(QStringLiteral("TeacherTabs"));

    QVBoxLayout* stampPage = addPage(tabs, QStringLiteral("StampPage"), QStringLiteral("はんこ"));
    QStringList columns;
    for (int dan = 1; dan <= 9; ++dan)
        columns << danName(dan);
    // The tenth column, index 9. renderStamps() writes 段 n to column n - 1 and this count to
    // column 9 by number, so a column added before it would shift both.
    columns << QStringLiteral("はなまる");
    // A cell at a time by ear: a row is ten cells, each with the pupil's name.
    stampTable = wordsTable(this, QStringLiteral("StampTable"),
                            QStringLiteral("子どもごとの段のはんこ"), columns, true);
    auto* legend = new QLabel(QStringLiteral("あ＝あがり　さ＝さがり　ば＝ばらばら　"
                                             "◎＝はなまる（三つそろった段）"),
                              this);
    legend->setWordWrap(true);
    setSpokenName(legend, QStringLiteral("あは　あがり、さは　さがり、ばは　ばらばら、"
                                         "にじゅうまるは　はなまる。三つ　そろった　段です"));
    openButton = button(this, QStringLiteral("OpenPupil"), QStringLiteral("この子の記録を見る"));
    stampPage->addWidget(stampTable, 1);
    stampPage->addWidget(legend);
    stampPage->addWidget(openButton, 0, Qt::AlignLeft);

    QVBoxLayout* nigatePage =
        addPage(tabs, QStringLiteral("ClassNigatePage"), QStringLiteral("にがて"));
    nigateEmpty = emptyNote(this, QStringLiteral("ClassNigateEmpty"));
    nigateTable =
        wordsTable(this, QStringLiteral("ClassNigateTable"), QStringLiteral("クラスのにがての九九"),
                   {QStringLiteral("にがての子"), QStringLiteral("答えた子")});
    nigatePage->addWidget(nigateEmpty);
    nigatePage->addWidget(nigateTable, 1);

    dayPage_ = addPage(tabs, QStringLiteral("ClassDayPage"), QStringLiteral("日ごと"));
    dayEmpty = emptyNote(this, QStringLiteral("ClassDayEmpty"));
    dayTable = wordsTable(
        this, QStringLiteral("ClassDayTable"), QStringLiteral("クラスの日ごとの答えの数"),
        {QStringLiteral("正解"), QStringLiteral("間違い"), QStringLiteral("答えた子")});
    // The chart beside its table: a laptop's screen is wide, not tall.
    dayRow_ = new QHBoxLayout;
    // A stretch of 2 against the 3 of the chart that renderDays() inserts before it: while both
    // are shown, the table gets about two fifths of the width. With no chart it has the row to
    // itself.
    dayRow_->addWidget(dayTable, 2);
    dayPage_->addWidget(dayEmpty);
    dayPage_->addLayout(dayRow_, 1);

    QVBoxLayout* rosterPage = addPage(tabs, QStringLiteral("RosterPage"), QStringLiteral("名簿"));
    pupilList = new QListWidget(this);
    pupilList->setObjectName(QStringLiteral("PupilList"));
    setSpokenName(pupilList, QStringLiteral("名簿"));
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("名前"), this);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("PupilNameEdit"));
    setSpokenName(nameEdit, QStringLiteral("名前"));
    nameLabel->setBuddy(nameEdit);
    addButton = button(this, QStringLiteral("AddPupil"), QStringLiteral("加える"));
    renameButton = button(this, QStringLiteral("RenamePupil"), QStringLiteral("名前を変える"));
    removeButton = button(this, QStringLiteral("RemovePupil"), QStringLiteral("この子を消す"));
    importButton =
        button(this, QStringLiteral("ImportPupils"), QStringLiteral("CSVファイルから加える"));
    setSpokenName(importButton, QStringLiteral("CSVファイルから　加える"));
    setSpokenDescription(
        importButton, QStringLiteral("がっこうの　めいぼ　しゅっせきばんごう　しめい　ふりがなの　"
                                     "れつ　または　1ぎょうに　ひとりの　ファイル"));
    exportButton = button(this, QStringLiteral("ExportRoster"), QStringLiteral("名簿をCSVに保存"));
    setSpokenName(exportButton, QStringLiteral("めいぼを　シーエスブイに　ほぞん"));
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameEdit, 1);
    nameRow->addWidget(addButton);
    nameRow->addWidget(renameButton);
    auto* rosterButtons = new QHBoxLayout;
    rosterButtons->addWidget(importButton);
    rosterButtons->addWidget(exportButton);
    rosterButtons->addStretch(1);
    rosterButtons->addWidget(removeButton);
    rosterPage->addWidget(pupilList, 1);
    rosterPage->addLayout(nameRow);
    rosterPage->addLayout(rosterButtons);

    QVBoxLayout* planPage = addPage(tabs, QStringLiteral("PlanPage"), QStringLiteral("めあて"));
    planLine = new QLabel(this);
    planLine->setObjectName(QStringLiteral("PlanLine"));
    planLine->setWordWrap(true);
    auto* planHint = new QLabel(
        QStringLiteral("選んだ段は、けんていで先に並び、「めあて」の印が付きます。"), this);
    planHint->setWordWrap(true);
    auto* checks = new QGridLayout;
    for (int dan = 1; dan <= 9; ++dan) {
        auto* box = new QCheckBox(danName(dan), this);
        box->setObjectName(QStringLiteral("Plan%1").arg(dan));
        // Three boxes to a line: 段 5 gives (5 - 1) / 3 = 1 and (5 - 1) % 3 = 1, the middle of the
        // grid.
        checks->addWidget(box, (dan - 1) / 3, (dan - 1) % 3);
        // Indexed by the 段 itself, so slot 0 is never filled and loops over the boxes must start
        // at 1.
        planChecks[std::size_t(dan)] = box;
    }
    planButton = button(this, QStringLiteral("SetPlan"), QStringLiteral("めあてを決める"));
    planPage->addWidget(planLine);
    planPage->addWidget(planHint);
    planPage->addLayout(checks);
    planPage->addWidget(planButton, 0, Qt::AlignLeft);
    planPage->addStretch(1);

    cardsButton = button(this, QStringLiteral("SaveClassCards"),
                         QStringLiteral("クラス全員の九九カードをPDFに保存"));
    csvButton = button(this, QStringLiteral("SaveClassCsv"), QStringLiteral("CSVに保存"));
    setSpokenDescription(csvButton, QStringLiteral("クラスの　答えを　表計算の　ファイルに"));
    message = new QLabel(this);
    message->setObjectName(QStringLiteral("TeacherMessage"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    announcer = new Announcer(this);
    announcer->setObjectName(QStringLiteral("TeacherAnnouncer"));
    // In no layout, one pixel in size and lowered beneath its siblings: it is there for what it
    // announces, not to be seen, and must not take room from the page.
    announcer->setGeometry(0, 0, 1, 1);
    announcer->lower();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cardsButton);
    bottom->addWidget(csvButton);
    auto* all = new QVBoxLayout(content);
    all->addLayout(top);
    all->addWidget(tabs, 1);
    all->addLayout(bottom);
    all->addWidget(message);

    // Links the widgets pairwise into one Tab chain. A new control needs a place in this list, or
    // its turn will not match its place on the screen. The period box comes first and the server
    // line last, which eventFilter() relies on to close the ring.
    QWidget* previous = periodBox;
    for (QWidget* w : std::initializer_list<QWidget*>{
             closeButton,   tabs->tabBar(), stampTable,    openButton,    nigateEmpty,
             nigateTable,   dayEmpty,       dayTable,      pupilList,     nameEdit,
             addButton,     renameButton,   importButton,  exportButton,  removeButton,
             planChecks[1], planChecks[2],  planChecks[3], planChecks[4], planChecks[5],
             planChecks[6], planChecks[7],  planChecks[8], planChecks[9], planButton,
             cardsButton,   csvButton,      serverLine}) {
        setTabOrder(previous, w);
        previous = w;
    }

    QString why;
    plugin_ = reportsPlugin(s_.pluginPath, &why);
    // Without the plugin the view goes on with its tables alone. plugin_ stays null, and render(),
    // renderDays() and saveCards() test it before use; renderRoster() applies the same test on
    // reload, so the card button is not turned on again.
    if (!plugin_) {
        cardsButton->setEnabled(false);
        say(QStringLiteral("グラフとカードの部品を読み込めません：") + why);
    }

    // This signal comes from the user's choice only, not from a change made in code. The rows are
    // already in hand, so a new period needs no reading from the store.
    connect(periodBox, &QComboBox::activated, this, &TeacherView::render);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(openButton, &QPushButton::clicked, this, [this] {
        // The stamp table is filled in the order of pupils_, so its row number is also the index
        // there. The current row is -1 while no cell has been chosen.
        if (stampTable->currentRow() >= 0)
            openPupil(pupils_.value(stampTable->currentRow()).id);
    });
    connect(stampTable, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { openPupil(pupils_.value(index.row()).id); });
    // Puts the chosen pupil's name in the edit, ready to be changed. renderRoster() blocks this
    // signal, otherwise answers coming in during a lesson would overwrite a name half typed.
    connect(pupilList, &QListWidget::currentRowChanged, this, [this] {
        if (pupilList->currentItem())
            nameEdit->setText(pupilList->currentItem()->text());
    });
    connect(addButton, &QPushButton::clicked, this, &TeacherView::addPupil);
    // Enter in the name field adds a pupil even when one is chosen in the list; renaming takes its
    // own button.
    connect(nameEdit, &QLineEdit::returnPressed, this, &TeacherView::addPupil);
    connect(renameButton, &QPushButton::clicked, this, &TeacherView::renamePupil);
    connect(removeButton, &QPushButton::clicked, this, &TeacherView::removePupil);
    connect(importButton, &QPushButton::clicked, this, &TeacherView::importPupils);
    connect(exportButton, &QPushButton::clicked, this, &TeacherView::exportPupils);
    connect(planButton, &QPushButton::clicked, this, &TeacherView::setPlan);
    connect(cardsButton, &QPushButton::clicked, this, &TeacherView::saveCards);
    connect(csvButton, &QPushButton::clicked, this, &TeacherView::saveCsv);
    closeOnEscape(this);

    store_ = s_.store;
    if (s_.store) {
        // Answers from every seat come in while the view is open.
        s_.store->watchClass(true);
        // A change in the store reads the pupils and their answers again in full, while a change
        // of connection only rewrites the server line.
        connect(s_.store, &services::ChildRecord::changed, this, &TeacherView::reload);
        connect(s_.store, &classroom::ClassStore::stateChanged, this, &TeacherView::showServer);
    }

    sizeWithinScreen(this, QSize(1000, 700), parent);
    auto* cellOnFocus = new CellOnFocus(this);
    for (QTableWidget* t : {stampTable, nigateTable, dayTable})
        t->installEventFilter(cellOnFocus);
    valueHeard(periodLabel, periodBox, announcer);
    // Both run before the window is used: showServer() finds an empty line and so announces
    // nothing, and reload() fills the tables that the focus and the style changes later rely on.
    showServer();
    reload();
    periodBox->setFocus(Qt::OtherFocusReason);
    built_ = true; // reload() has named the window's words in kana
}

TeacherView::~TeacherView() {
    // Ends the watch begun in the constructor.
    if (store_)
        store_->watchClass(false);
}

void TeacherView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Until built_ is set the tables may not exist yet, and the constructor draws everything
    // itself at its end. The two calls are queued so that they run after this event has been dealt
    // with, when the new fonts can be measured. The rows have not changed, so render() is enough.
    if (event->type() == QEvent::StyleChange && built_) {
        QMetaObject::invokeMethod(this, &TeacherView::fitText, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &TeacherView::render, Qt::QueuedConnection);
    }
}

void TeacherView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width moves the line breaks in the message and the server line, so their heights have
    // to be worked out again.
    fitText();
}

void TeacherView::fitText() {
    // The columns share the width, none narrower than its heading: on a
    // narrow screen the table scrolls sideways rather than cut a 段 off.
    QHeaderView* header = stampTable->horizontalHeader();
    // The minimum applies to the header as a whole, so the widest heading decides it. With hints
    // of 60 for the 段 and 84 for はなまる it becomes 84, and the ten columns need 840 pixels before
    // the table has to scroll.
    int widest = 0;
    for (int c = 0; c < stampTable->columnCount(); ++c)
        widest = std::max(widest, header->sectionSizeHint(c));
    header->setMinimumSectionSize(widest);
    // A wrapped line takes the height its words need at the width it has.
    for (QLabel* label : {message, serverLine})
        label->setMinimumHeight(label->text().isEmpty() ? 0
                                                        : label->heightForWidth(label->width()));
}

progress::Period TeacherView::period() const {
    // The number stored with the chosen entry is a Period cast to int, so the chooser's entries
    // must carry those values as their data.
    return progress::Period(periodBox->currentData().toInt());
}

QDate TeacherView::today() const {
    // The local date by the clock handed to the view, not by the system's directly, so the period
    // and the cards follow that clock. It is used without a test and must be set.
    return QDateTime::fromMSecsSinceEpoch(s_.clock->nowMs()).date();
}

void TeacherView::reload() {
    // Without a store the class is empty, so the loop below does not run and never reaches the
    // missing store.
    pupils_ = s_.store ? s_.store->children() : QList<progress::Child>{};
    // Emptied first, so that the answers of a pupil who has been removed do not stay behind under
    // the old id.
    rows_.clear();
    for (const progress::Child& p : pupils_)
        rows_.insert(p.id, s_.store->answersOf(p.id));
    renderStamps();
    renderRoster();
    renderPlan();
    render(); // last: it names the window's words in kana, the roster's new ones too
}

void TeacherView::render() {
    // The scale holds for charts drawn from now on, so it has to be set before renderDays() makes
    // a new one.
    if (plugin_)
        plugin_->setScale(scaled::factor(this));
    // Only renderNigate() gets these shortened lists. renderDays() takes the full rows_, because
    // perDay() is given the period itself.
    QHash<qint64, QList<drill::RecordedAnswer>> shown;
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
        shown.insert(it.key(), progress::within(it.value(), period(), today()));
    renderNigate(shown);
    renderDays();
    speakInWords(this);
}

void TeacherView::renderStamps() {
    // The stamps are earned for good: they do not follow the period.
    const int row = stampTable->currentRow();
    const int column = stampTable->currentColumn();
    stampTable->setRowCount(0);
    for (const progress::Child& p : pupils_) {
        // Made from the pupil's whole record, not from the rows of the chosen period.
        const progress::Card card = progress::cardFor(p.name, rows_.value(p.id), today());
        const int r = stampTable->rowCount();
        stampTable->insertRow(r);
        stampTable->setVerticalHeaderItem(r, new QTableWidgetItem(p.name));
        int hanamaru = 0;
        for (int dan = 1; dan <= 9; ++dan) {
            const progress::CardRow& d = card.dans[std::size_t(dan)];
            QString shown;
            QStringList said;
            // A finished 段 shows the one mark instead of its letters and adds one to the last
            // column. Otherwise the letters of the stamps earned are strung together: the first
            // two give あさ.
            if (d.hanamaru()) {
                ++hanamaru;
                shown = QStringLiteral("◎");
                said << QStringLiteral("はなまる");
            } else {
                for (int m = 0; m < 3; ++m) {
                    if (!d.stamps[std::size_t(m)])
                        continue;
                    shown += ModeLetters[m];
                    said << drill::modeName(drill::Mode(m));
                }
            }
            // A cell with no stamp is blank on the screen, but by ear it must still say that there
            // is none.
            if (said.isEmpty())
                said << QStringLiteral("はんこ　なし");
            // The three parts are put in with a single call, so a percent sign inside a pupil's
            // name is not taken for a place to fill.
            stampTable->setItem(
                r, dan - 1,
                cell(shown, QStringLiteral("%1　%2　%3")
                                .arg(p.name, danName(dan), said.join(QStringLiteral("　")))));
        }
        stampTable->setItem(r, 9,
                            cell(QString::number(hanamaru),
                                 QStringLiteral("%1　はなまる　%2つ").arg(p.name).arg(hanamaru)));
    }
    // Only where the teacher is: a table's new current cell is announced as
    // if it had the focus.
    if (stampTable->hasFocus() && row >= 0 && row < stampTable->rowCount())
        stampTable->setCurrentCell(row, std::max(column, 0));
    openButton->setEnabled(!pupils_.isEmpty());
}

void TeacherView::renderNigate(const QHash<qint64, QList<drill::RecordedAnswer>>& shown) {
    // A fact counts once per pupil who finds it にがて, against those who
    // answered it in the period at all.
    std::array<int, 81> nigate{};
    // Both arrays are indexed as drill::factIndex() numbers the 81 facts, which is also the order
    // taken for the standings below.
    std::array<int, 81> answered{};
    for (const progress::Child& p : pupils_) {
        const std::array<drill::Standing, 81> standings = drill::standings(shown.value(p.id));
        for (std::size_t k = 0; k < standings.size(); ++k) {
            // A comparison adds 0 or 1. A pupil with にがて counts in both arrays, as that standing
            // is not NotAsked, so the first number cannot exceed the second. If 12 pupils answered
            // 7×8 and 4 of them find it にがて, the row reads 4人 and 12人.
            nigate[k] += standings[k] == drill::Standing::Nigate;
            answered[k] += standings[k] != drill::Standing::NotAsked;
        }
    }
    // Facts that nobody finds にがて are left out. The rest are gathered in the order of the tables,
    // which decides between equals after the sort.
    QList<drill::Fact> order;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            if (nigate[drill::factIndex({i, j})] > 0)
                order.append({i, j});
    // Most pupils first. The stable sort keeps table order among equal counts: 6×7 with 3, 7×8
    // with 5 and 8×6 with 3 come out as 7×8, 6×7, 8×6.
    std::stable_sort(order.begin(), order.end(), [&nigate](drill::Fact a, drill::Fact b) {
        return nigate[drill::factIndex(a)] > nigate[drill::factIndex(b)];
    });
    // Emptied before the early return, so that no rows of an earlier period remain in the hidden
    // table.
    nigateTable->setRowCount(0);
    nigateEmpty->setVisible(order.isEmpty());
    nigateTable->setVisible(!order.isEmpty());
    if (order.isEmpty()) {
        showNote(nigateEmpty, QStringLiteral("この期間に、クラスでにがての九九はありません。"));
        return;
    }
    for (const drill::Fact f : order)
        addRow(nigateTable, factText(f),
               {QStringLiteral("%1人").arg(nigate[drill::factIndex(f)]),
                QStringLiteral("%1人").arg(answered[drill::factIndex(f)])},
               factSpoken(f));
}

void TeacherView::renderDays() {
    // Each pupil's days, added up: the class's answers and how many answered.
    // Every pupil's days run to today, so together they leave no gap.
    struct Day {
        // One day's sums over the class. The zeros matter: the map creates an entry the first time
        // a date is met, and the loop then adds to it.
        int right = 0;
        int wrong = 0;
        int pupils = 0;
    };
    // Ordered by date, so the list made from it runs from the oldest day to the newest without a
    // sort.
    QMap<QDate, Day> days;
    for (const progress::Child& p : pupils_) {
        for (const progress::DayCount& d : progress::perDay(rows_.value(p.id), period(), today())) {
            Day& sum = days[d.day];
            sum.right += d.right;
            sum.wrong += d.wrong;
            // Adds 1 when the pupil answered at all that day. Three pupils with 10 right and 2
            // wrong, none, and 5 right give 15 right, 2 wrong and 2 pupils.
            sum.pupils += d.right + d.wrong > 0;
        }
    }
    QList<progress::DayCount> counts;
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        counts.append({it.key(), it->right, it->wrong});
    // True for an empty list as well, so a class without pupils gets the sentence instead of an
    // empty table.
    const bool none = std::all_of(counts.begin(), counts.end(), [](const progress::DayCount& d) {
        return d.right + d.wrong == 0;
    });
    dayTable->setRowCount(0);
    dayEmpty->setVisible(none);
    dayTable->setVisible(!none);
    // The old chart goes before the early return, and the pointer is cleared with it, so an empty
    // period leaves neither a stale chart nor a dangling pointer. Deleting the widget also takes
    // it out of the row.
    delete dayChart;
    dayChart = nullptr;
    if (none) {
        showNote(dayEmpty, QStringLiteral("この期間の答えはありません。期間を「すべて」に"
                                          "すると、前の答えも見られます。"));
        return;
    }
    // Days without an answer are skipped in the table only. They stay in counts, so the chart is
    // given the days in between too.
    for (const progress::DayCount& d : counts)
        if (d.right + d.wrong > 0)
            addRow(dayTable, dayText(d.day),
                   {QString::number(d.right), QString::number(d.wrong),
                    QStringLiteral("%1人").arg(days.value(d.day).pupils)});
    if (plugin_) {
        dayChart = plugin_->dayChart(counts, this);
        if (dayChart)
            dayRow_->insertWidget(0, dayChart, 3); // room for its dates beside the table
    }
}

void TeacherView::renderRoster() {
    // Brought in line item by item, not rebuilt: the teacher's place in the
    // list and the name being typed stay as they are.
    const qint64 chosen = chosenPupil();
    const QSignalBlocker quiet(pupilList);
    for (int row = 0; row < int(pupils_.size()); ++row) {
        // Past the end of the list this is null. An item made with the list as its parent is
        // appended to it, so it lands on exactly this row.
        QListWidgetItem* item = pupilList->item(row);
        if (!item)
            item = new QListWidgetItem(pupilList);
        if (item->text() != pupils_[row].name)
            item->setText(pupils_[row].name);
        item->setData(Qt::UserRole, pupils_[row].id);
        // A kanji name is heard by its reading from the school's list.
        const progress::Child& p = pupils_[row];
        if (!p.reading.isEmpty())
            item->setData(Qt::AccessibleTextRole, p.reading);
        QStringList about;
        if (p.number > 0)
            about << QStringLiteral("出席番号 %1").arg(p.number);
        if (!p.reading.isEmpty())
            about << QStringLiteral("よみ %1").arg(p.reading);
        item->setToolTip(about.join(QStringLiteral("　")));
    }
    // The surplus is dropped from the end, after the remaining items have taken the new names and
    // ids. takeItem() hands the item over to the caller, who has to delete it.
    while (pupilList->count() > pupils_.size())
        delete pupilList->takeItem(pupilList->count() - 1);
    // The items stayed in place while the pupils moved through them. With C chosen in A, B, C and
    // A removed, the items now read B, C, and the loop chooses the row that holds C. If the chosen
    // pupil is gone, no row matches and the list keeps its own current row.
    if (chosenPupil() != chosen)
        for (int row = 0; row < pupilList->count(); ++row)
            if (pupilList->item(row)->data(Qt::UserRole).toLongLong() == chosen)
                pupilList->setCurrentRow(row);
    const bool any = !pupils_.isEmpty();
    // A reload can arrive while a request is still out, so busy_ is tested here too; otherwise it
    // would turn these buttons on again too early.
    renameButton->setEnabled(any && !busy_);
    removeButton->setEnabled(any && !busy_);
    cardsButton->setEnabled(any && plugin_);
    csvButton->setEnabled(any);
}

void TeacherView::renderPlan() {
    // The boxes are set to the stored goal at each reload, so ticks that have not been sent with
    // the button are replaced. Setting them here sends nothing.
    const QList<int> plan = s_.store ? s_.store->plan() : QList<int>{};
    planLine->setText(plan.isEmpty() ? QStringLiteral("いまのめあて：なし")
                                     : QStringLiteral("いまのめあて：") + dansText(plan));
    setSpokenName(planLine, forSpeech(planLine->text()));
    for (int dan = 1; dan <= 9; ++dan)
        planChecks[std::size_t(dan)]->setChecked(plan.contains(dan));
}

void TeacherView::showServer() {
    if (!s_.store)
        return;
    // A case fills spoken only where the ear needs other words than the screen; left empty, it
    // takes over the text.
    QString text, spoken;
    switch (s_.store->state()) {
    case classroom::LinkState::Trying:
        text = QStringLiteral("サーバーにつないでいます。");
        break;
    case classroom::LinkState::Connected:
        text = s_.store->keepsRoster()
                   ? QStringLiteral("サーバーにつながっています。")
                   : QStringLiteral("サーバーにつながっています。このログインは席のもので、"
                                    "名簿とめあては変えられません。");
        break;
    case classroom::LinkState::Unreachable:
        text = QStringLiteral("サーバーにつながりません。表示は最後に受け取った記録です。");
        break;
    case classroom::LinkState::Refused:
        // The server's reason is English, for whoever sets it up.
        text = QStringLiteral("サーバーに入れません：") + s_.store->stateDetail().trimmed();
        spoken = QStringLiteral("サーバーに　はいれません");
        break;
    case classroom::LinkState::Newer:
        text = QStringLiteral("サーバーの記録が、このかずっこより新しい版です。");
        spoken = QStringLiteral("サーバーの　きろくが　この　かずっこより　あたらしい　はんです");
        break;
    case classroom::LinkState::NoDriver:
        text = QStringLiteral("PostgreSQL につなぐ部品（libqt6sql6-psql）がありません。");
        spoken = QStringLiteral("ポストグレス　に　つなぐ　ぶひんが　ありません");
        break;
    }
    if (spoken.isEmpty())
        spoken = text;
    // An empty line means the first call, made by the constructor, and a repeated signal with the
    // same words compares equal. Neither is announced.
    const bool changed = !serverLine->text().isEmpty() && serverLine->text() != text;
    serverLine->setText(text);
    setSpokenName(serverLine, spoken);
    // Said once when it changes; at the start the window says enough.
    if (changed)
        announcer->announce(forSpeech(spoken), forSpeech(spoken));
    fitText();
}

// 0 stands for no choice, and the callers turn back on it, so it cannot serve as a pupil's id.
qint64 TeacherView::chosenPupil() const {
    const QListWidgetItem* item = pupilList->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// Gives an empty string when the id is not in the roster as last read.
QString TeacherView::pupilName(qint64 id) const {
    for (const progress::Child& p : pupils_)
        if (p.id == id)
            return p.name;
    return {};
}

GrownUpsView* TeacherView::pupilView() const {
    return pupilView_;
}

GrownUpsView* TeacherView::openPupil(qint64 id) {
    if (id == 0 || !s_.store)
        return nullptr;
    // One window serves the whole class: it is made when there is none and otherwise shown again
    // with another pupil. The connection is made in the same branch, so a window gets it only
    // once.
    if (!pupilView_) {
        // The last value is everyChild, which lists pupils whose names are kept elsewhere. With
        // this view as parent, the pupil's window goes when the view does.
        pupilView_ = new GrownUpsView({s_.store, s_.pluginPath, s_.clock, true}, this);
        connect(s_.store, &services::ChildRecord::changed, pupilView_.data(),
                &GrownUpsView::refreshChildren);
    }
    // The list is brought up to date before the pupil is chosen, so that one added since the
    // window was last used can be found in it.
    pupilView_->refreshChildren();
    pupilView_->showChild(id);
    pupilView_->show();
    pupilView_->raise();
    pupilView_->activateWindow();
    return pupilView_;
}

// One card per pupil in roster order, from the whole record; the chosen period plays no part.
QList<progress::Card> TeacherView::cards() const {
    QList<progress::Card> out;
    for (const progress::Child& p : pupils_)
        out.append(progress::cardFor(p.name, rows_.value(p.id), today()));
    return out;
}

void TeacherView::setBusy(bool busy) {
    // A button turned off while the server works hands the focus on to the
    // next one; it comes back where the teacher acted, or a second Space
    // would press whatever was next.
    if (busy && !busy_)
        actedOn_ = QApplication::focusWidget();
    busy_ = busy;
    // These three depend on busy alone. Renaming and removing also need a pupil to act on, so they
    // have the further test below, the same as in renderRoster().
    for (QWidget* w : std::initializer_list<QWidget*>{addButton, importButton, planButton})
        w->setEnabled(!busy);
    renameButton->setEnabled(!busy && !pupils_.isEmpty());
    removeButton->setEnabled(!busy && !pupils_.isEmpty());
    if (busy) {
        // Shown on the screen without the announcer. Turning busy off does not clear it, so every
        // reply has to end by saying something, or this line would stay.
        message->setText(QStringLiteral("サーバーに送っています…"));
        return;
    }
    // The focus may have been in another window when the request began, or the widget may be gone
    // by now; then it is left where it is.
    if (actedOn_ && isAncestorOf(actedOn_)) {
        // The button pressed can still be off, as when the roster has become empty. It could not
        // take the focus, so the list gets it.
        QWidget* back = actedOn_->isEnabled() ? actedOn_.data() : pupilList;
        back->setFocus(Qt::OtherFocusReason);
    }
    actedOn_ = nullptr;
}

void TeacherView::sayFailure(const QString& error, const QString& notDone,
                             const QString& notDoneSpoken) {
    // Tested before anything else: a login without the right is a matter of its own and gets a
    // plain sentence, without the server's English and without a line on the terminal.
    if (error.contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
        return say(QStringLiteral("サーバーが断りました。このログインは先生のものではないので、"
                                  "名簿とめあては変えられません。"));
    // libpq's words, the client's own, for a server that is not there.
    static const char* const unreachable[] = {"could not connect", "connection",    "timeout",
                                              "timed out",         "server closed", "no route"};
    // Either sign is enough. The request can fail before the link's state has changed, and then
    // the error's words decide: "Connection refused" matches "connection" whatever its capitals.
    const bool away =
        (s_.store && s_.store->state() != classroom::LinkState::Connected) ||
        std::any_of(std::begin(unreachable), std::end(unreachable), [&error](const char* words) {
            return error.contains(QLatin1String(words), Qt::CaseInsensitive);
        });
    // The server's own words are English, for whoever looks into it: on the
    // terminal, and on screen only when the server was there to say them.
    std::fprintf(stderr, "kazukko: %s: %s\n", qUtf8Printable(notDone),
                 qUtf8Printable(error.trimmed()));
    // notDone is a clause without its full stop, put into the sentence here:
    // サーバーにつながらないので、名前は加えられませんでした。
    if (away)
        return say(QStringLiteral("サーバーにつながらないので、%1。").arg(notDone),
                   QStringLiteral("サーバーに　つながらないので　%1").arg(notDoneSpoken));
    say(QStringLiteral("サーバーで変えられませんでした：") + error.trimmed(),
        QStringLiteral("サーバーで　かえられませんでした"));
}

void TeacherView::addPupil() {
    const QString name = progress::tidyName(nameEdit->text());
    // Enter in the name field comes here even while the add button is off, so the button's state
    // does not replace this test.
    if (busy_ || !s_.store)
        return;
    setBusy(true);
    // A roster of a single line, without reading or number, sent the same way as an imported file.
    // The reply is therefore read like one: first a refused name, then a pupil already there, and
    // only then a success.
    s_.store->addPupils(
        {{1, name, {}, {}}}, this, [this, name](const classroom::ClassStore::Reply& r) {
            setBusy(false);
            if (!r.done)
                return sayFailure(r.error, QStringLiteral("名前は加えられませんでした"),
                                  QStringLiteral("なまえは　くわえられませんでした"));
            if (!r.roster.refused.isEmpty())
                return say(progress::adultProblemText(r.roster.refused.front().second));
            if (r.roster.alreadyThere > 0)
                return say(progress::adultProblemText(progress::NameProblem::Taken));
            // Cleared only on success; after a refusal or a failure the name stays to be corrected
            // or sent again.
            nameEdit->clear();
            say(QStringLiteral("「%1」を名簿に加えました。").arg(name),
                QStringLiteral("%1を　名簿に　加えました").arg(name));
        });
}

void TeacherView::importPupils() {
    if (busy_ || !s_.store)
        return;
    const QString path =
        dialogs().openFileName(QDir::homePath(), QStringLiteral("名簿 (*.csv *.txt);;すべて (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return say(QStringLiteral("読めませんでした：") + file.errorString());
    // At most 1 << 20 = 1,048,576 bytes are read, which bounds the work for a large file chosen by
    // mistake; what lies beyond is not looked at.
    const QList<classroom::RosterLine> lines = classroom::rosterLines(file.read(1 << 20));
    if (lines.isEmpty())
        return say(QStringLiteral("このファイルには名前がありません。"));
    setBusy(true);
    s_.store->addPupils(lines, this, [this](const classroom::ClassStore::Reply& r) {
        setBusy(false);
        if (!r.done)
            return sayFailure(r.error, QStringLiteral("名簿は読み込めませんでした"),
                              QStringLiteral("めいぼは　よみこめませんでした"));
        // The last count is a part of the second. With 28 added, 2 already there and 1 of those
        // completed, it reads 28人を名簿に加えました。2人はもう名簿にいました。そのうち1人に読みか出席番号を入れました。
        QString text = QStringLiteral("%1人を名簿に加えました。").arg(r.roster.added);
        if (r.roster.alreadyThere)
            text += QStringLiteral("%1人はもう名簿にいました。").arg(r.roster.alreadyThere);
        if (r.roster.updated)
            text +=
                QStringLiteral("そのうち%1人に読みか出席番号を入れました。").arg(r.roster.updated);
        QStringList refused, refusedSpoken;
        for (const auto& [line, problem] : r.roster.refused) {
            // Looked for only when the name was refused for its letters. For other problems it
            // stays empty, and the sentence on the screen then leaves out the part about the
            // character.
            const QString letter = problem == progress::NameProblem::NotLetters
                                       ? progress::refusedLetter(line.name)
                                       : QString();
            // The line number goes in first, then the name and the reason together, so that a
            // percent sign in a name from the file is not filled in by a later call.
            refused << QStringLiteral("%1行目「%2」：%3")
                               .arg(line.line)
                               .arg(line.name, progress::adultProblemText(problem)) +
                           (letter.isEmpty() ? QString()
                                             : QStringLiteral("（使えない字：%1）").arg(letter));
            // By ear, which character it was: a mark is said by its name.
            refusedSpoken << QStringLiteral("%1ぎょうめ　%2　").arg(line.line).arg(line.name) +
                                 (letter.isEmpty() ? progress::adultProblemText(problem)
                                                   : QStringLiteral("つかえない　もじ　") +
                                                         speech::characterName(letter));
        }
        // Up to here the screen and the ear share the same words. They part below, where the
        // refused lines are set on lines of their own for the eye and run together for the ear.
        QString spoken = text;
        if (!refused.isEmpty()) {
            text += QStringLiteral("\n加えなかった行が%1行あります。\n").arg(refused.size()) +
                    refused.join(u'\n');
            spoken += QStringLiteral("　くわえなかった　ぎょうが　%1ぎょう　あります　")
                          .arg(refused.size()) +
                      refusedSpoken.join(QStringLiteral("　"));
        }
        say(text, spoken);
    });
}

void TeacherView::exportPupils() {
    const QString path = dialogs().saveFileName(QDir::home().filePath(QStringLiteral("名簿.csv")),
                                                QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // Writes to a temporary file that takes the place of the chosen one only at commit(), so a
    // failure leaves an older roster of the same name as it was.
    QSaveFile out(path);
    // The order matters: write() runs only if the file opened, and commit() only if the write did
    // not return -1. A failure at any of the three ends in the same message with the file's own
    // reason.
    if (!out.open(QIODevice::WriteOnly) || out.write(classroom::rosterCsv(pupils_)) < 0 ||
        !out.commit())
        return say(QStringLiteral("保存できませんでした：") + out.errorString(),
                   QStringLiteral("ほぞんできませんでした"));
    say(QStringLiteral("名簿（%1人）を %2 に保存しました。")
            .arg(pupils_.size())
            .arg(breakable(path)),
        QStringLiteral("めいぼを　シーエスブイファイルに　ほぞんしました　") + placeInWords(path));
}

void TeacherView::renamePupil() {
    const qint64 id = chosenPupil();
    if (busy_ || !s_.store || id == 0)
        return;
    // Both names are taken now and carried into the reply, because a reload may have put the new
    // name into pupils_ by then and the edit may hold something else.
    const QString before = pupilName(id);
    const QString after = progress::tidyName(nameEdit->text());
    setBusy(true);
    s_.store->renamePupil(
        id, after, this, [this, before, after](const classroom::ClassStore::Reply& r) {
            setBusy(false);
            // Asked before done, so that a name that cannot be used is explained as such and not
            // reported as a failure of the server.
            if (r.problem != progress::NameProblem::None)
                return say(progress::adultProblemText(r.problem));
            if (!r.done)
                return sayFailure(r.error, QStringLiteral("名前は変えられませんでした"),
                                  QStringLiteral("なまえは　かえられませんでした"));
            say(QStringLiteral("「%1」の名前を「%2」に変えました。").arg(before, after),
                QStringLiteral("%1の名前を　%2に変えました").arg(before, after));
        });
}

void TeacherView::removePupil() {
    const qint64 id = chosenPupil();
    if (busy_ || !s_.store || id == 0)
        return;
    // Looked up before the request: when the reply comes, a reload may already have dropped the
    // pupil from pupils_, and the message would have no name.
    const QString name = pupilName(id);
    // Nothing is sent until this is confirmed. The number of answers comes from the rows last
    // read, and the id is held across the dialog rather than the row, which a reload could change
    // meanwhile.
    if (!dialogs().confirm(QStringLiteral("「%1」を名簿から消しますか？\nこの子の答え%2件も"
                                          "サーバーから消えます。消す前に、答えを CSV "
                                          "ファイルに残します。")
                               .arg(name)
                               .arg(rows_.value(id).size())))
        return;
    setBusy(true);
    // The folder and the date go along for the copy of the answers; where it was written comes
    // back as copyPath and is named in the message.
    s_.store->removePupil(
        id, s_.copyFolder, today(), this, [this, name](const classroom::ClassStore::Reply& r) {
            setBusy(false);
            if (!r.done)
                return sayFailure(r.error, QStringLiteral("名簿から消せませんでした"),
                                  QStringLiteral("めいぼから　けせませんでした"));
            nameEdit->clear(); // the name is no pupil's any more
            say(QStringLiteral("「%1」を消しました。答えは %2 に残しました。")
                    .arg(name, breakable(r.copyPath)),
                QStringLiteral("%1を消しました　答えは　CSVファイルに残しました　").arg(name) +
                    placeInWords(r.copyPath));
        });
}

void TeacherView::setPlan() {
    if (busy_ || !s_.store)
        return;
    // No box ticked is a valid choice and takes the goal away. With 2 and 7 ticked the list is {2,
    // 7}, and the message reads めあてを「2の段、7の段」にしました。
    QList<int> dans;
    for (int dan = 1; dan <= 9; ++dan)
        if (planChecks[std::size_t(dan)]->isChecked())
            dans << dan;
    setBusy(true);
    s_.store->setPlan(dans, this, [this, dans](const classroom::ClassStore::Reply& r) {
        setBusy(false);
        if (!r.done)
            return sayFailure(r.error, QStringLiteral("めあては変えられませんでした"),
                              QStringLiteral("めあては　かえられませんでした"));
        say(dans.isEmpty() ? QStringLiteral("めあてをなくしました。")
                           : QStringLiteral("めあてを「%1」にしました。").arg(dansText(dans)));
    });
}

void TeacherView::saveCards() {
    // busy_ is not asked here: the cards are made from the rows in hand, so they can be saved
    // while a request is out.
    if (!plugin_ || pupils_.isEmpty())
        return;
    const QString suggested = QDir::home().filePath(QStringLiteral("九九カード　クラス.pdf"));
    const QString path = dialogs().saveFileName(suggested, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    QString why;
    // On failure the plugin puts its reason into why, which is shown on the screen but left out of
    // the spoken words.
    if (plugin_->writeCardsPdf(cards(), QStringLiteral("九九カード　クラス"), path, &why))
        say(QStringLiteral("%1人の九九カードを %2 に保存しました。")
                .arg(pupils_.size())
                .arg(breakable(path)),
            QStringLiteral("%1人の　九九カードを　PDFに保存しました　").arg(pupils_.size()) +
                placeInWords(path));
    else
        say(QStringLiteral("保存できませんでした：") + why,
            QStringLiteral("ほぞんできませんでした"));
}

void TeacherView::saveCsv() {
    // The seat's copy as it is now: answers that came in since the view last drew go too.
    QList<progress::ChildRows> children;
    // The store is used without a test because the button is on only while the roster has pupils,
    // and without a store it has none.
    for (const progress::Child& p : s_.store->children())
        children.append({p.name, s_.store->answersOf(p.id)});
    saveAnswersCsv(children, QStringLiteral("クラスの答え.csv"), message, announcer);
    // saveAnswersCsv() is given the message label itself and does not pass through say(), so the
    // height is fitted here.
    fitText();
}

void TeacherView::say(const QString& text, const QString& spoken) {
    // The qualified name is needed: inside the class, a plain say would find this member and not
    // the shared function. The height is fitted afterwards because the new text may wrap to a
    // different number of lines.
    ui::say(message, announcer, text, spoken);
    fitText();
}

bool TeacherView::eventFilter(QObject* watched, QEvent* event) {
    // A label that can be read by keyboard sent Tab on to the tab bar,
    // past the period and 閉じる: the window's first stops come next.
    if (watched == serverLine && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain Tab only, with the keypad flag ignored. Shift+Tab arrives as Key_Backtab and goes
        // backwards as usual, and Tab with Ctrl or Alt keeps its own meaning.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier)) {
            periodBox->setFocus(Qt::TabFocusReason);
            // Reports the key as handled, so the label does not act on it too and move the focus a
            // second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
