/*
 * Asks one multiplication and turns the reply into passed, or into refused and, a moment later,
 * closed. ask() has to run before the gate is shown: it draws the two factors and undoes what a
 * wrong answer left behind. submit() checks against those factors, and the disabled input marks a
 * refusal whose close is still to come. That close hangs on one timer, which a new question or
 * hiding the gate stops.
 */
#include "GrownUpsGate.h"

#include "facts/QuizSheet.h"
#include "facts/RandomSource.h"
#include "facts/TextServices.h"
#include "ui/kit/BoldEdit.h"
#include "ui/kit/Looks.h"
#include "ui/kit/Scaling.h"
#include "ui/kit/Speech.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace ui {

GrownUpsGate::GrownUpsGate(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("GrownUpsGate"));
    auto* title = new QLabel(QStringLiteral("おうちの　かたへ"), this);
    title->setObjectName(QStringLiteral("GateTitle"));
    scaled::place(title, QRect(12, 8, 632, 30));
    scaled::setFont(title, japaneseFont(Face::Gothic, 20, true));
    auto* say = new QLabel(QStringLiteral("きろくを　みるには、この　けいさんの　こたえを　いれて　"
                                          "ください。"),
                           this);
    scaled::place(say, QRect(12, 40, 632, 24));
    scaled::setFont(say, japaneseFont(Face::PGothic, 15));

    question = new QLabel(this);
    question->setObjectName(QStringLiteral("GateQuestion"));
    scaled::place(question, QRect(20, 80, 340, 80));
    question->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scaled::setFont(question, japaneseFont(Face::Gothic, 48, true));

    input = new BoldEdit(this);
    input->setObjectName(QStringLiteral("GateAnswer"));
    scaled::place(input, QRect(370, 88, 160, 64));
    scaled::setFont(input, japaneseFont(Face::Gothic, 44, true));
    input->setAlignment(Qt::AlignCenter);
    // The largest product, 98 × 9 = 882, needs three digits, so six leave room to spare.
    input->setMaxLength(6);
    setSpokenName(input, QStringLiteral("こたえ"));
    connect(input, &QLineEdit::returnPressed, this, &GrownUpsGate::submit);

    openButton = new QPushButton(QStringLiteral("ひらく"), this);
    openButton->setObjectName(QStringLiteral("GateOpen"));
    scaled::place(openButton, QRect(180, 200, 140, 40));
    scaled::setFont(openButton, japaneseFont(Face::Gothic, 18, true));
    openButton->setAutoDefault(true);
    connect(openButton, &QPushButton::clicked, this, &GrownUpsGate::submit);
    backButton = new QPushButton(QStringLiteral("もどる"), this);
    backButton->setObjectName(QStringLiteral("GateBack"));
    scaled::place(backButton, QRect(336, 200, 140, 40));
    scaled::setFont(backButton, japaneseFont(Face::Gothic, 18, true));
    backButton->setAutoDefault(true);
    connect(backButton, &QPushButton::clicked, this, &GrownUpsGate::closed);
    speakInWords(this);

    wrong = new QLabel(this);
    wrong->setObjectName(QStringLiteral("GateWrong"));
    scaled::place(wrong, QRect(370, 156, 260, 36));
    scaled::setFont(wrong, japaneseFont(Face::Gothic, 22, true));
    wrong->setStyleSheet(QStringLiteral("color: #B01010"));
    closing_ = new QTimer(this);
    closing_->setSingleShot(true);
    // Milliseconds: time to see and hear that the answer was wrong.
    closing_->setInterval(1500);
    connect(closing_, &QTimer::timeout, this, &GrownUpsGate::closed);
}

void GrownUpsGate::hideEvent(QHideEvent* event) {
    // Left running, it would emit closed after the gate had gone, and the door would send the page
    // back to choosing.
    closing_->stop(); // left by もどる or Escape meanwhile
    QWidget::hideEvent(event);
}

QList<int> GrownUpsGate::firstNumbers() {
    // Two digits whose product with a digit is no fact of 九九 nor a step
    // past it: no multiple of 10 or of 11.
    QList<int> out;
    // Leaves 72 numbers, eight from each ten: 12 to 19, then 21, 23 to 29 and so on up to 98.
    for (int n = 12; n <= 99; ++n)
        if (n % 10 != 0 && n % 11 != 0)
            out.append(n);
    return out;
}

void GrownUpsGate::ask(facts::RandomSource& random) {
    static const QList<int> firsts = firstNumbers();
    // The remainder keeps the index inside the list: a draw of 75 gives 75 % 72 = 3, which is 15.
    a_ = firsts[random.draw100() % int(firsts.size())];
    // The remainder 0..6 is moved up to 3..9: a draw of 75 leaves 5 and gives 8. With 15 that asks
    // 15×8, and 120 opens the gate.
    b_ = 3 + (random.draw100() % 7);
    closing_->stop(); // a wrong answer's close must not take the new question away
    wrong->clear();
    setSpokenName(wrong, QString());
    // Before setFocus below, since a disabled field takes no focus.
    input->setEnabled(true);
    openButton->setEnabled(true);
    question->setText(facts::toFullWidth(QStringLiteral("%1×%2=").arg(a_).arg(b_)));
    setSpokenName(question, QStringLiteral("%1 かける %2 は").arg(a_).arg(b_));
    input->clear();
    input->setFocus(Qt::OtherFocusReason);
}

void GrownUpsGate::submit() {
    // A refusal is already running; a second one would start the timer over.
    if (!input->isEnabled())
        return;
    const QString text = input->text().trimmed();
    // Emptied whatever the outcome, so the text is copied first.
    input->clear();
    if (!text.isEmpty() && facts::cellValue(text) == a_ * b_) {
        emit passed();
        return;
    }
    // Said, seen and heard, before the gate closes.
    wrong->setText(QStringLiteral("ちがいます"));
    setSpokenName(wrong, wrong->text());
    emit refused(wrong->text());
    // Both ways to answer are shut for the pause, while もどる still works.
    input->setEnabled(false);
    openButton->setEnabled(false);
    closing_->start();
}

} // namespace ui
