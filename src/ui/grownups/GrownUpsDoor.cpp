/*
 * Leads from the page's button through the gate to a window for the grown-ups, and keeps an open
 * family view in step with the page. The page's signal brings up the gate, a right answer reaches
 * openGrownUps, and the kind of record decides which view opens there. Each view is made on first
 * need and held by a QPointer, so a deleted one reads as null and the next pass makes another.
 */
#include "GrownUpsDoor.h"

#include "ui/child/KenteiPage.h"
#include "ui/grownups/GrownUpsGate.h"
#include "ui/grownups/GrownUpsView.h"
#include "ui/grownups/TeacherView.h"
#include "ui/kit/Announcer.h"

#include "classroom/ClassStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

GrownUpsDoor::GrownUpsDoor(KenteiPage* page, DoorServices services)
    : QObject(page)
    , page_(page)
    , s_(std::move(services)) {
    gate = new GrownUpsGate(page); // drawn at the page's zoom from the start
    page->addPanel(gate);
    connect(gate, &GrownUpsGate::passed, this, &GrownUpsDoor::openGrownUps);
    connect(gate, &GrownUpsGate::closed, page,
            [page] { page->showChoosing(page->grownUpsButton); });
    connect(gate, &GrownUpsGate::refused, page,
            [page](const QString& words) { page->announcer->announce(words); });
    connect(page, &KenteiPage::grownUpsAsked, this, &GrownUpsDoor::openGate);
    connect(page, &KenteiPage::childChosen, this, [this](qint64 id) {
        if (!grownUps_)
            return;
        // Refilled first, because showChild drops an id that its list does not hold.
        if (record_ && !record_->managesChildren())
            grownUps_->refreshChildren(); // a seat's view holds its one pupil
        grownUps_->showChild(id);
    });
    connect(page, &KenteiPage::childAdded, this, [this] {
        if (grownUps_)
            grownUps_->refreshChildren();
    });
    // reload fetches the answers but leaves the name fields alone, so a half-typed name survives
    // the end of a round.
    connect(page, &KenteiPage::roundFinished, this, [this] {
        if (grownUps_)
            grownUps_->reload();
    });
}

void GrownUpsDoor::setRecord(services::ChildRecord* record) {
    // Without this the record before would go on refreshing the view.
    if (record_)
        disconnect(record_, nullptr, this, nullptr);
    record_ = record;
    if (record_)
        connect(record_, &services::ChildRecord::changed, this, [this] {
            if (grownUps_)
                grownUps_->refreshChildren();
        });
}

GrownUpsView* GrownUpsDoor::grownUpsView() const {
    return grownUps_;
}

TeacherView* GrownUpsDoor::teacherView() const {
    return teacher_;
}

void GrownUpsDoor::openGate() {
    // The question is drawn first: the announcement below reads the accessible name that ask()
    // sets.
    gate->ask(*s_.random);
    page_->showPanel(gate, page_->grownUpsButton);
    gate->input->setFocus(Qt::OtherFocusReason);
    page_->announcer->announce(QStringLiteral("おうちの　かたへ　") +
                               gate->question->accessibleName());
}

void GrownUpsDoor::openGrownUps() {
    page_->showChoosing(page_->grownUpsButton);
    if (!record_ || !record_->canRead()) {
        page_->showStatus(QStringLiteral("きろくが　ないので　みられません"));
        return;
    }
    // A teacher's login opens the whole class; the server has said whose it is.
    auto* classStore = qobject_cast<classroom::ClassStore*>(record_);
    // The cast gives null for any other kind of record. That, and a ClassStore that keeps no
    // roster, go on to GrownUpsView.
    if (classStore && classStore->keepsRoster()) {
        if (!teacher_)
            teacher_ = new TeacherView({classStore, s_.reportsPlugin, s_.clock, s_.copyFolder},
                                       page_->window());
        teacher_->show();
        teacher_->raise();
        teacher_->activateWindow();
        return;
    }
    if (!grownUps_) {
        grownUps_ = new GrownUpsView({record_, s_.reportsPlugin, s_.clock}, page_->window());
        // Renamed or removed there: the page shows who is left.
        connect(grownUps_, &GrownUpsView::childrenChanged, page_, &KenteiPage::reloadChild);
    }
    grownUps_->show();
    grownUps_->raise();
    grownUps_->activateWindow();
}

} // namespace ui
