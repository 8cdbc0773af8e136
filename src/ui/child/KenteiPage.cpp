/*
 * Runs the けんてい page as a stack of views: the choosing page, the round, the child chooser and any
 * panels added from outside. A press on a 段 or on にがて builds a list of facts and hands it to the
 * round; each answer comes back through keep, which adds it to rows_ and to the child's record.
 * Stamps, map, にがて button and best times are all worked out from rows_, so whatever changes it
 * must be followed by refresh before the page is right. A change of child goes through
 * reloadChild, which fills rows_ again from the record. In a class the page also asks who is
 * there, and asks again when the seat has been idle.
 */
#include "KenteiPage.h"

#include "ui/child/BigButton.h"
#include "ui/child/ChildChooser.h"
#include "ui/child/DanButton.h"
#include "ui/child/FactMap.h"
#include "ui/child/KenteiRound.h"
#include "ui/child/ModeButton.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"

#include "services/ChildRecord.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

const QString PracticeOnly =
    QStringLiteral("せんせいに　しらせてね　いまは　れんしゅうだけ　できます");

} // namespace

using drill::Fact;
using drill::Mode;
using drill::Standing;

KenteiPage::KenteiPage(KenteiServices services, QWidget* parent)
    : QWidget(parent)
    , s_(std::move(services)) {
    setObjectName(QStringLiteral("KenteiPage"));
    scaled::setFont(this, japaneseFont(Face::PGothic, 14));
    views_ = new QStackedWidget(this);
    views_->setGeometry(rect());
    announcer = new Announcer(this);
    announcer->setObjectName(QStringLiteral("KenteiAnnouncer"));
    announcer->setGeometry(0, 0, 1, 1);
    // One pixel, beneath the stack that fills the page: it is there to be heard, not seen.
    announcer->lower();

    choosing_ = new QWidget;
    views_->addWidget(choosing_);
    buildChoosing(choosing_);
    round = new KenteiRound(s_, announcer, views_);
    views_->addWidget(round);
    // These are the round's own widgets under the page's names. The round makes them, so it has to
    // exist before they are copied here and before tabOrder is asked for.
    roundTitle = round->title;
    question = round->question;
    input = round->input;
    feedback = round->feedback;
    hint = round->hint;
    backButton = round->backButton;
    // Reads rows_ when called, not now, so the best time is that of the child whose turn it is and
    // counts the answers kept so far.
    round->bestTime = [this](int dan, Mode mode) { return drill::bestTime(rows_, dan, mode); };
    connect(round, &KenteiRound::answered, this, &KenteiPage::keep);
    connect(round, &KenteiRound::finished, this, [this] {
        refresh();
        emit roundFinished(); // a grown-up watching sees the round at once
    });
    connect(round, &KenteiRound::leaveAsked, this, &KenteiPage::leaveRound);

    chooser = new ChildChooser(views_);
    views_->addWidget(chooser);
    connect(chooser, &ChildChooser::chosen, this, &KenteiPage::chooseChild);
    connect(chooser, &ChildChooser::addRequested, this, &KenteiPage::addChild);
    connect(chooser, &ChildChooser::cancelled, this, [this] { showChoosing(changeChildButton); });
    connect(chooser, &ChildChooser::problemShown, this,
            [this](const QString& text) { announcer->announce(text); });
    connect(chooser, &ChildChooser::askedForName, this, [this] {
        announcer->announce(QStringLiteral("あたらしい　なまえを　いれてね　") +
                            chooser->nameEdit->accessibleDescription());
    });
    connect(chooser, &ChildChooser::nothingStartsWith, this, [this](const QString& typed) {
        announcer->announce(QStringLiteral("%1　で　はじまる　なまえは　ないよ").arg(typed));
    });
    // Comes after buildChoosing, because it checks one of the buttons made there.
    setMode(Mode::Agari);
}

KenteiPage::~KenteiPage() = default;

void KenteiPage::buildChoosing(QWidget* view) {
    const QString modeHints[3] = {QStringLiteral("１から　９へ"), QStringLiteral("９から　１へ"),
                                  QStringLiteral("ばらばらに")};
    // The group keeps one mode checked at a time, and the ids given below are the Mode values, so
    // a click's id can be cast straight back to a Mode.
    auto* group = new QButtonGroup(view);
    for (int m = 0; m < 3; ++m) {
        const QString name = drill::modeName(Mode(m));
        QPushButton* b = bigButton<ModeButton>(view, QStringLiteral("Mode%1").arg(m), name,
                                               QRect(8 + m * 104, 6, 98, 34));
        b->setCheckable(true);
        b->setAccessibleName(name);
        setSpokenDescription(b, modeHints[m] + QStringLiteral("。やじるしキーで　えらびます"));
        b->setToolTip(modeHints[m]);
        group->addButton(b, m);
        modeButtons[std::size_t(m)] = b;
    }
    // Sent for clicks only: setMode checks a button itself and does not come back through here.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { setMode(Mode(id)); });

    nigateButton =
        bigButton(view, QStringLiteral("Nigate"), QStringLiteral("にがて"), QRect(320, 6, 118, 34));
    nigateButton->setToolTip(QStringLiteral("まちがえた　九九を　れんしゅう"));
    connect(nigateButton, &QPushButton::clicked, this, &KenteiPage::startReview);

    for (int dan = 1; dan <= 9; ++dan) {
        auto* b = new DanButton(dan, view);
        // Three to a row: 段 5 has column 1 and row 1, so it stands at 148, 118. showPlan lays the
        // buttons on this same grid, so a change of size or gap belongs in both.
        scaled::place(b, QRect(8 + (dan - 1) % 3 * 140, 46 + (dan - 1) / 3 * 72, 134, 68));
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, dan] { startDan(dan); });
        danButtons[std::size_t(dan)] = b;
    }

    map = new FactMap(view);
    scaled::place(map, QRect(QPoint(450, 8), map->baseSize()));
    auto* legend = new QLabel(QStringLiteral("○ できた　△ にがて　・ まだ"), view);
    legend->setObjectName(QStringLiteral("MapLegend"));
    scaled::place(legend, QRect(440, 202, 216, 20));
    legend->setAlignment(Qt::AlignCenter);
    scaled::setFont(legend, japaneseFont(Face::Gothic, 13, true));

    childLabel = new QLabel(view);
    childLabel->setObjectName(QStringLiteral("ChildName"));
    scaled::place(childLabel, QRect(8, 264, 190, 32));
    scaled::setFont(childLabel, japaneseFont(Face::Gothic, 17, true));
    changeChildButton = bigButton(view, QStringLiteral("ChangeChild"), QStringLiteral("こうたい"),
                                  QRect(202, 264, 112, 32), 16);
    changeChildButton->setToolTip(QStringLiteral("ほかの　こに　かわる"));
    connect(changeChildButton, &QPushButton::clicked, this, &KenteiPage::showChooser);
    grownUpsButton = bigButton(view, QStringLiteral("GrownUps"), QStringLiteral("おうちの　かた"),
                               QRect(320, 264, 118, 32), 14);
    grownUpsButton->setToolTip(QStringLiteral("きろくを　みる（おとなの　ひと）"));
    setSpokenDescription(grownUpsButton, QStringLiteral("きろくを　みる　おとなの　ひと"));
    connect(grownUpsButton, &QPushButton::clicked, this, &KenteiPage::grownUpsAsked);

    status = new QLabel(view);
    status->setObjectName(QStringLiteral("KenteiStatus"));
    scaled::place(status, QRect(440, 224, 216, 72));
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scaled::setFont(status, japaneseFont(Face::PGothic, 12));
}

// Lists every fact of the map singly, though only one of them takes Tab at a time. placeInTabOrder
// leaves them out by their parent and places them as a block.
QList<QWidget*> KenteiPage::tabOrder() const {
    QList<QWidget*> out;
    for (QPushButton* b : modeButtons)
        out << b;
    out << nigateButton;
    for (int dan = 1; dan <= 9; ++dan)
        out << danButtons[std::size_t(dan)];
    out << changeChildButton << grownUpsButton;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            out << map->cell({i, j}); // one tab stop, moved with the arrows
    out << input << backButton;
    return out;
}

// Links each control to the one before it, beginning after `before`. The facts cannot be linked
// one by one, since Qt passes over widgets that take no focus. When the loop reaches input,
// previous is still grownUpsButton, so the map goes between those two.
void KenteiPage::placeInTabOrder(QWidget* before) {
    QWidget* previous = before;
    for (QWidget* w : tabOrder()) {
        if (w->parentWidget() == map)
            continue; // the facts go as one block
        if (w == input)
            map->placeInTabOrder(previous, w);
        else
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Changes the page over to another record, or to none when it is null. The class settings are
// stored first, because reloadChild and askWhoIsThere both depend on them. Roster mode is only
// ever turned on here, and the idle timer is made once and kept for later records.
void KenteiPage::setRecord(services::ChildRecord* record, const QString& message, bool inClass) {
    // The old record would otherwise go on redrawing the page with another child's news.
    if (record_)
        disconnect(record_, nullptr, this, nullptr);
    record_ = record;
    inClass_ = inClass;
    if (inClass)
        chooser->setRosterMode(true);
    storeMessage_ = message;
    if (inClass && !idle_) {
        // Any key or click in the program shows someone is there.
        idle_ = new QTimer(this);
        idle_->setSingleShot(true);
        // Five minutes without a key or click; setSeatIdle can change it.
        idle_->setInterval(5 * 60'000);
        // The timer is single-shot, so when it runs out during a round nothing happens, and the
        // next key or click starts the count again. The child is forgotten before reloadChild,
        // which then finds nobody and asks whose turn it is.
        connect(idle_, &QTimer::timeout, this, [this] {
            if (!record_ || !record_->asksWhoIsThere() || round->running() ||
                record_->currentChild().id == 0)
                return;
            record_->forgetChild();
            reloadChild();
            if (isVisible())
                showChooser();
        });
        // Set on the application, because keys and clicks go to whichever widget is under them,
        // not to this page.
        qApp->installEventFilter(this);
        idle_->start();
    }
    if (record_) {
        connect(record_, &services::ChildRecord::stateChanged, this, [this] {
            // Compared before storeMessage_ is overwritten on the next line; afterwards the two
            // would always be equal.
            const bool changed = record_->stateText() != storeMessage_;
            storeMessage_ = record_->stateText();
            showStatus(storeMessage_);
            // Said once when it changes, but never into a round: the child
            // hears it on the page once the round is over.
            if (changed && !round->running() && isVisible())
                announcer->announce(storeMessage_);
        });
        connect(record_, &services::ChildRecord::changed, this, [this] {
            // In a round the page shows no stamps: they are drawn when it ends.
            if (!round->running())
                reloadChild();
            // Empty means the chooser has not yet been given any names. Once it has, later changes
            // no longer open it from here; they only renew the list if it is the view on show.
            if (chooserShows_.isEmpty())
                askWhoIsThere(); // the names came in
            // A new roster while the chooser is open; the same one leaves the focus be.
            const QList<progress::Child> pupils = record_->children();
            if (views_->currentWidget() == chooser && pupils != chooserShows_) {
                chooser->setChildren(pupils, record_->currentChild().id);
                chooserShows_ = pupils;
                chooser->first()->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    reloadChild();
    askWhoIsThere();
}

void KenteiPage::askWhoIsThere() {
    // A seat starts by asking who is there: the last child has gone. Asked
    // once the names are known, on the page's own view only.
    if (inClass() && record_ && record_->asksWhoIsThere() && record_->currentChild().id == 0 &&
        !record_->children().isEmpty() && views_->currentWidget() == choosing_)
        showChooser();
}

// Does nothing until setRecord has made the timer for a class. Starting it again makes the new
// time count from now.
void KenteiPage::setSeatIdle(int milliseconds) {
    if (idle_) {
        idle_->setInterval(milliseconds);
        idle_->start();
    }
}

// Only starts the idle count again. The event is handed on, so the key or click still does its
// work.
bool KenteiPage::eventFilter(QObject* watched, QEvent* event) {
    if (idle_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        idle_->start();
    return QWidget::eventFilter(watched, event);
}

// Puts the 段 buttons in the plan's order, on screen and for Tab. A plan of 7 and 3 gives 7, 3, 1,
// 2, 4, 5, 6, 8, 9, with the first two marked. The plan's numbers are used as indexes into
// danButtons, so they must lie from 1 to 9. With no plan the order is 1 to 9 and no button is
// marked.
void KenteiPage::showPlan() {
    // The teacher's 段 come first, each marked; the others follow in order.
    const QList<int> goals = record_ ? record_->plan() : QList<int>{};
    QList<int> order = goals;
    for (int dan = 1; dan <= 9; ++dan)
        if (!order.contains(dan))
            order.append(dan);
    for (int k = 0; k < 9; ++k) {
        DanButton* b = danButtons[std::size_t(order[k])];
        b->setGoal(goals.contains(order[k]));
        scaled::place(b, QRect(8 + k % 3 * 140, 46 + k / 3 * 72, 134, 68));
    }
    // Moving a button on screen does not change its turn for Tab, so the nine are linked again in
    // the new order.
    QWidget* previous = danButtons[std::size_t(order[0])];
    for (int k = 1; k < 9; ++k) {
        QWidget::setTabOrder(previous, danButtons[std::size_t(order[k])]);
        previous = danButtons[std::size_t(order[k])];
    }
}

// An empty name means nobody has the turn, and is given only in a class. Elsewhere a missing
// record or name falls back to the unnamed child.
QString KenteiPage::childName() const {
    const QString name = record_ ? record_->currentChild().name : QString();
    if (name.isEmpty() && inClass())
        return {}; // a class has no unnamed pupil
    return name.isEmpty() ? progress::UnnamedChild : name;
}

// Takes everything about the child from the record again: answers, label, spoken name and, through
// refresh, the stamps and map. rows_ is replaced, not added to, so answers that the record does
// not hold are gone from the page afterwards.
void KenteiPage::reloadChild() {
    rows_ = record_ ? record_->answers() : QList<drill::RecordedAnswer>{};
    // A seat with no roster also has nobody chosen, so practiceOnly is tested first below;
    // otherwise it would ask whose turn it is with no names to pick from.
    const bool nobody = inClass() && (!record_ || record_->currentChild().id == 0);
    childLabel->setText(practiceOnly() ? QStringLiteral("れんしゅう")
                        : nobody       ? QStringLiteral("だれの　ばん？")
                                       : QStringLiteral("%1　の　ばん").arg(childName()));
    // Measured at 100 %: a name that fits there fits at every zoom.
    scaled::setFont(childLabel, fittingFont(Face::Gothic, 17, true, childLabel->text(),
                                            scaled::baseGeometry(childLabel).width() - 2));
    // A kanji name is heard by its reading, where the class's list gives one.
    const QString reading = record_ ? record_->currentChild().reading : QString();
    // With nobody chosen the label is a question or れんしゅう, which has no reading, so it is heard as
    // written.
    const QString heard = nobody || reading.isEmpty() ? childLabel->text()
                                                      : QStringLiteral("%1　の　ばん").arg(reading);
    setSpokenName(childLabel, heard);
    // The name is no tab stop: the button that changes it says it.
    setSpokenDescription(changeChildButton,
                         QStringLiteral("いまは　%1。ほかの　こに　かわる").arg(heard));
    refresh();
}

// A null focus leaves the keyboard focus to the view.
void KenteiPage::showChoosing(QWidget* focus) {
    views_->setCurrentWidget(choosing_);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// Fills the chooser and brings it up, keeping a copy of the names in chooserShows_ so that the
// record's changed signal can tell a new roster from the same one. The view is made current before
// the focus is given, so that it goes to a control in view. A class always gets the list;
// elsewhere the list needs at least two children, and with fewer the name box opens.
void KenteiPage::showChooser() {
    const QList<progress::Child> children =
        record_ ? record_->children() : QList<progress::Child>{};
    chooser->setChildren(children, record_ ? record_->currentChild().id : 0);
    chooserShows_ = children;
    views_->setCurrentWidget(chooser);
    if (chooser->rosterMode()) {
        chooser->first()->setFocus(Qt::OtherFocusReason);
        // The names are one stop: how many there are, and what to do when
        // one's own is missing, are said once here.
        announcer->announce(children.isEmpty()
                                ? QStringLiteral("クラスの　なまえが　まだ　ありません")
                                : QStringLiteral("だれが　やる？　%1にん。%2")
                                      .arg(children.size())
                                      .arg(chooser->askLine->text()));
        return;
    }
    if (children.size() > 1)
        chooser->first()->setFocus(Qt::OtherFocusReason);
    else
        chooser->startAdding(); // with one child there is no one else to choose
    announcer->announce(children.size() > 1 ? QStringLiteral("だれが　やる？")
                                            : QStringLiteral("あたらしい　なまえを　いれてね"));
}

// Returns false and leaves the page as it was when there is no record or the record refuses the
// id. The label is renewed before it is announced, so the new child's name is the one heard, and
// childChosen goes out last, when the page already shows that child.
bool KenteiPage::chooseChild(qint64 id) {
    if (!record_ || !record_->chooseChild(id))
        return false;
    reloadChild();
    showChoosing(changeChildButton);
    announcer->announce(childLabel->text(), childLabel->accessibleName());
    emit childChosen(id);
    return true;
}

void KenteiPage::addChild(const QString& name) {
    qint64 id = 0;
    // Starts as a failure, so with no record the chooser says that the name was not kept.
    progress::NameProblem problem = progress::NameProblem::NotKept;
    const QList<progress::Child> children =
        record_ ? record_->children() : QList<progress::Child>{};
    if (children.size() == 1 && children.front().name == progress::UnnamedChild) {
        // The first name is the unnamed child's: their answers stay theirs.
        id = children.front().id;
        problem = record_->renameChild(id, name);
    } else if (record_) {
        problem = record_->addChild(name, &id);
    }
    if (problem != progress::NameProblem::None) {
        // The chooser stays open with the name still in its box, and neither signal is sent.
        chooser->showProblem(progress::problemText(problem));
        return;
    }
    emit childAdded(id);
    // childAdded has gone out before this, so a listener hears of the new child before childChosen
    // names the same id.
    chooseChild(id); // the new child has the next turn
}

void KenteiPage::addPanel(QWidget* panel) {
    views_->addWidget(panel);
}

// The panel must have been put into the stack with addPanel first. backTo is kept for Escape,
// which returns to the choosing page and focuses it.
void KenteiPage::showPanel(QWidget* panel, QWidget* backTo) {
    panelBackTo_ = backTo;
    views_->setCurrentWidget(panel);
}

QString KenteiPage::statusText() const {
    return status->text();
}

// Sets the text, its spoken form and a font that fits. In practice the fixed line comes first and
// pushes the given one down, so both have to be measured together.
void KenteiPage::showStatus(const QString& given) {
    // A seat that has never had the class's names: practice, said plainly.
    const QString text = practiceOnly() ? PracticeOnly + QStringLiteral("\n") + given : given;
    status->setText(text);
    setSpokenName(status, text);
    // As large as fits its corner, measured at 100 % with room to spare.
    const QRect room = scaled::baseGeometry(status);
    // The label is 216 by 72 at 100 %, which leaves 208 by 68 for the words.
    scaled::setFont(status,
                    fittingFont(Face::PGothic, 12, false, text, room.size() - QSize(8, 4), 9));
}

// Keeps the mode that the next 段 press will use. Review has no button of its own here, so it must
// not be used as an index into modeButtons.
void KenteiPage::setMode(Mode mode) {
    mode_ = mode;
    if (mode != Mode::Review)
        modeButtons[std::size_t(mode)]->setChecked(true);
}

// Works the standings out from rows_ at each call, so answers just kept are counted. The facts
// come in order of i, then j.
std::vector<Fact> KenteiPage::factsThatAre(Standing standing) const {
    const std::array<Standing, 81> all = drill::standings(rows_);
    std::vector<Fact> out;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            if (all[drill::factIndex({i, j})] == standing)
                out.push_back({i, j});
    return out;
}

std::vector<Fact> KenteiPage::nigateFacts() const {
    return factsThatAre(Standing::Nigate);
}

// Draws everything that depends on rows_ again, without asking the record for answers. Call it
// after adding to rows_; when the child changes, reloadChild is the one to call, as it fills rows_
// first.
void KenteiPage::refresh() {
    const QList<drill::Stamp> stamps = drill::stamps(rows_);
    for (int dan = 1; dan <= 9; ++dan)
        danButtons[std::size_t(dan)]->setStamps(stamps.contains(drill::Stamp{dan, Mode::Agari}),
                                                stamps.contains(drill::Stamp{dan, Mode::Sagari}),
                                                stamps.contains(drill::Stamp{dan, Mode::Barabara}));
    const std::array<Standing, 81> all = drill::standings(rows_);
    map->setStandings(all);
    const auto nigate = std::size_t(std::count(all.begin(), all.end(), Standing::Nigate));
    // Disabled when no fact is にがて, so a review cannot be started from the button with nothing to
    // go over.
    nigateButton->setEnabled(nigate > 0);
    nigateButton->setText(nigate > 0 ? QStringLiteral("にがて") : QStringLiteral("にがて　なし"));
    setSpokenName(nigateButton, nigateButton->text());
    // The spoken count stops at drill::ReviewSize, while the map's own description gives the full
    // number.
    setSpokenDescription(
        nigateButton,
        QStringLiteral("にがて　%1こ").arg(std::min<std::size_t>(nigate, drill::ReviewSize)));
    showStatus(storeMessage_);
    if (inClass())
        showPlan();
}

// Asked before each round; true means the round must not start now. Practice is tested first
// because it has no chosen child either, and the chooser would have no names to offer. When the
// chooser does open, the press is not remembered: after picking a name the child presses the 段 or
// にがて again.
bool KenteiPage::waitsForPupil() {
    if (practiceOnly()) {
        announcer->announce(PracticeOnly);
        return false;
    }
    if (inClass() && record_ && record_->currentChild().id == 0) {
        showChooser(); // a class's answers are a named pupil's
        return true;
    }
    return false;
}

void KenteiPage::startDan(int dan) {
    if (waitsForPupil())
        return;
    start(drill::order(dan, mode_, *s_.random), mode_, dan);
}

void KenteiPage::startReview() {
    if (waitsForPupil())
        return;
    // できた facts are handed over beside the にがて ones, so the sequence can draw on both.
    std::vector<Fact> facts =
        drill::reviewSequence(nigateFacts(), factsThatAre(Standing::Dekita), *s_.random);
    if (facts.empty())
        return;
    // 段 0 stands for no single 段; leaveRound goes by it when it picks the button to focus.
    start(std::move(facts), Mode::Review, 0);
}

// Both kinds of round begin here. The end of a round does not change the view from this page: the
// round stays up until leaveRound is called.
void KenteiPage::start(std::vector<Fact> facts, Mode mode, int dan) {
    views_->setCurrentWidget(round);
    round->start(std::move(facts), mode, dan);
}

// True for a class seat whose record has neither a chosen child nor any names. Without a record it
// is false, and it turns false by itself once names arrive.
bool KenteiPage::practiceOnly() const {
    return inClass() && record_ && record_->currentChild().id == 0 && record_->children().isEmpty();
}

// Called for each answer as it is given. It goes into rows_ first, so stamps and best times count
// it even when the record cannot write. The tests run left to right: a record that cannot record
// is not asked to, and the message appears only when a write was tried and failed.
void KenteiPage::keep(const drill::RecordedAnswer& answer) {
    if (practiceOnly())
        return; // nobody's answers: the teacher is not shown them
    rows_.append(answer);
    if (record_ && record_->canRecord() && !record_->record(answer))
        showStatus(QStringLiteral("きろくが　かけませんでした：") + record_->error());
}

bool KenteiPage::inRound() const {
    return round->running();
}

int KenteiPage::roundDan() const {
    return round->dan();
}

Mode KenteiPage::roundMode() const {
    return round->mode();
}

// Stops the round before leaving it, then draws what its answers changed. The round's 段 is read
// after stop, so KenteiRound has to keep that number when it stops. Focus goes back to the button
// the round came from: 1 to 9 for a 段, にがて for the 0 of a review.
void KenteiPage::leaveRound() {
    round->stop();
    views_->setCurrentWidget(choosing_);
    refresh();
    if (roundDan() >= 1 && roundDan() <= 9)
        danButtons[std::size_t(roundDan())]->setFocus(Qt::OtherFocusReason);
    else
        nigateButton->setFocus(Qt::OtherFocusReason);
}

void KenteiPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout holds the stack, so it is fitted to the page by hand at each new size.
    views_->setGeometry(rect());
}

// Escape goes back one view. A round must go through leaveRound, which stops it; the chooser
// returns to the button that opened it; any other view is a panel and returns to the widget given
// to showPanel. On the choosing page itself Escape is not used here and goes on to the base class,
// like the other keys.
void KenteiPage::keyPressEvent(QKeyEvent* event) {
    QWidget* shown = views_->currentWidget();
    if (event->key() == Qt::Key_Escape && shown == round) {
        leaveRound();
        return;
    }
    if (event->key() == Qt::Key_Escape && shown == chooser) {
        showChoosing(changeChildButton);
        return;
    }
    if (event->key() == Qt::Key_Escape && shown != choosing_) {
        showChoosing(panelBackTo_);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ui
