/*
 * Opens the record that place_ names and lends it to both the page and the door, while record_
 * keeps the ownership.
 */
#include "KenteiWiring.h"

#include "ui/child/KenteiPage.h"
#include "ui/grownups/GrownUpsDoor.h"

#include "services/ChildRecord.h"

#include <QFileInfo>

namespace ui {

// door_ is declared before place_, so homePath is read before places.record is moved away.
KenteiWiring::KenteiWiring(KenteiPage* page, const KenteiServices& services, KenteiPlaces places)
    : QObject(page)
    , page_(page)
    , door_(new GrownUpsDoor(page, {services.random, services.clock, places.reportsPlugin,
                                    QFileInfo(places.record.homePath).absolutePath()}))
    , place_(std::move(places.record)) {}

KenteiWiring::~KenteiWiring() = default;

void KenteiWiring::openRecord() {
    records::Opened opened = records::open(place_);
    record_ = std::move(opened.record);
    page_->setRecord(record_.get(), opened.message, opened.inClass);
    door_->setRecord(record_.get());
}

} // namespace ui
