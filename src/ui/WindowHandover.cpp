/*
 * Copies the state of the window into a plain zoom::Handover and puts it back into another window.
 * Widgets are recorded by value or by object name, since no pointer outlives the restart.
 * Restoring goes from the controls and grid to the page, then the けんてい round, and last the focus,
 * which depends on what is visible by then.
 */
#include "WindowHandover.h"

#include "Announcer.h"
#include "KenteiPage.h"
#include "Unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace ui {

zoom::Handover captureState(const TForm1& w) {
    zoom::Handover s;
    s.page = w.PageControl1->currentIndex();
    s.effect = w.ToolBtnEffectOn->isChecked();
    // The grid counts from 1 and the array from 0: cell (3, 7) goes to cells[2][6].
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 9; ++r)
            s.cells[std::size_t(c - 1)][std::size_t(r - 1)] = w.StringGrid1->cell(c, r);
    s.checkEnabled = w.BtnKotae->isEnabled();
    s.result = w.LabelResult->text();
    s.practiceLine = w.Edit1->text();
    // With no current cell Qt reports -1, which becomes 1 here.
    s.gridCol = qBound(1, w.StringGrid1->currentColumn(), 9);
    s.gridRow = qBound(1, w.StringGrid1->currentRow(), 9);
    if (QWidget* focus = QApplication::focusWidget(); focus && w.isAncestorOf(focus)) {
        // The grid's editor has no name of its own: the grid stands for it.
        if (w.StringGrid1->isAncestorOf(focus))
            focus = w.StringGrid1;
        s.focus = focus->objectName();
    }
    if (w.kentei) {
        const drill::Mode mode = w.kentei->mode();
        s.kenteiMode = mode == drill::Mode::Review ? 0 : int(mode);
        if (w.kentei->inRound()) {
            // 0 stands for a review round, not for the lack of one; without a round both fields
            // keep their defaults.
            s.kenteiRoundDan = w.kentei->roundDan();
            s.kenteiRoundMode = int(w.kentei->roundMode());
        }
    }
    return s;
}

void restoreState(TForm1& w, const zoom::Handover& s) {
    // From code, as at start: no click, nothing written.
    w.ToolBtnEffectOn->setChecked(s.effect);
    w.ToolBtnEffectOff->setChecked(!s.effect);
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 9; ++r)
            w.StringGrid1->setCell(c, r, s.cells[std::size_t(c - 1)][std::size_t(r - 1)]);
    w.BtnKotae->setEnabled(s.checkEnabled);
    w.LabelResult->setText(s.result); // seen again, not spoken again
    w.Edit1->setText(s.practiceLine);
    // Row first here, while cell and setCell take the column first.
    w.StringGrid1->setCurrentCell(s.gridRow, s.gridCol);
    w.PageControl1->setCurrentIndex(s.page);
    if (w.kentei) {
        w.kentei->setMode(drill::Mode(s.kenteiMode));
        // A round starts again from its first question.
        if (s.kenteiRoundDan == 0) {
            w.kentei->startReview();
        } else if (s.kenteiRoundDan >= 1 && s.kenteiRoundMode != int(drill::Mode::Review)) {
            // startDan takes just the 段, so the round's mode has to be set before it. This
            // replaces the page mode restored above.
            w.kentei->setMode(drill::Mode(s.kenteiRoundMode));
            w.kentei->startDan(s.kenteiRoundDan);
        }
    }
    // A restarted round keeps the focus it has. Otherwise the widget must be visible, which is why
    // the page is switched first.
    if (!s.focus.isEmpty() && !(w.kentei && w.kentei->inRound())) {
        if (auto* target = w.findChild<QWidget*>(s.focus); target && target->isVisible())
            target->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace ui
