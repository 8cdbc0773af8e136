#include "FactKeyboard.h"

#include "ui/kit/Scaling.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace ui {

FocusFrame::FocusFrame(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("FactFocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QMargins FocusFrame::margins() const {
    // Above and below only as far as the gap between the table's rows.
    const double f = scaled::factor(this);
    const int side = int(std::lround(3 * f));
    const int above = int(std::lround(2 * f));
    return {side, above, side, above};
}

void FocusFrame::follow(QWidget* target) {
    if (!target) {
        hide();
        return;
    }
    // Around the fact, in the gaps between facts: a fact's text starts at
    // its very top, and a frame drawn inside would hide the tops of its digits.
    setGeometry(target->geometry().marginsAdded(margins()));
    raise();
    show();
}

void FocusFrame::paintEvent(QPaintEvent*) {
    // Dark outside, light inside: seen on every column colour. The middle,
    // the fact itself, is left as it is drawn.
    QPainter p(this);
    const QMargins m = margins();
    const auto light = [](int width) { return std::max(1, width / 3); };
    const QMargins white(light(m.left()), light(m.top()), light(m.right()), light(m.bottom()));
    const QRect all = rect();
    const QRect fact = all.marginsRemoved(m);
    const QRegion ring = QRegion(all).subtracted(fact);
    const QRegion inner = QRegion(fact.marginsAdded(white)).subtracted(fact);
    p.setClipRegion(ring.subtracted(inner));
    p.fillRect(all, Qt::black);
    p.setClipRegion(inner);
    p.fillRect(all, Qt::white);
}

FactKeyboard::FactKeyboard(const Grid& facts, QWidget* before, Press press, QObject* parent)
    : QObject(parent)
    , facts_(facts)
    , press_(std::move(press))
    , frame_(new FocusFrame(facts[1][1]->parentWidget())) {
    // A row of buttons fills the first columns of the first row only.
    while (columns_ > 1 && !facts_[columns_][1])
        --columns_;
    while (rows_ > 1 && !facts_[1][rows_])
        --rows_;
    for (int i = 1; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j)
            if (facts_[i][j])
                facts_[i][j]->installEventFilter(this);
    placeBetween(before, nullptr);
}

void FactKeyboard::placeBetween(QWidget* before, QWidget* after) {
    QWidget* previous = before;
    for (int i = 1; i <= 9; ++i) {
        for (int j = 0; j <= 9; ++j) {
            QWidget* w = facts_[i][j];
            if (!w)
                continue;
            w->setFocusPolicy(Qt::TabFocus);
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    if (after && previous)
        QWidget::setTabOrder(previous, after);
    for (int i = 1; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j)
            if (facts_[i][j] && facts_[i][j] != current())
                facts_[i][j]->setFocusPolicy(Qt::NoFocus); // one tab stop: the frame's fact
}

void FactKeyboard::moveTo(int i, int j, bool focus) {
    i = std::clamp(i, 1, columns_);
    j = std::clamp(j, facts_[i][0] ? 0 : 1, rows_); // row 0: the column headers, where given
    QWidget* old = current();
    const bool hadFocus = old->hasFocus();
    i_ = i;
    j_ = j;
    if (old != current()) {
        current()->setFocusPolicy(Qt::TabFocus);
        old->setFocusPolicy(Qt::NoFocus);
    }
    if (focus || hadFocus)
        current()->setFocus(Qt::TabFocusReason);
}

bool FactKeyboard::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w != current())
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        frame_->follow(w);
        return false;
    case QEvent::FocusOut:
        frame_->follow(nullptr);
        return false;
    case QEvent::Move:
    case QEvent::Resize: // a new zoom
        if (frame_->isVisible())
            frame_->follow(w);
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_Left:
        moveTo(i_ - 1, j_, true);
        return true;
    case Qt::Key_Right:
        moveTo(i_ + 1, j_, true);
        return true;
    case Qt::Key_Up:
        moveTo(i_, j_ - 1, true);
        return true;
    case Qt::Key_Down:
        moveTo(i_, j_ + 1, true);
        return true;
    case Qt::Key_Home:
        moveTo(1, ctrl ? 1 : j_, true);
        return true;
    case Qt::Key_End:
        moveTo(columns_, ctrl ? rows_ : j_, true);
        return true;
    case Qt::Key_PageUp:
        moveTo(i_, 1, true);
        return true;
    case Qt::Key_PageDown:
        moveTo(i_, rows_, true);
        return true;
    case Qt::Key_Backtab: {
        // Qt's own backward search stops at the first cell that takes no
        // focus and goes astray; the stop before the grid is found here.
        const auto inGrid = [this](const QWidget* c) {
            for (const auto& column : facts_)
                if (std::find(column.begin(), column.end(), c) != column.end())
                    return true;
            return false;
        };
        QWidget* first = facts_[1][0] ? facts_[1][0] : facts_[1][1];
        for (QWidget* p = first->previousInFocusChain(); p && p != first;
             p = p->previousInFocusChain()) {
            if (!inGrid(p) && (p->focusPolicy() & Qt::TabFocus) && p->isVisible() &&
                p->isEnabled() && p->window() == w->window()) {
                p->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (key->isAutoRepeat())
            return true;
        press_(w);
        return true;
    default:
        return false;
    }
}

} // namespace ui
