/*
 * Shows the children's names as buttons and reports the choice, or a new name, by signals; it
 * opens and stores nothing itself. At home the list is plain and a name can be added. In roster
 * mode, for a class, typing narrows the list, arrows move through it, and adding is closed.
 * setRosterMode has to come before setChildren, which builds buttons, title and focus for the mode
 * in force. childButtons and children_ run in parallel, and typed_ decides which of them show.
 */
#include "ChildChooser.h"

#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace ui {

namespace {

QPushButton* big(QWidget* parent, const QString& name, const QString& text, int pixels = 18) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    scaled::setFont(b, japaneseFont(Face::Gothic, pixels, true));
    b->setAutoDefault(true); // Enter presses it, as Space does
    return b;
}

} // namespace

ChildChooser::ChildChooser(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ChildChooser"));
    title_ = new QLabel(QStringLiteral("だれが　やる？"), this);
    title_->setObjectName(QStringLiteral("ChooserTitle"));
    scaled::place(title_, QRect(12, 6, 632, 28));
    scaled::setFont(title_, japaneseFont(Face::Gothic, 20, true));

    typedLine = new QLabel(this);
    typedLine->setObjectName(QStringLiteral("ChooserTyped"));
    scaled::place(typedLine, QRect(300, 6, 344, 28));
    scaled::setFont(typedLine, japaneseFont(Face::Gothic, 20, true));
    typedLine->setStyleSheet(QStringLiteral("color: #1040A0"));

    scroll_ = new QScrollArea(this);
    scaled::place(scroll_, QRect(8, 38, 640, 172));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area is no Tab stop of its own, so Tab goes straight to the names.
    scroll_->setFocusPolicy(Qt::NoFocus);
    list_ = new QWidget;
    auto* grid = new QGridLayout(list_);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidget(list_);
    scroll_->viewport()->setAutoFillBackground(false);
    // Set after setWidget, which turns the widget's background filling on.
    list_->setAutoFillBackground(false);

    addButton = big(this, QStringLiteral("AddChild"), QStringLiteral("＋ あたらしく"));
    scaled::place(addButton, QRect(8, 216, 200, 40));
    setSpokenName(addButton, QStringLiteral("あたらしく　ふやす"));
    connect(addButton, &QPushButton::clicked, this, [this] {
        startAdding();
        emit askedForName(); // the focus moved in silence: it is said
    });

    askLine = new QLabel(QStringLiteral("なまえが　なければ　せんせいに　いってね"), this);
    askLine->setObjectName(QStringLiteral("AskTeacher"));
    // Same place as the add button: setRosterMode shows one and hides the other.
    scaled::place(askLine, QRect(8, 216, 524, 40));
    askLine->setWordWrap(true);
    scaled::setFont(askLine, japaneseFont(Face::Gothic, 18, true));
    setSpokenName(askLine, askLine->text());
    askLine->hide();

    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("NewChildName"));
    scaled::place(nameEdit, QRect(216, 216, 220, 40));
    scaled::setFont(nameEdit, japaneseFont(Face::Gothic, 22, true));
    nameEdit->setMaxLength(20); // checked as a name when taken
    nameEdit->setAccessibleName(QStringLiteral("なまえ"));
    setSpokenDescription(
        nameEdit,
        QStringLiteral("ひらがな、カタカナ、かんじ、ローマじで　10もじまで。Enter で　けってい"));
    nameEdit->setPlaceholderText(QStringLiteral("なまえ"));
    connect(nameEdit, &QLineEdit::returnPressed, this, &ChildChooser::submitName);
    okButton = big(this, QStringLiteral("AddChildOk"), QStringLiteral("けってい"));
    scaled::place(okButton, QRect(444, 216, 100, 40));
    connect(okButton, &QPushButton::clicked, this, &ChildChooser::submitName);
    // Whether this field is hidden also tells first and showProblem if a name is being added.
    nameEdit->hide();
    okButton->hide();

    message = new QLabel(this);
    message->setObjectName(QStringLiteral("ChooserMessage"));
    scaled::place(message, QRect(8, 260, 524, 34));
    message->setWordWrap(true);
    scaled::setFont(message, japaneseFont(Face::PGothic, 15, true));
    message->setStyleSheet(QStringLiteral("color: #B01010"));

    backButton = big(this, QStringLiteral("ChooserBack"), QStringLiteral("もどる"));
    scaled::place(backButton, QRect(540, 260, 108, 34));
    connect(backButton, &QPushButton::clicked, this, &ChildChooser::cancelled);
}

void ChildChooser::setChildren(const QList<progress::Child>& children, qint64 current) {
    // current_ and active_ point into these buttons, so they are cleared together with them. The
    // typed letters go too, and a new list starts unnarrowed.
    qDeleteAll(childButtons);
    childButtons.clear();
    current_ = nullptr;
    active_ = nullptr;
    children_ = children;
    typed_.clear();
    for (qsizetype k = 0; k < children.size(); ++k) {
        const progress::Child& c = children[k];
        QPushButton* b = big(list_, QStringLiteral("Child%1").arg(k), c.name, 22);
        scaled::setFixedSize(b, QSize(200, 48));
        // Replaces the font given by big with one fitted to 184 of the button's 200 pixels, so a
        // long name stays inside.
        scaled::setFont(b, fittingFont(Face::Gothic, 22, true, c.name, 184));
        // A kanji name is heard by its reading where there is one.
        setSpokenName(b, c.reading.isEmpty() ? c.name : c.reading);
        if (c.id == current) {
            // Holds at home; in roster mode narrow writes a description that adds the place in the
            // list.
            setSpokenDescription(b, QStringLiteral("いまの　ばん"));
            current_ = b;
        }
        // The id is copied, as the child it is read from belongs to the caller's list.
        connect(b, &QPushButton::clicked, this, [this, id = c.id] { emit chosen(id); });
        childButtons << b;
        if (roster_)
            b->installEventFilter(this);
    }
    narrow(false);
    // No list for one child at home: there is no one else to choose. A
    // class's pupil finds their name even when it is the only one.
    scroll_->setVisible(children.size() > (roster_ ? 0 : 1));
    if (roster_)
        title_->setText(children.isEmpty() ? QStringLiteral("クラスの　なまえが　まだ　ありません")
                                           : QStringLiteral("だれが　やる？"));
    else
        title_->setText(children.size() > 1 ? QStringLiteral("だれが　やる？")
                                            : QStringLiteral("あたらしい　なまえ"));
    setSpokenName(title_, title_->text());
    nameEdit->hide();
    okButton->hide();
    clearMessage();
    // Names come before the add button in Tab order. The loop chains add, A, B, C, and the last
    // call moves add behind C, giving A, B, C, add. With no names that call changes nothing.
    QWidget* previous = addButton;
    for (QPushButton* b : childButtons) {
        setTabOrder(previous, b);
        previous = b;
    }
    setTabOrder(childButtons.isEmpty() ? addButton : childButtons.back(), addButton);
    if (roster_)
        setActive(current_ ? current_ : childButtons.value(0));
}

// The same index k must mean the same child in both lists.
QList<QPushButton*> ChildChooser::shownButtons() const {
    QList<QPushButton*> shown;
    for (qsizetype k = 0; k < childButtons.size(); ++k)
        if (typed_.matches(children_[k]))
            shown << childButtons[k];
    return shown;
}

// Lays out the names that match typed_ and, in roster mode, renews their descriptions. With
// moveFocus false the focus is left alone, as when the list has just been built.
void ChildChooser::narrow(bool moveFocus) {
    const QList<QPushButton*> shown = shownButtons();
    auto* grid = static_cast<QGridLayout*>(list_->layout());
    for (QPushButton* b : childButtons) {
        // All buttons leave the grid first; the matches then close up in rows of three, so the
        // fifth one lands in row 1, column 1.
        grid->removeWidget(b);
        b->setVisible(shown.contains(b));
    }
    for (qsizetype k = 0; k < shown.size(); ++k)
        grid->addWidget(shown[k], int(k / 3), int(k % 3));
    typedLine->setText(typed_.isEmpty() ? QString()
                                        : QStringLiteral("「%1」の　なまえ").arg(typed_.shown()));
    if (!roster_)
        return;
    // Each name says where it is among those shown, as a list would.
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const QString place =
            QStringLiteral("%1にんの　うち　%2ばんめ").arg(shown.size()).arg(k + 1);
        setSpokenDescription(
            shown[k], shown[k] == current_ ? QStringLiteral("いまの　ばん。") + place : place);
    }
    // Romaji that makes no kana yet leaves the focus where it is.
    if (moveFocus && !shown.isEmpty() && (!typed_.kana().isEmpty() || !shown.contains(active_))) {
        // Reached once the letters make kana, or when the active name is no longer among those
        // shown. After Escape there is no kana and the active name is still shown, so the child
        // stays on it while the list grows back.
        setActive(shown.front());
        active_->setFocus(Qt::OtherFocusReason);
    }
}

// Keeps one name as the list's single Tab stop. The others still take focus by a click, and the
// chosen one is scrolled into view. A null button, as from an empty class, changes nothing.
void ChildChooser::setActive(QPushButton* button) {
    if (!roster_ || !button)
        return;
    active_ = button;
    for (QPushButton* b : childButtons)
        b->setFocusPolicy(b == button ? Qt::StrongFocus : Qt::ClickFocus);
    scroll_->ensureWidgetVisible(button, 0, 0);
}

bool ChildChooser::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!roster_ || !button || !childButtons.contains(button))
        return QWidget::eventFilter(watched, event);
    // A click or Tab also moves the active name, so the arrows go on from there. The event still
    // reaches the button.
    if (event->type() == QEvent::FocusIn)
        setActive(button);
    if (event->type() == QEvent::KeyPress)
        return rosterKey(button, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// Works on the names now shown, not the whole class. The moves set a target index that is clamped
// at the end; editing keys and letters return from inside the switch.
bool ChildChooser::rosterKey(QPushButton* button, QKeyEvent* key) {
    const QList<QPushButton*> shown = shownButtons();
    const qsizetype at = shown.indexOf(button);
    qsizetype to = -1;
    switch (key->key()) {
    case Qt::Key_Left:
        to = at - 1;
        break;
    case Qt::Key_Right:
        to = at + 1;
        break;
    case Qt::Key_Up:
        // One row is three names, matching the grid that narrow fills.
        to = at - 3;
        break;
    case Qt::Key_Down:
        to = at + 3;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = shown.size() - 1;
        break;
    case Qt::Key_Backspace:
        // With nothing typed the key is not used here and goes on to whoever handles it next.
        if (typed_.isEmpty())
            return false;
        typed_.removeLast();
        narrow(true);
        return true;
    case Qt::Key_Escape:
        if (typed_.isEmpty())
            return false; // leaves the chooser
        typed_.clear();
        narrow(true);
        return true;
    default: {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // add changes typed_ in place, so a copy is kept in case no name matches.
        const progress::TypedStart before = typed_;
        if (!typed_.add(key->text()))
            return false;
        if (!shownButtons().isEmpty()) {
            narrow(true);
            return true;
        }
        // Nothing starts so: the key may begin another name on its own.
        typed_.clear();
        typed_.add(key->text());
        if (shownButtons().isEmpty()) {
            // The list was not laid out again during the trial, so putting the old letters back is
            // enough to match what is on screen.
            typed_ = before;
            emit nothingStartsWith(progress::kanaFromRomaji(key->text()));
            return true;
        }
        narrow(true);
        return true;
    }
    }
    // The arrows stop at the ends rather than wrap: a child hears the same
    // name again and knows the list is over.
    if (at < 0 || shown.isEmpty())
        return true;
    // With seven names, Down from index 5 aims at 8 and stops at 6; Up from index 1 aims at -2 and
    // stops at 0.
    to = std::clamp<qsizetype>(to, 0, shown.size() - 1);
    setActive(shown[to]);
    shown[to]->setFocus(Qt::OtherFocusReason);
    return true;
}

// Swaps the bottom line only. Name buttons that already exist keep the setup of the mode they were
// built in until setChildren runs again.
void ChildChooser::setRosterMode(bool roster) {
    roster_ = roster;
    addButton->setVisible(!roster);
    askLine->setVisible(roster);
}

// Where the focus belongs when the chooser opens. isHidden is asked rather than isVisible, because
// the field counts as open even while the chooser itself is off screen. An empty class leads to
// the back button, and a home with fewer than two names to the add button, since its list is
// hidden.
QWidget* ChildChooser::first() const {
    if (!nameEdit->isHidden())
        return nameEdit;
    if (roster_)
        return active_ ? active_ : backButton;
    if (childButtons.size() < 2)
        return addButton;
    return current_ ? current_ : childButtons.front();
}

// Called from code, this opens the field without askedForName; the add button sends that itself.
void ChildChooser::startAdding() {
    if (roster_)
        return;
    nameEdit->clear();
    nameEdit->show();
    okButton->show();
    clearMessage();
    nameEdit->setFocus(Qt::OtherFocusReason);
}

void ChildChooser::clearMessage() {
    message->clear();
    setSpokenName(message, QString()); // an old refusal is not heard again
}

// The typed name stays in the field and the focus returns to it, so the child can correct it and
// press Enter again.
void ChildChooser::showProblem(const QString& text) {
    message->setText(text);
    setSpokenName(message, forSpeech(text));
    emit problemShown(text);
    if (!nameEdit->isHidden())
        nameEdit->setFocus(Qt::OtherFocusReason);
}

void ChildChooser::submitName() {
    // Sent as typed, without trimming. The field stays open until setChildren hides it.
    emit addRequested(nameEdit->text());
}

} // namespace ui
