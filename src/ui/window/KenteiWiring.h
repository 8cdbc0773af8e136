#pragma once
// The けんてい page wired into the program: the record it shows opened for
// it, the family's or the class's, and the grown-ups' door beside it.

#include "ui/child/KenteiServices.h"

#include "records/OpenRecord.h"

#include <QObject>

#include <memory>

namespace services {
class ChildRecord;
}

namespace ui {

class GrownUpsDoor;
class KenteiPage;

struct KenteiPlaces {
    records::Place record;
    QString reportsPlugin; // the grown-ups' charts and the card
};

class KenteiWiring final : public QObject {
    Q_OBJECT
public:
    // Lives as long as the page, whose child it is.
    KenteiWiring(KenteiPage* page, const KenteiServices& services, KenteiPlaces places);
    ~KenteiWiring() override;

    // Opens the record and hands it to the page and the door; once.
    void openRecord();

    GrownUpsDoor* door() const { return door_; }
    services::ChildRecord* record() const { return record_.get(); }

private:
    KenteiPage* page_;
    GrownUpsDoor* door_;
    records::Place place_;
    std::unique_ptr<services::ChildRecord> record_;
};

} // namespace ui
