#pragma once
// Opens the record that the pages keep answers in: the family's file at
// home, or the class's server at a school's seat. The pages get it through
// services::ChildRecord and never know which it is.

#include "classroom/ClassConfig.h"
#include "classroom/ClassLink.h"

#include <QString>

#include <memory>
#include <optional>

namespace services {
class ChildRecord;
}

namespace records {

struct Place {
    QString homePath; // the family's record; a class's outbox lies beside it
    // A school's file makes this seat one of a class's.
    std::optional<classroom::ClassConfig> classConfig;
    classroom::LinkTimes classTimes;
    QString seatName; // this computer, as the class's server sees it
};

struct Opened {
    // None when nothing can be kept (a class's settings are wrong).
    std::unique_ptr<services::ChildRecord> record;
    // What the child's page says of it: trouble in words, or the class's line.
    QString message;
    bool inClass = false;
};

Opened open(const Place& place);

} // namespace records
