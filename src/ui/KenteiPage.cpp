/*
 * Runs a practice round on a stack of four views: choosing, the round itself, the child chooser
 * and the grown-ups' gate. A round moves through Ask, Feedback and Done: submit() takes the
 * answer, two polling timers pace it with the voice, and afterFeedback() asks again or finishes.
 * The answers in rows_ are shared: reloadChild() reads them from the store, submit() appends, and
 * refresh() draws stamps, map and review button from them. store_ stays null until openRecord()
 * has made one, and practice runs without it. The grown-ups' windows hold a plain pointer to that
 * store.
 */
#include "KenteiPage.h"

#include "Announcer.h"
#include "ChildChooser.h"
#include "DanButton.h"
#include "FactMap.h"
#include "GrownUpsGate.h"
#include "GrownUpsView.h"
#include "Looks.h"
#include "ModeButton.h"
#include "Scaling.h"
#include "Speech.h"
#include "TeacherView.h"
#include "classroom/ClassStore.h"
#include "facts/QuizSheet.h"
#include "facts/TextServices.h"
#include "progress/Report.h"
#include "services/ProgressStore.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace ui {

using drill::Fact;
using drill::Mode;
using drill::Standing;

namespace {

// A file name may break after its dots and dashes, so a narrow line can hold it.
QString breakable(QString name) {
    // The name comes by value, so the caller's string is untouched. "a-b.sqlite" gains a
    // zero-width space after the dash and another after the dot; the result is for showing and no
    // longer names the file.
    return name.replace(u'.', QStringLiteral(".\u200B")).replace(u'-', QStringLiteral("-\u200B"));
}

// For {3, 4} the text is 3×4= before it is widened. submit() reuses it as the start of the
// correction, so the question and its answer read alike.
QString questionText(Fact f) {
    return facts::toFullWidth(QStringLiteral("%1×%2=").arg(f.i).arg(f.j));
}

// Button needs a constructor taking text and parent, which is how ModeButton comes through here
// too. The parent owns the result. The geometry and the font size are given at 100 % and handed to
// the scaling helpers, not set on the widget directly.
template <typename Button = QPushButton>
Button* bigButton(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                  int pixels = 18) {
    auto* b = new Button(text, parent);
    b->setObjectName(name);
    scaled::place(b, geometry);
    scaled::setFont(b, japaneseFont(Face::Gothic, pixels, true));
    b->setAutoDefault(true); // Enter presses it, as Space does
    return b;
}

} // namespace

// The order matters in places: both built views must exist before the signals refer to their
// buttons, and setMode() comes last because it checks a button that buildChoosing() makes. No
// record is opened here; openRecord() does that.
KenteiPage::KenteiPage(KenteiServices services, QWidget* parent)
    : QWidget(parent)
    , s_(std::move(services)) {
    setObjectName(QStringLiteral("KenteiPage"));
    scaled::setFont(this, japaneseFont(Face::PGothic, 14));
    views_ = new QStackedWidget(this);
    // No layout manages the stack, so its size is set by hand here and again in resizeEvent().
    views_->setGeometry(rect());
    choosing_ = new QWidget;
    rounding_ = new QWidget;
    views_->addWidget(choosing_);
    views_->addWidget(rounding_);
    buildChoosing(choosing_);
    buildRound(rounding_);
    chooser = new ChildChooser(views_);
    views_->addWidget(chooser);
    gate = new GrownUpsGate(views_);
    views_->addWidget(gate);
    connect(chooser, &ChildChooser::chosen, this, &KenteiPage::chooseChild);
    connect(chooser, &ChildChooser::addRequested, this, &KenteiPage::addChild);
    connect(chooser, &ChildChooser::cancelled, this, [this] { showChoosing(changeChildButton); });
    connect(gate, &GrownUpsGate::passed, this, &KenteiPage::openGrownUps);
    connect(gate, &GrownUpsGate::closed, this, [this] { showChoosing(grownUpsButton); });
    // announcer is still to be made at this point. The lambda captures the page and reads the
    // member when the signal fires, so connecting first works as long as no signal comes before
    // the constructor has made it.
    connect(gate, &GrownUpsGate::refused, this,
            [this](const QString& words) { announcer->announce(words); });
    announcer = new Announcer(this);
    announcer->setObjectName(QStringLiteral("KenteiAnnouncer"));
    // One pixel, lowered behind its siblings, so it covers no part of the page.
    announcer->setGeometry(0, 0, 1, 1);
    announcer->lower();

    // The next question comes when the answer's voice has finished.
    voiceDone_ = new QTimer(this);
    // Started by submit() and repeating until afterFeedback() or leaveRound() stops it. The step
    // is checked at each tick, so one that comes outside Feedback does nothing.
    voiceDone_->setInterval(40);
    connect(voiceDone_, &QTimer::timeout, this, [this] {
        if (step_ == Step::Feedback && !s_.isPlaying())
            afterFeedback();
    });
    // The child's seconds start when the question's voice has finished.
    questionVoice_ = new QTimer(this);
    // Polling means the child's seconds can start some 20 ms after the voice really ended; a
    // longer interval would widen that gap.
    questionVoice_->setInterval(20);
    connect(questionVoice_, &QTimer::timeout, this, [this] {
        if (s_.isPlaying())
            return;
        // Stopped before the round is told, so questionHeard() is called at most once for each
        // start of the timer.
        questionVoice_->stop();
        if (round_ && step_ == Step::Ask)
            round_->questionHeard();
    });
    connect(chooser, &ChildChooser::problemShown, this,
            [this](const QString& text) { announcer->announce(text); });
    connect(chooser, &ChildChooser::askedForName, this, [this] {
        announcer->announce(QStringLiteral("あたらしい　なまえを　いれてね　") +
                            chooser->nameEdit->accessibleDescription());
    });
    // Checks the first mode's button as well as setting mode_, so the page never opens with no
    // mode marked.
    setMode(Mode::Agari);
}

KenteiPage::~KenteiPage() = default;

// Positions are in the page's 100 % coordinates. The 段 buttons get their first places here, in
// number order; in a class showPlan() moves them later.
void KenteiPage::buildChoosing(QWidget* view) {
    const QString modeHints[3] = {QStringLiteral("１から　９へ"), QStringLiteral("９から　１へ"),
                                  QStringLiteral("ばらばらに")};
    auto* group = new QButtonGroup(view);
    // The loop number serves as the Mode value, the button's id in the group and its index in
    // modeButtons. The three stamped modes must therefore keep the values 0 to 2. The buttons
    // start at x = 8, 112 and 216.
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
    // idClicked comes from a press and not from setChecked(), so the setChecked() inside setMode()
    // does not call back into this.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { setMode(Mode(id)); });

    nigateButton =
        bigButton(view, QStringLiteral("Nigate"), QStringLiteral("にがて"), QRect(320, 6, 118, 34));
    nigateButton->setToolTip(QStringLiteral("まちがえた　九九を　れんしゅう"));
    connect(nigateButton, &QPushButton::clicked, this, &KenteiPage::startReview);

    for (int dan = 1; dan <= 9; ++dan) {
        auto* b = new DanButton(dan, view);
        // Three to a row, counted from dan - 1: 段 5 gives 4, so column 1 and row 1, at x = 148 and
        // y = 118. showPlan() repeats these numbers, and a change to the grid has to be made in
        // both.
        scaled::place(b, QRect(8 + (dan - 1) % 3 * 140, 46 + (dan - 1) / 3 * 72, 134, 68));
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, dan] { startDan(dan); });
        // Indexed by the 段 itself, 1 to 9; place 0 is not filled.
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
    connect(grownUpsButton, &QPushButton::clicked, this, &KenteiPage::openGate);

    status = new QLabel(view);
    status->setObjectName(QStringLiteral("KenteiStatus"));
    scaled::place(status, QRect(440, 224, 216, 72));
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scaled::setFont(status, japaneseFont(Face::PGothic, 12));
}

void KenteiPage::buildRound(QWidget* view) {
    roundTitle = new QLabel(view);
    roundTitle->setObjectName(QStringLiteral("RoundTitle"));
    scaled::place(roundTitle, QRect(12, 8, 640, 26));
    scaled::setFont(roundTitle, japaneseFont(Face::Gothic, 18, true));

    question = new QLabel(view);
    question->setObjectName(QStringLiteral("Question"));
    scaled::place(question, QRect(40, 50, 330, 90));
    question->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scaled::setFont(question, japaneseFont(Face::Gothic, 64, true));

    input = new QLineEdit(view);
    input->setObjectName(QStringLiteral("Answer"));
    scaled::place(input, QRect(380, 58, 150, 76));
    scaled::setFont(input, japaneseFont(Face::Gothic, 56, true));
    input->setAlignment(Qt::AlignCenter);
    input->setMaxLength(6);
    input->setAccessibleName(QStringLiteral("こたえ"));
    // The filter sees keys before the field does, which lets a key pressed during the feedback
    // move the round on; see eventFilter().
    input->installEventFilter(this);
    connect(input, &QLineEdit::returnPressed, this, &KenteiPage::submit);

    feedback = new QLabel(view);
    feedback->setObjectName(QStringLiteral("Feedback"));
    scaled::place(feedback, QRect(12, 150, 640, 44));
    feedback->setAlignment(Qt::AlignCenter);
    scaled::setFont(feedback, japaneseFont(Face::Gothic, 26, true));

    hint = new QLabel(view);
    hint->setObjectName(QStringLiteral("Hint"));
    scaled::place(hint, QRect(12, 200, 640, 48));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    scaled::setFont(hint, japaneseFont(Face::PGothic, 15));

    backButton =
        bigButton(view, QStringLiteral("Back"), QStringLiteral("もどる"), QRect(272, 252, 120, 34));
    connect(backButton, &QPushButton::clicked, this, &KenteiPage::leaveRound);
}

// The 段 buttons are listed by number, not in the order a class plan gives them. placeInTabOrder()
// relies on the map's cells standing directly before the input.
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

// Threads the page's widgets into the window's tab order after the given one, each linked to the
// one before it.
void KenteiPage::placeInTabOrder(QWidget* before) {
    QWidget* previous = before;
    for (QWidget* w : tabOrder()) {
        if (w->parentWidget() == map)
            continue; // the facts go as one block
        // The input is the first widget after the skipped cells, so this is where the map is put
        // in: previous is still the grown-ups' button, and the map sets itself between the two.
        if (w == input)
            map->placeInTabOrder(previous, w);
        else
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// A class setting wins over the family's record, which is then not opened at all. At home the
// store is kept whatever its status, and later code asks canRead() and canRecord() before relying
// on it.
void KenteiPage::openRecord() {
    if (s_.classConfig) {
        openClass(*s_.classConfig);
        return;
    }
    using Status = services::ProgressStore::Status;
    auto home = std::make_unique<services::ProgressStore>(s_.storePath);
    const Status status = home->open();
    // Read before the move below, which leaves home empty.
    const QString brokenPath = home->brokenPath();
    store_ = std::move(home);
    switch (status) {
    case Status::Recovered:
        storeMessage_ =
            QStringLiteral("きろくの　ファイルが　こわれていたので、あたらしく　はじめます。"
                           "（ふるい　ファイルは　%1　に　のこしました）")
                .arg(breakable(QFileInfo(brokenPath).fileName()));
        break;
    case Status::Newer:
        storeMessage_ = QStringLiteral("この　きろくは　あたらしい　かずっこ　の　ものです。"
                                       "この　かずっこ　では　きろくしません。");
        break;
    case Status::CannotKeep:
        storeMessage_ = QStringLiteral("きろくを　のこせない　ばしょです。"
                                       "れんしゅうは　できますが、きろくは　のこりません。");
        break;
    case Status::Ready:
    case Status::Closed:
    case Status::Absent:
    case Status::Unreadable:
        storeMessage_.clear();
        break;
    }
    reloadChild();
}

// On either failure store_ is not set here while inClass() stays true. The label then asks whose
// turn it is, yet startDan() still starts a round, because its check for a chosen pupil needs a
// store. Those answers live in rows_ until the next reload.
void KenteiPage::openClass(const classroom::ClassConfig& config) {
    chooser->setRosterMode(true);
    if (!config.usable()) {
        // The school's file is wrong: practice goes on, nothing is kept.
        qWarning("kazukko: %s", qPrintable(config.problem));
        storeMessage_ = QStringLiteral("クラスの　せっていが　まちがって　います　"
                                       "せんせいに　しらせてね");
        reloadChild();
        return;
    }
    // The outbox lies beside the family's record, in the user's own folder.
    auto store = std::make_unique<classroom::ClassStore>(
        config, QFileInfo(s_.storePath).dir().filePath(QStringLiteral("class-outbox.sqlite")),
        QSysInfo::machineHostName(), s_.classTimes);
    if (!store->open()) {
        qWarning("kazukko: %s", qPrintable(store->error()));
        storeMessage_ = QStringLiteral("こたえを　とって　おけません　せんせいに　しらせてね");
        reloadChild();
        return;
    }
    // Connected after open(), so a state reported during opening is not heard here; the line is
    // read directly once the store is in place. The handlers below use store_, which is why it
    // must be set before any signal arrives.
    connect(store.get(), &classroom::ClassStore::stateChanged, this, [this] {
        storeMessage_ = classLine();
        showStatus(storeMessage_);
    });
    // round_ lives until leaveRound(), so the result screen counts as part of the round too, and
    // rows_ is not replaced while its times are on show.
    connect(store.get(), &services::ChildRecord::changed, this, [this] {
        // In a round the page shows no stamps: they are drawn when it ends.
        if (!round_)
            reloadChild();
        // A new roster while the chooser is open; the same one leaves the focus be.
        const QList<progress::Child> pupils = store_->children();
        if (views_->currentWidget() == chooser && pupils != chooserShows_) {
            chooser->setChildren(pupils, store_->currentChild().id);
            chooserShows_ = pupils;
            chooser->first()->setFocus(Qt::OtherFocusReason);
        }
        if (grownUps_)
            grownUps_->refreshChildren();
    });
    // The store moves into store_ before reloadChild(), which reads through that member. The
    // connections stay valid, since the object itself does not move.
    store_ = std::move(store);
    storeMessage_ = classLine();
    reloadChild();
}

// Asks the setting, not the store, so it holds even when the class's store could not be opened.
bool KenteiPage::inClass() const {
    return s_.classConfig.has_value();
}

// The cast gives null for a family's store and for no store, and the message already standing is
// then returned unchanged.
QString KenteiPage::classLine() const {
    const auto* store = dynamic_cast<const classroom::ClassStore*>(store_.get());
    return store ? store->stateText() : storeMessage_;
}

// With goals 7 and 3 the order becomes 7, 3, 1, 2, 4, 5, 6, 8, 9. plan() has to give distinct
// numbers from 1 to 9: each is used as an index into danButtons, and nine places are laid out.
void KenteiPage::showPlan() {
    // The teacher's 段 come first, each marked; the others follow in order.
    const QList<int> goals = store_ ? store_->plan() : QList<int>{};
    QList<int> order = goals;
    for (int dan = 1; dan <= 9; ++dan)
        if (!order.contains(dan))
            order.append(dan);
    for (int k = 0; k < 9; ++k) {
        DanButton* b = danButtons[std::size_t(order[k])];
        b->setGoal(goals.contains(order[k]));
        scaled::place(b, QRect(8 + k % 3 * 140, 46 + k / 3 * 72, 134, 68));
    }
    // setTabOrder() moves its second widget directly behind the first. With 7 leading, the other
    // eight are pulled behind it one by one, so 7 ends up first among the 段 and Tab follows what
    // is seen.
    QWidget* previous = danButtons[std::size_t(order[0])];
    for (int k = 1; k < 9; ++k) {
        QWidget::setTabOrder(previous, danButtons[std::size_t(order[k])]);
        previous = danButtons[std::size_t(order[k])];
    }
}

QString KenteiPage::childName() const {
    const QString name = store_ ? store_->currentChild().name : QString();
    if (name.isEmpty() && inClass())
        return {}; // a class has no unnamed pupil
    return name.isEmpty() ? progress::UnnamedChild : name;
}

// Replaces rows_ with what the store holds, so answers that were in memory alone are gone
// afterwards. Without a store the list is empty and the page still draws.
void KenteiPage::reloadChild() {
    rows_ = store_ ? store_->answers() : QList<drill::RecordedAnswer>{};
    // In a class the id 0 means that no pupil has been chosen yet; a missing store counts the
    // same.
    const bool nobody = inClass() && (!store_ || store_->currentChild().id == 0);
    childLabel->setText(nobody ? QStringLiteral("だれの　ばん？")
                               : QStringLiteral("%1　の　ばん").arg(childName()));
    // Measured at 100 %: a name that fits there fits at every zoom.
    scaled::setFont(childLabel, fittingFont(Face::Gothic, 17, true, childLabel->text(),
                                            scaled::baseGeometry(childLabel).width() - 2));
    setSpokenName(childLabel, childLabel->text());
    // The name is no tab stop: the button that changes it says it.
    setSpokenDescription(
        changeChildButton,
        QStringLiteral("いまは　%1。ほかの　こに　かわる").arg(childLabel->text()));
    refresh();
}

void KenteiPage::showChoosing(QWidget* focus) {
    views_->setCurrentWidget(choosing_);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// The list handed to the chooser is remembered in chooserShows_, so that a later change signal can
// tell a new roster from the same one. In a class an empty list is announced as such; at home no
// child or one child leads straight to entering a name.
void KenteiPage::showChooser() {
    const QList<progress::Child> children = store_ ? store_->children() : QList<progress::Child>{};
    chooser->setChildren(children, store_ ? store_->currentChild().id : 0);
    chooserShows_ = children;
    views_->setCurrentWidget(chooser);
    if (chooser->rosterMode()) {
        chooser->first()->setFocus(Qt::OtherFocusReason);
        announcer->announce(children.isEmpty()
                                ? QStringLiteral("クラスの　なまえが　まだ　ありません")
                                : QStringLiteral("だれが　やる？"));
        return;
    }
    if (children.size() > 1)
        chooser->first()->setFocus(Qt::OtherFocusReason);
    else
        chooser->startAdding(); // with one child there is no one else to choose
    announcer->announce(children.size() > 1 ? QStringLiteral("だれが　やる？")
                                            : QStringLiteral("あたらしい　なまえを　いれてね"));
}

// False means the store is missing or refused the child; the view and the rows then stay as they
// were. reloadChild() must come before the announcement, which reads the label it has just set.
bool KenteiPage::chooseChild(qint64 id) {
    if (!store_ || !store_->chooseChild(id))
        return false;
    reloadChild();
    showChoosing(changeChildButton);
    announcer->announce(childLabel->text());
    if (grownUps_) {
        if (!store_->managesChildren())
            grownUps_->refreshChildren(); // a seat's view holds its one pupil
        grownUps_->showChild(id);
    }
    return true;
}

// The problem starts as NotKept, so with no store at all the chooser shows that message instead of
// closing as if the name had been saved.
void KenteiPage::addChild(const QString& name) {
    qint64 id = 0;
    progress::NameProblem problem = progress::NameProblem::NotKept;
    const QList<progress::Child> children = store_ ? store_->children() : QList<progress::Child>{};
    if (children.size() == 1 && children.front().name == progress::UnnamedChild) {
        // The first name is the unnamed child's: their answers stay theirs.
        id = children.front().id;
        problem = store_->renameChild(id, name);
    } else if (store_) {
        problem = store_->addChild(name, &id);
    }
    if (problem != progress::NameProblem::None) {
        chooser->showProblem(progress::problemText(problem));
        return;
    }
    // The grown-ups' list is refreshed first, so the new child is in it when chooseChild() asks
    // that window to show them.
    if (grownUps_)
        grownUps_->refreshChildren();
    chooseChild(id); // the new child has the next turn
}

// ask() comes before the announcement, which reads the question's accessible name.
void KenteiPage::openGate() {
    gate->ask(*s_.random);
    views_->setCurrentWidget(gate);
    gate->input->setFocus(Qt::OtherFocusReason);
    announcer->announce(QStringLiteral("おうちの　かたへ　") + gate->question->accessibleName());
}

// Null until the grown-ups' view is first opened; a class login that keeps the roster gets
// teacherView() instead.
GrownUpsView* KenteiPage::grownUpsView() const {
    return grownUps_;
}

TeacherView* KenteiPage::teacherView() const {
    return teacher_;
}

// The page leaves the gate first, so the choosing view is there even when no record can be read
// and the reason has to be shown in its status line.
void KenteiPage::openGrownUps() {
    showChoosing(grownUpsButton);
    if (!store_ || !store_->canRead()) {
        showStatus(QStringLiteral("きろくが　ないので　みられません"));
        return;
    }
    // A teacher's login opens the whole class; the server has said whose it is.
    auto* classStore = dynamic_cast<classroom::ClassStore*>(store_.get());
    if (classStore && classStore->keepsRoster()) {
        if (!teacher_)
            teacher_ = new TeacherView(
                {classStore, s_.reportsPlugin, s_.clock, QFileInfo(s_.storePath).absolutePath()},
                window());
        teacher_->show();
        teacher_->raise();
        teacher_->activateWindow();
        return;
    }
    if (!grownUps_) {
        // Made once and then shown again on later visits. It keeps the plain pointer from
        // store_.get(), so store_ must not be replaced while this window exists.
        grownUps_ = new GrownUpsView({store_.get(), s_.reportsPlugin, s_.clock}, window());
        // Renamed or removed there: the page shows who is left.
        connect(grownUps_, &GrownUpsView::childrenChanged, this, &KenteiPage::reloadChild);
    }
    grownUps_->show();
    grownUps_->raise();
    grownUps_->activateWindow();
}

QString KenteiPage::statusText() const {
    return status->text();
}

// The status corner is 216 by 72, so the text is fitted into 208 by 68.
void KenteiPage::showStatus(const QString& text) {
    status->setText(text);
    // As large as fits its corner, measured at 100 % with room to spare.
    const QRect room = scaled::baseGeometry(status);
    scaled::setFont(status,
                    fittingFont(Face::PGothic, 12, false, text, room.size() - QSize(8, 4), 9));
}

// Review has no button of its own. startReview() hands Mode::Review straight to start(), so mode_
// still holds the child's choice when the review is over.
void KenteiPage::setMode(Mode mode) {
    mode_ = mode;
    if (mode != Mode::Review)
        modeButtons[std::size_t(mode)]->setChecked(true);
}

// Works from rows_, so answers the store could not keep count too. The facts come out by their
// first number, then their second.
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

// Reads nothing from the store: stamps, map and review button are drawn from rows_ as it stands.
// After a change in the store, reloadChild() is the one to call.
void KenteiPage::refresh() {
    const QList<drill::Stamp> stamps = drill::stamps(rows_);
    for (int dan = 1; dan <= 9; ++dan)
        danButtons[std::size_t(dan)]->setStamps(stamps.contains(drill::Stamp{dan, Mode::Agari}),
                                                stamps.contains(drill::Stamp{dan, Mode::Sagari}),
                                                stamps.contains(drill::Stamp{dan, Mode::Barabara}));
    const std::array<Standing, 81> all = drill::standings(rows_);
    map->setStandings(all);
    const auto nigate = std::size_t(std::count(all.begin(), all.end(), Standing::Nigate));
    nigateButton->setEnabled(nigate > 0);
    nigateButton->setText(nigate > 0 ? QStringLiteral("にがて") : QStringLiteral("にがて　なし"));
    setSpokenName(nigateButton, nigateButton->text());
    // The count spoken stops at ReviewSize, while the button is enabled by the full count.
    setSpokenDescription(
        nigateButton,
        QStringLiteral("にがて　%1こ").arg(std::min<std::size_t>(nigate, drill::ReviewSize)));
    showStatus(storeMessage_);
    // At home the 段 buttons keep the places they were built in.
    if (inClass())
        showPlan();
}

void KenteiPage::startDan(int dan) {
    if (inClass() && store_ && store_->currentChild().id == 0) {
        showChooser(); // a class's answers are a named pupil's
        return;
    }
    // mode_ goes in twice: once to put the facts in order, and once to be kept for the title and
    // the recorded answers.
    start(drill::order(dan, mode_, *s_.random), mode_, dan);
}

void KenteiPage::startReview() {
    if (inClass() && store_ && store_->currentChild().id == 0) {
        showChooser();
        return;
    }
    std::vector<Fact> facts =
        drill::reviewSequence(nigateFacts(), factsThatAre(Standing::Dekita), *s_.random);
    if (facts.empty())
        return;
    // The 段 is 0 for a review, which belongs to no single one; leaveRound() tells the two apart by
    // that.
    start(std::move(facts), Mode::Review, 0);
}

void KenteiPage::start(std::vector<Fact> facts, Mode mode, int dan) {
    round_ = std::make_unique<drill::Round>(std::move(facts), *s_.clock);
    roundMode_ = mode;
    roundDan_ = dan;
    // One id for the whole round: each row that submit() writes carries it, so the answers of one
    // round can be told from those of another.
    roundId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    roundTitle->setText(mode == Mode::Review
                            ? QStringLiteral("にがて　れんしゅう")
                            : facts::toFullWidth(QString::number(dan)) +
                                  QStringLiteral("のだん　") + drill::modeName(mode));
    backButton->hide();
    views_->setCurrentWidget(rounding_);
    // Undoes what finish() did to the field. It has to be enabled and shown before setFocus(),
    // since a disabled widget does not take the focus.
    input->setEnabled(true);
    input->show();
    input->setFocus(Qt::OtherFocusReason);
    askNext();
}

// Used for the first question and for those after it, so it clears what the last answer left
// behind, including the feedback's colour. The number shown is asked() + 1: with none answered yet
// it reads 1.
void KenteiPage::askNext() {
    step_ = Step::Ask;
    const Fact f = round_->current();
    question->setText(questionText(f));
    setSpokenName(question, question->text());
    input->clear();
    feedback->clear();
    feedback->setStyleSheet(QString());
    hint->setText(QStringLiteral("%1もんめ　／　こたえを　いれて　Enter　　やめる：Esc")
                      .arg(round_->asked() + 1));
    round_->showQuestion();
    announcer->announce(question->text());
    s_.play(drill::questionVoiceFileName(f.i, f.j)); // last: a sound error leaves all set
    questionVoice_->start();                         // not reached when no voice could play
}

// Enter outside the Ask step, or in an empty field, is ignored, so a stray press does not count as
// a wrong answer.
void KenteiPage::submit() {
    if (!round_ || step_ != Step::Ask)
        return;
    if (input->text().trimmed().isEmpty())
        return;
    // The child may answer while the question is still being read. Without this stop the timer
    // could report that question as heard after it was answered.
    questionVoice_->stop();
    const int value = facts::cellValue(input->text());
    const drill::Answer a = round_->answer(value);
    const drill::RecordedAnswer row{
        roundId_, round_->startedMs(), s_.clock->nowMs(), a.fact, roundMode_, a.right, a.seconds};
    // Added to rows_ before the store is tried, so a failed write still counts towards the stamps,
    // the map and the best time for now.
    rows_.append(row);
    // A store that cannot record is passed over without a message here; the failure text is for a
    // store that should have kept the row and did not.
    if (store_ && store_->canRecord() && !store_->record(row))
        showStatus(QStringLiteral("きろくが　かけませんでした：") + store_->error());

    step_ = Step::Feedback;
    const Fact f = a.fact;
    if (a.right) {
        showFeedback(QStringLiteral("○　せいかい！"));
        feedback->setStyleSheet(QStringLiteral("color: #106010"));
    } else {
        // A wrong answer to 3×4 shows the question again with 12 after it, then its reading.
        showFeedback(questionText(f) + facts::toFullWidth(QString::number(f.i * f.j)) +
                     QStringLiteral("　") + facts::reading(f.i, f.j));
        feedback->setStyleSheet(QStringLiteral("color: #B01010"));
        hint->setText(QStringLiteral("この　もんだいは　あとで　もういちど　でます"));
    }
    // With a screen reader the child moves on; the voice would cut it short.
    const bool waitForKey = s_.screenReader && s_.screenReader();
    QString spoken = a.right ? QStringLiteral("せいかい") : forSpeech(feedback->text());
    if (waitForKey) {
        hint->setText((a.right ? QString() : hint->text() + QStringLiteral("　")) +
                      QStringLiteral("Enter で　つぎへ"));
        spoken += QStringLiteral("　") + forSpeech(hint->text());
    } else {
        // Starting before the voice below is in order: the tick comes from the event loop, after
        // this method has returned, and by then isPlaying() can see the voice.
        voiceDone_->start();
    }
    // The shown text and the spoken one are passed separately, because the spoken one may also
    // carry the hint about Enter.
    announcer->announce(feedback->text(), spoken);
    if (!a.right)
        s_.beep();
    s_.play(facts::voiceFileName(f.i, f.j));
}

void KenteiPage::showFeedback(const QString& text) {
    feedback->setText(text);
    // On one line, as large as fits: measured at 100 % with room to spare,
    // it fits at every zoom.
    scaled::setFont(feedback, fittingFont(Face::Gothic, 26, true, text,
                                          scaled::baseGeometry(feedback).width() - 16));
}

// Called by the timer and by a key. Whichever comes first stops the timer and changes the step, so
// a second call finds no Feedback and returns.
void KenteiPage::afterFeedback() {
    voiceDone_->stop();
    if (!round_ || step_ != Step::Feedback)
        return;
    if (round_->finished())
        finish();
    else
        askNext();
}

// In the Done step submit() and the key filter both stand aside. round_ is kept until
// leaveRound(), which the button and Esc both reach.
void KenteiPage::finish() {
    step_ = Step::Done;
    const bool passed = round_->passed();
    const qint64 ms = round_->elapsedMs();
    input->setEnabled(false);
    input->clear();
    input->hide();
    question->clear();
    if (passed && roundMode_ != Mode::Review) {
        // The answers are in memory even when the record cannot keep them.
        const qint64 best = drill::bestTime(rows_, roundDan_, roundMode_);
        showFeedback(QStringLiteral("ごうかく！　はんこ　ゲット！"));
        hint->setText(QStringLiteral("じかん　%1　　いちばん　はやい　%2")
                          .arg(progress::secondsText(ms), progress::secondsText(best)));
    } else if (passed) {
        showFeedback(QStringLiteral("ぜんぶ　せいかい！"));
        hint->setText(QStringLiteral("じかん　%1").arg(progress::secondsText(ms)));
    } else {
        showFeedback(QStringLiteral("さいごまで　できたね！　つぎは　まちがえずに　いこう"));
        hint->setText(QStringLiteral("じかん　%1").arg(progress::secondsText(ms)));
    }
    // For a round not passed this clears the colour left by the last answer.
    feedback->setStyleSheet(passed ? QStringLiteral("color: #D02020") : QString());
    setSpokenName(question, QString()); // nothing is drawn there now
    // Everything that changes first, the news last: a screen reader drops a
    // notice queued behind a flood of changes.
    refresh();
    if (grownUps_)
        grownUps_->reload(); // a grown-up watching sees the round at once
    // Shown before it gets the focus, which the hidden answer field can no longer hold; Enter then
    // leads back.
    backButton->show();
    backButton->setFocus(Qt::OtherFocusReason);
    announcer->announce(feedback->text() + QStringLiteral("　") + hint->text(),
                        forSpeech(feedback->text()) + QStringLiteral("　") +
                            forSpeech(hint->text()));
    if (passed && s_.effectsOn())
        s_.play(QStringLiteral("Fan1.wav"));
}

// Also the way out in the middle of a round: the answers given so far stay in rows_, and in the
// store where it took them. Both timers stop before round_ goes, so no tick acts for a round that
// has been left.
void KenteiPage::leaveRound() {
    voiceDone_->stop();
    questionVoice_->stop();
    round_.reset();
    step_ = Step::Ask;
    views_->setCurrentWidget(choosing_);
    refresh();
    // Focus returns to the 段 just practised, or to the review button when roundDan_ is 0.
    if (roundDan_ >= 1 && roundDan_ <= 9)
        danButtons[std::size_t(roundDan_)]->setFocus(Qt::OtherFocusReason);
    else
        nigateButton->setFocus(Qt::OtherFocusReason);
}

void KenteiPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    views_->setGeometry(rect());
}

// Watches the answer field while feedback is shown. Pressing 3 calls afterFeedback(), which clears
// the field for the next question, and false then lets the 3 land in it as the first digit.
bool KenteiPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input && event->type() == QEvent::KeyPress && step_ == Step::Feedback) {
        // A key goes on at once, without waiting for the voice; Enter only
        // goes on, any other key also starts the next answer.
        auto* key = static_cast<QKeyEvent*>(event);
        // Left to the field, which does not use Esc, so it travels up to keyPressEvent() and ends
        // the round.
        if (key->key() == Qt::Key_Escape)
            return false;
        afterFeedback();
        // True swallows these keys. An Enter let through would reach submit(), and a Space would
        // be typed into the fresh field.
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
               key->key() == Qt::Key_Space;
    }
    return QWidget::eventFilter(watched, event);
}

// Receives the keys that the focused widget did not use. Esc leads one step back from the round,
// the chooser or the gate, with the focus on the button that led to the latter two; in the
// choosing view it passes on to the parent.
void KenteiPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && views_->currentWidget() == rounding_) {
        leaveRound();
        return;
    }
    if (event->key() == Qt::Key_Escape && views_->currentWidget() == chooser) {
        showChoosing(changeChildButton);
        return;
    }
    if (event->key() == Qt::Key_Escape && views_->currentWidget() == gate) {
        showChoosing(grownUpsButton);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ui
