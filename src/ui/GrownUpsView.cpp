/*
 * Builds the grown-ups' window and fills it from the stored answers. showChild() and reload()
 * fetch one child's answers into rows_; render() then draws the table, list, map and charts from
 * those rows and the chosen period and 段, without fetching them again. Renaming and removing go
 * through the store, after which the child box is refilled, a child is shown and childrenChanged()
 * is emitted. Charts and printed cards come from a plugin, and without it the rest of the window
 * still works.
 */
#include "GrownUpsView.h"

#include "Dialogs.h"
#include "FactMap.h"
#include "Looks.h"
#include "ReportsPlugin.h"
#include "Scaling.h"
#include "Speech.h"
#include "services/ProgressStore.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace ui {

using drill::Mode;

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Lets Enter press the focused button, which Qt turns on by itself only inside a dialog.
    b->setAutoDefault(true);
    return b;
}

// Seconds to whole milliseconds: 2.345 becomes 2345. A negative value stands for no time and is
// passed on as exactly -1, not multiplied to -1000.
QString secondsText(double seconds) {
    return report::secondsText(seconds < 0 ? -1 : std::llround(seconds * 1000));
}

} // namespace

// Qt::Window makes this a window of its own even when it has a parent. The controls must all exist
// before the first showChild() at the end, because that fills them.
GrownUpsView::GrownUpsView(GrownUpsServices services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , s_(std::move(services)) {
    setObjectName(QStringLiteral("GrownUpsView"));
    setWindowTitle(QStringLiteral("おうちの　かた　－　かずっこ"));
    // Closing destroys the window, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    scaled::setFont(this, japaneseFont(Face::PGothic, 15));
    // Everything scrolls when the zoom makes it larger than the window,
    // which itself never grows past its monitor.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("GrownUpsScroll"));
    // The content stretches with the window, and scroll bars appear once its minimum size no
    // longer fits.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("GrownUpsContent"));
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* top = new QHBoxLayout;
    auto* childLabel = new QLabel(QStringLiteral("こども"), this);
    childBox = new QComboBox(this);
    childBox->setObjectName(QStringLiteral("ChildBox"));
    childBox->setAccessibleName(QStringLiteral("こども"));
    childLabel->setBuddy(childBox);
    auto* periodLabel = new QLabel(QStringLiteral("きかん"), this);
    periodBox = new QComboBox(this);
    periodBox->setObjectName(QStringLiteral("PeriodBox"));
    periodBox->setAccessibleName(QStringLiteral("きかん"));
    // The period travels as item data, so period() does not depend on the order of the entries.
    for (report::Period p : {report::Period::Week, report::Period::Month, report::Period::All})
        periodBox->addItem(report::periodName(p), int(p));
    periodLabel->setBuddy(periodBox);
    top->addWidget(childLabel);
    top->addWidget(childBox, 1);
    top->addSpacing(16);
    top->addWidget(periodLabel);
    top->addWidget(periodBox);
    top->addStretch(1);
    printButton =
        button(this, QStringLiteral("PrintCard"), QStringLiteral("九九カードを　いんさつ"));
    pdfButton = button(this, QStringLiteral("SaveCardPdf"), QStringLiteral("PDF に　ほぞん"));
    top->addWidget(printButton);
    top->addWidget(pdfButton);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("GrownUpsTabs"));
    // Adds an empty tab and returns its layout. Three of these layouts are kept as members because
    // replaceChart() puts new charts into them on every render.
    const auto page = [this](const QString& name, const QString& title) {
        auto* w = new QWidget;
        w->setObjectName(name);
        auto* l = new QVBoxLayout(w);
        tabs->addTab(w, title);
        return l;
    };
    dayPage_ = page(QStringLiteral("DayPage"), QStringLiteral("ひごと"));
    danPage_ = page(QStringLiteral("DanPage"), QStringLiteral("だんごと"));
    danTable = new QTableWidget(9, 3, this);
    danTable->setObjectName(QStringLiteral("DanTable"));
    danTable->setHorizontalHeaderLabels({QStringLiteral("こたえ"), QStringLiteral("せいかい"),
                                         QStringLiteral("じかん（ちゅうおうち）")});
    QStringList dans;
    for (int dan = 1; dan <= 9; ++dan)
        dans << QStringLiteral("%1のだん").arg(dan);
    danTable->setVerticalHeaderLabels(dans);
    danTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    danTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    danTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // No scroll bar is needed, as fitDanTable() fixes the height to show all nine rows.
    danTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitDanTable();
    danPage_->addWidget(danTable);

    bestPage_ = page(QStringLiteral("BestPage"), QStringLiteral("いちばん　はやい"));
    danBox = new QComboBox(this);
    danBox->setObjectName(QStringLiteral("DanBox"));
    danBox->setAccessibleName(QStringLiteral("だん"));
    // The data is the 段 itself, while its index is one less; showChild() relies on that when it
    // selects by index.
    for (int dan = 1; dan <= 9; ++dan)
        danBox->addItem(QStringLiteral("%1のだん").arg(dan), dan);
    auto* danRow = new QHBoxLayout;
    danRow->addWidget(danBox);
    danRow->addStretch(1);
    bestPage_->addLayout(danRow);

    QVBoxLayout* nigatePage = page(QStringLiteral("NigatePage"), QStringLiteral("にがて"));
    nigateList = new QListWidget(this);
    nigateList->setObjectName(QStringLiteral("NigateList"));
    nigateList->setAccessibleName(QStringLiteral("にがて"));
    scaled::setFont(nigateList, japaneseFont(Face::Gothic, 17));
    nigatePage->addWidget(nigateList);

    QVBoxLayout* mapPage = page(QStringLiteral("MapPage"), QStringLiteral("ひょう"));
    map = new FactMap(this, 40);
    map->setObjectName(QStringLiteral("GrownUpsMap"));
    auto* legend = new QLabel(QStringLiteral("○ できた　△ にがて　・ まだ"), this);
    scaled::setFont(legend, japaneseFont(Face::Gothic, 17, true));
    mapPage->addWidget(map, 0, Qt::AlignHCenter);
    mapPage->addWidget(legend, 0, Qt::AlignHCenter);
    mapPage->addStretch(1);

    auto* bottom = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("なまえ"), this);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("RenameEdit"));
    nameEdit->setAccessibleName(QStringLiteral("あたらしい　なまえ"));
    nameLabel->setBuddy(nameEdit);
    renameButton = button(this, QStringLiteral("RenameChild"), QStringLiteral("なまえを　かえる"));
    removeButton = button(this, QStringLiteral("RemoveChild"), QStringLiteral("この　こを　けす"));
    message = new QLabel(this);
    message->setObjectName(QStringLiteral("GrownUpsMessage"));
    message->setWordWrap(true);
    bottom->addWidget(nameLabel);
    bottom->addWidget(nameEdit);
    bottom->addWidget(renameButton);
    bottom->addSpacing(24);
    bottom->addWidget(removeButton);
    bottom->addWidget(message, 1);

    // The controls were created as children of the window. Adding them to the content's layout
    // moves them into the content, which is what makes them scroll.
    auto* all = new QVBoxLayout(content);
    all->addLayout(top);
    all->addWidget(tabs, 1);
    all->addLayout(bottom);

    QString why;
    plugin_ = reportsPlugin(s_.pluginPath, &why);
    // Without the plugin only the card buttons are turned off; render() skips the charts. The
    // reason goes through say(), so the message label has to exist by now.
    if (!plugin_) {
        printButton->setEnabled(false);
        pdfButton->setEnabled(false);
        say(QStringLiteral("グラフと　カードの　ぶひんを　よみこめません：") + why);
    }

    // activated comes only from the user's choice, not from setCurrentIndex(), so showChild() can
    // set the boxes without setting off further renders.
    connect(childBox, &QComboBox::activated, this,
            [this](int index) { showChild(childBox->itemData(index).toLongLong()); });
    // Another period or 段: the rows in hand are drawn again.
    connect(periodBox, &QComboBox::activated, this, &GrownUpsView::render);
    connect(danBox, &QComboBox::activated, this, &GrownUpsView::render);
    connect(renameButton, &QPushButton::clicked, this, &GrownUpsView::rename);
    connect(nameEdit, &QLineEdit::returnPressed, this, &GrownUpsView::rename);
    connect(removeButton, &QPushButton::clicked, this, &GrownUpsView::remove);
    connect(printButton, &QPushButton::clicked, this, &GrownUpsView::print);
    connect(pdfButton, &QPushButton::clicked, this, &GrownUpsView::savePdf);

    // Large enough for the charts to read, never larger than the monitor of
    // the window it is opened from.
    QSize size = QSize(960, 680) * scaled::factor(this);
    // At a zoom of 1.5 the wanted size is 1440 × 1020; a monitor with 1280 × 800 available cuts it
    // to 95 percent of that, 1216 × 760.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
    fillChildren();
    showChild(s_.store ? s_.store->currentChild().id : 0);
    // From here on changeEvent() may act. A style change during construction could arrive before
    // the table exists.
    built_ = true;
}

void GrownUpsView::fitDanTable() {
    // Nine rows, all shown at the zoom of the moment.
    const int row = scaled::px(this, 24);
    // The height is the heading, nine rows and the frame above and below: rows of 24 pixels take
    // 216, plus the other two.
    danTable->verticalHeader()->setDefaultSectionSize(row);
    danTable->setFixedHeight(danTable->horizontalHeader()->sizeHint().height() + 9 * row +
                             2 * danTable->frameWidth());
}

void GrownUpsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The render is queued with this window as its context, so it is dropped if the window is
    // destroyed first.
    if (event->type() == QEvent::StyleChange && built_) {
        fitDanTable();
        // The charts' text at the new size, once the zoom has reached every control.
        QMetaObject::invokeMethod(this, &GrownUpsView::render, Qt::QueuedConnection);
    }
}

report::Period GrownUpsView::period() const {
    return report::Period(periodBox->currentData().toInt());
}

// The date comes from the clock service in local time, so periods, card and removal agree on which
// day it is.
QDate GrownUpsView::today() const {
    return QDateTime::fromMSecsSinceEpoch(s_.clock->nowMs()).date();
}

// Empty when the store no longer lists the child; remove() therefore takes the name beforehand.
QString GrownUpsView::childName() const {
    for (const report::Child& c : s_.store->children())
        if (c.id == child_)
            return c.name;
    return {};
}

// Refilling loses the selection, so each caller follows it with showChild(). The item data holds
// the id that showChild() searches for.
void GrownUpsView::fillChildren() {
    childBox->clear();
    for (const report::Child& c : s_.store->children())
        childBox->addItem(c.name, c.id);
}

void GrownUpsView::refreshChildren() {
    fillChildren();
    showChild(child_);
}

// An id that is not in the box leaves the view as it was. Otherwise child_ is set first, because
// childName() looks it up, and render() comes last, because it reads rows_ and the 段 box.
void GrownUpsView::showChild(qint64 id) {
    const int index = childBox->findData(id);
    if (index < 0)
        return;
    child_ = id;
    childBox->setCurrentIndex(index);
    nameEdit->setText(childName());
    rows_ = s_.store->answersOf(id);
    // The best times of the 段 the child practised last.
    danBox->setCurrentIndex(rows_.isEmpty() ? 0 : rows_.back().fact.i - 1);
    render();
}

// Takes the member by reference, so it never keeps pointing at the deleted chart. Deleting a
// widget also removes it from its layout. A null fresh leaves the page without a chart.
void GrownUpsView::replaceChart(QWidget*& chart, QWidget* fresh, QVBoxLayout* into) {
    delete chart;
    chart = fresh;
    if (chart)
        into->addWidget(chart, 1);
}

// Fetches the same child's answers again but, unlike showChild(), leaves the chosen 段 and any
// half-typed name alone.
void GrownUpsView::reload() {
    rows_ = s_.store->answersOf(child_);
    render();
}

// The period limits the table, the 段 chart and the best times through shown; the day chart gets
// all rows along with the period. The にがて list and the map use every answer, whatever the period.
// The 段 box affects only the best times.
void GrownUpsView::render() {
    const QList<drill::RecordedAnswer> shown = report::within(rows_, period(), today());
    const std::array<report::DanSummary, 10> dans = report::perDan(shown);
    // The array has ten places so that a 段 is its own index; place 0 is not read here.
    for (int dan = 1; dan <= 9; ++dan) {
        const report::DanSummary& d = dans[std::size_t(dan)];
        // A share of 0.875 shows as 88%. A 段 without answers gets a dash, so that it does not look
        // like 0%.
        const QStringList cells{QString::number(d.answers),
                                d.answers ? QStringLiteral("%1%").arg(qRound(100 * d.shareRight()))
                                          : QStringLiteral("―"),
                                secondsText(d.medianSeconds)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            // The table owns its items and deletes the one being replaced, so rendering again does
            // not pile them up.
            danTable->setItem(dan - 1, c, item);
        }
    }
    nigateList->clear();
    for (const report::NigateFact& n : report::nigateFacts(rows_)) {
        // On screen ○ and ×; heard as words, × being no "times" here.
        QStringList shownMarks, spokenMarks;
        for (const drill::RecordedAnswer& a : n.lastThree) {
            const QString time = secondsText(a.seconds);
            shownMarks << (a.right ? QStringLiteral("○ ") : QStringLiteral("× ")) + time;
            spokenMarks << (a.right ? QStringLiteral("せいかい　") : QStringLiteral("まちがい　")) +
                               time;
        }
        const QString fact = QStringLiteral("%1×%2　さいごの　こたえ").arg(n.fact.i).arg(n.fact.j);
        // Giving the list as parent also appends the item to it.
        auto* item = new QListWidgetItem(
            fact + QStringLiteral("：") + shownMarks.join(QStringLiteral("、")), nigateList);
        item->setData(Qt::AccessibleTextRole,
                      fact + QStringLiteral("、") + spokenMarks.join(QStringLiteral("、")));
    }
    // An empty list would look as if something had failed to load, so it says there are none.
    if (nigateList->count() == 0)
        new QListWidgetItem(QStringLiteral("にがては　ありません"), nigateList);
    map->setStandings(drill::standings(rows_));

    if (plugin_) {
        // Set before the charts are made, so that they are built at the current zoom.
        plugin_->setScale(scaled::factor(this));
        replaceChart(dayChart, plugin_->dayChart(report::perDay(rows_, period(), today()), this),
                     dayPage_);
        replaceChart(danChart, plugin_->danChart(dans, this), danPage_);
        const int dan = danBox->currentData().toInt();
        // One list for each mode, placed by the mode's number, 0 to 2.
        std::array<QList<report::BestPoint>, 3> best;
        for (int m = 0; m < 3; ++m)
            best[std::size_t(m)] = report::bestTimes(shown, dan, Mode(m));
        replaceChart(bestChart, plugin_->bestTimeChart(best, dan, this), bestPage_);
    }
}

// Sets the words a screen reader gets along with the visible text, so the two cannot drift apart.
void GrownUpsView::say(const QString& text) {
    message->setText(text);
    setSpokenName(message, forSpeech(text));
}

// A refused name stays in the edit field to be corrected. After a success showChild() reloads the
// field from the store, so the message quotes the name as it was stored.
void GrownUpsView::rename() {
    const report::NameProblem problem = s_.store->renameChild(child_, nameEdit->text());
    if (problem != report::NameProblem::None) {
        say(report::problemText(problem));
        return;
    }
    fillChildren();
    showChild(child_);
    say(QStringLiteral("なまえを　「%1」に　しました").arg(childName()));
    emit childrenChanged();
}

// Nothing changes until the question is confirmed, and a failed removal leaves the child on show
// with the store's error. After a success the view moves to whichever child the store now calls
// current.
void GrownUpsView::remove() {
    const QString name = childName();
    const int count = s_.store->answerCount(child_);
    if (!dialogs().confirm(QStringLiteral("「%1」を　けしますか？\n%2この　こたえも　きえます。"
                                          "（けす　まえに　CSV ファイルに　のこします）")
                               .arg(name)
                               .arg(count)))
        return;
    // Filled in by the store with the path of the saved answers, which the closing message shows.
    QString copy;
    if (!s_.store->removeChild(child_, today(), &copy)) {
        say(QStringLiteral("けせませんでした：") + s_.store->error());
        return;
    }
    fillChildren();
    showChild(s_.store->currentChild().id);
    say(QStringLiteral("「%1」を　けしました。こたえは　%2　に　のこしました")
            .arg(name, QDir::toNativeSeparators(copy)));
    emit childrenChanged();
}

// Made from all of the child's answers, not just those of the chosen period.
report::Card GrownUpsView::card() const {
    return report::cardFor(childName(), rows_, today());
}

// The message appears only when the plugin reports success; otherwise this method says nothing.
void GrownUpsView::print() {
    if (plugin_ && plugin_->printCard(card(), this))
        say(QStringLiteral("いんさつ　しました"));
}

void GrownUpsView::savePdf() {
    if (!plugin_)
        return;
    const QString suggested =
        QDir::home().filePath(QStringLiteral("九九カード-%1.pdf").arg(childName()));
    const QString path = dialogs().saveFileName(suggested, QStringLiteral("PDF (*.pdf)"));
    // No path chosen: nothing is written and the message stays as it was.
    if (path.isEmpty())
        return;
    QString why;
    if (plugin_->writeCardPdf(card(), path, &why))
        say(QStringLiteral("%1　に　ほぞん　しました").arg(QDir::toNativeSeparators(path)));
    else
        say(QStringLiteral("ほぞん　できませんでした：") + why);
}

} // namespace ui
