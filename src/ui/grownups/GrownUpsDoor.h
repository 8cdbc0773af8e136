#pragma once
// The way from a child's page to the grown-ups' side: the gate in the page's
// place when おうちの　かた is pressed, then the view that fits the record,
// the family's or a pupil's, or the whole class for a teacher's login. The
// view follows the page while it is open.

#include <QObject>
#include <QPointer>
#include <QString>

namespace drill {
class Clock;
}
namespace facts {
class RandomSource;
}
namespace services {
class ChildRecord;
}

namespace ui {

class GrownUpsGate;
class GrownUpsView;
class KenteiPage;
class TeacherView;

struct DoorServices {
    facts::RandomSource* random = nullptr; // the gate's questions
    const drill::Clock* clock = nullptr;
    QString reportsPlugin; // the grown-ups' charts and the card
    QString copyFolder;    // where a removed pupil's answers are kept
};

class GrownUpsDoor final : public QObject {
    Q_OBJECT
public:
    GrownUpsDoor(KenteiPage* page, DoorServices services);

    // The page's record, as it was handed to the page.
    void setRecord(services::ChildRecord* record);

    void openGate();
    void openGrownUps();
    GrownUpsView* grownUpsView() const;
    TeacherView* teacherView() const; // a teacher's login: the class

    GrownUpsGate* gate = nullptr;

private:
    KenteiPage* page_;
    DoorServices s_;
    services::ChildRecord* record_ = nullptr;
    QPointer<GrownUpsView> grownUps_;
    QPointer<TeacherView> teacher_;
};

} // namespace ui
