/*
 * Runs one round of times-table questions: shows and voices a fact, takes the typed answer, shows
 * the result, then moves to the next fact or to the closing screen. drill::Round decides which
 * fact is current and whether the round is over or passed, while step_ goes from Ask to Feedback
 * and back, ending in Done. Two polling timers watch for the voice to fall silent, one to start
 * the child's seconds and one to leave the feedback. start() has to come first, since it creates
 * the Round that the other steps read, and stop() drops it.
 */
#include "KenteiRound.h"

#include "ui/child/BigButton.h"
#include "ui/kit/Announcer.h"
#include "ui/kit/BoldEdit.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"

#include "facts/QuizSheet.h"
#include "facts/TextServices.h"
#include "progress/Report.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUuid>

namespace ui {

using drill::Fact;
using drill::Mode;

namespace {

// Gives the text without the product, so 7 and 8 make 7×8= in full-width characters; submit()
// appends the product to the same text after a wrong answer.
QString questionText(Fact f) {
    return facts::toFullWidth(QStringLiteral("%1×%2=").arg(f.i).arg(f.j));
}

} // namespace

KenteiRound::KenteiRound(KenteiServices services, Announcer* announcer, QWidget* parent)
    : QWidget(parent)
    , s_(std::move(services))
    , announcer_(announcer) {
    setObjectName(QStringLiteral("KenteiRound"));
    title = new QLabel(this);
    title->setObjectName(QStringLiteral("RoundTitle"));
    scaled::place(title, QRect(12, 8, 640, 26));
    scaled::setFont(title, japaneseFont(Face::Gothic, 18, true));

    question = new QLabel(this);
    question->setObjectName(QStringLiteral("Question"));
    scaled::place(question, QRect(40, 50, 330, 90));
    question->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scaled::setFont(question, japaneseFont(Face::Gothic, 64, true));

    input = new BoldEdit(this);
    input->setObjectName(QStringLiteral("Answer"));
    scaled::place(input, QRect(380, 58, 150, 76));
    scaled::setFont(input, japaneseFont(Face::Gothic, 56, true));
    input->setAlignment(Qt::AlignCenter);
    input->setMaxLength(6);
    input->setAccessibleName(QStringLiteral("こたえ"));
    // The filter sees keys before the line edit does, which lets a key pressed during feedback
    // move the round on before it is typed.
    input->installEventFilter(this);
    connect(input, &QLineEdit::returnPressed, this, &KenteiRound::submit);

    feedback = new QLabel(this);
    feedback->setObjectName(QStringLiteral("Feedback"));
    scaled::place(feedback, QRect(12, 150, 640, 44));
    feedback->setAlignment(Qt::AlignCenter);
    scaled::setFont(feedback, japaneseFont(Face::Gothic, 26, true));

    hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("Hint"));
    scaled::place(hint, QRect(12, 200, 640, 48));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    scaled::setFont(hint, japaneseFont(Face::PGothic, 15));

    backButton =
        bigButton(this, QStringLiteral("Back"), QStringLiteral("もどる"), QRect(272, 252, 120, 34));
    connect(backButton, &QPushButton::clicked, this, &KenteiRound::leaveAsked);

    // The next question comes when the answer's voice has finished.
    voiceDone_ = new QTimer(this);
    // Polled, because the voice is only asked whether it still plays. The step check makes a tick
    // outside feedback do nothing.
    voiceDone_->setInterval(40);
    connect(voiceDone_, &QTimer::timeout, this, [this] {
        if (step_ == Step::Feedback && !s_.isPlaying())
            afterFeedback();
    });
    // The child's seconds start when the question's voice has finished.
    questionVoice_ = new QTimer(this);
    questionVoice_->setInterval(20);
    connect(questionVoice_, &QTimer::timeout, this, [this] {
        if (s_.isPlaying())
            return;
        // Stopping at the first silent tick means questionHeard() is called at most once per
        // question, up to about 20 ms after the voice ends.
        questionVoice_->stop();
        if (round_ && step_ == Step::Ask)
            round_->questionHeard();
    });
}

KenteiRound::~KenteiRound() = default;

void KenteiRound::start(std::vector<Fact> facts, Mode mode, int dan) {
    // s_.clock is dereferenced here, so it must be set before a round starts.
    round_ = std::make_unique<drill::Round>(std::move(facts), *s_.clock);
    mode_ = mode;
    dan_ = dan;
    // A fresh id per round; submit() puts it in each answer it emits, which ties the answers of
    // one round together.
    id_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    title->setText(mode == Mode::Review ? QStringLiteral("にがて　れんしゅう")
                                        : facts::toFullWidth(QString::number(dan)) +
                                              QStringLiteral("のだん　") + drill::modeName(mode));
    backButton->hide();
    // Undoes what finish() did to the field. It is enabled before setFocus because Qt gives no
    // focus to a disabled widget.
    input->setEnabled(true);
    input->show();
    input->setFocus(Qt::OtherFocusReason);
    askNext();
}

// With round_ empty, submit() and afterFeedback() return at once, and resetting step_ stops the
// event filter from treating keys as a request to go on.
void KenteiRound::stop() {
    voiceDone_->stop();
    questionVoice_->stop();
    round_.reset();
    step_ = Step::Ask;
}

void KenteiRound::askNext() {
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
    announcer_->announce(question->text());
    s_.play(drill::questionVoiceFileName(f.i, f.j)); // last: a sound error leaves all set
    questionVoice_->start();                         // not reached when no voice could play
}

void KenteiRound::submit() {
    if (!round_ || step_ != Step::Ask)
        return;
    // An empty or blank field is not counted as a wrong answer; the question simply stays open.
    if (input->text().trimmed().isEmpty())
        return;
    // An answer may come while the question is still being spoken; without this stop, the timer
    // would keep polling into the feedback.
    questionVoice_->stop();
    const int value = facts::cellValue(input->text());
    const drill::Answer a = round_->answer(value);
    // Emitted before the feedback is shown, and so before finish() asks bestTime for the best
    // time.
    emit answered({id_, round_->startedMs(), s_.clock->nowMs(), a.fact, mode_, a.right, a.seconds});

    step_ = Step::Feedback;
    const Fact f = a.fact;
    if (a.right) {
        showFeedback(QStringLiteral("○　せいかい！"));
        feedback->setStyleSheet(QStringLiteral("color: #106010"));
    } else {
        // For a missed 7×8 this shows the question, then 56, then the fact's reading.
        showFeedback(questionText(f) + facts::toFullWidth(QString::number(f.i * f.j)) +
                     QStringLiteral("　") + facts::reading(f.i, f.j));
        feedback->setStyleSheet(QStringLiteral("color: #B01010"));
        hint->setText(QStringLiteral("この　もんだいは　あとで　もういちど　でます"));
    }
    // With a screen reader the child moves on; the voice would cut it short.
    const bool waitForKey = s_.screenReader && s_.screenReader();
    QString spoken = a.right ? QStringLiteral("せいかい") : forSpeech(feedback->text());
    if (waitForKey) {
        // A right answer replaces the question's hint entirely, while a wrong one keeps the note
        // that the question will come again and adds the Enter prompt.
        hint->setText((a.right ? QString() : hint->text() + QStringLiteral("　")) +
                      QStringLiteral("Enter で　つぎへ"));
        spoken += QStringLiteral("　") + forSpeech(hint->text());
    } else {
        voiceDone_->start();
    }
    announcer_->announce(feedback->text(), spoken);
    if (!a.right)
        s_.beep();
    s_.play(facts::voiceFileName(f.i, f.j));
}

void KenteiRound::showFeedback(const QString& text) {
    feedback->setText(text);
    // On one line, as large as fits: measured at 100 % with room to spare,
    // it fits at every zoom.
    scaled::setFont(feedback, fittingFont(Face::Gothic, 26, true, text,
                                          scaled::baseGeometry(feedback).width() - 16));
}

void KenteiRound::afterFeedback() {
    // Reached from the timer and from a key press. Stopping the timer first keeps a later tick
    // from firing again for feedback already left.
    voiceDone_->stop();
    if (!round_ || step_ != Step::Feedback)
        return;
    if (round_->finished())
        finish();
    else
        askNext();
}

void KenteiRound::finish() {
    step_ = Step::Done;
    // Result and time are copied before finished is emitted, and round_ is not read after that, so
    // a slot may call stop().
    const bool passed = round_->passed();
    const qint64 ms = round_->elapsedMs();
    input->setEnabled(false);
    input->clear();
    input->hide();
    question->clear();
    if (passed && mode_ != Mode::Review) {
        // The answers are in memory even when the record cannot keep them.
        const qint64 best = bestTime ? bestTime(dan_, mode_) : ms;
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
    // The last answer's green or red is still set here, since askNext() did not run to clear it;
    // an unpassed round goes back to the plain colour.
    feedback->setStyleSheet(passed ? QStringLiteral("color: #D02020") : QString());
    setSpokenName(question, QString()); // nothing is drawn there now
    // Everything that changes first, the news last: a screen reader drops a
    // notice queued behind a flood of changes.
    emit finished(passed);
    backButton->show();
    backButton->setFocus(Qt::OtherFocusReason);
    announcer_->announce(feedback->text() + QStringLiteral("　") + hint->text(),
                         forSpeech(feedback->text()) + QStringLiteral("　") +
                             forSpeech(hint->text()));
    if (passed && s_.effectsOn())
        s_.play(QStringLiteral("Fan1.wav"));
}

bool KenteiRound::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input && event->type() == QEvent::KeyPress && step_ == Step::Feedback) {
        // A key goes on at once, without waiting for the voice; Enter only
        // goes on, any other key also starts the next answer.
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is passed on untouched, so it does not count as going on to the next question.
        if (key->key() == Qt::Key_Escape)
            return false;
        // This must run before the key reaches the field. If 4 is pressed during feedback,
        // askNext() empties the field, false is returned, and the 4 becomes the first digit of the
        // new answer. Enter and Space are swallowed instead.
        afterFeedback();
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
               key->key() == Qt::Key_Space;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
