#pragma once
// Whose turn it is and every answer given: the pages see a family's record
// (ProgressStore, one SQLite file) and a class's (classroom::ClassStore, on
// a school's server) through this.

#include "drill/Drill.h"
#include "progress/Children.h"

#include <QDate>
#include <QObject>

namespace services {

class ChildRecord : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The children (a class's pupils), in their order; whose turn it is
    // (id 0 when there is none), kept for the next start.
    virtual QList<progress::Child> children() const = 0;
    virtual progress::Child currentChild() const = 0;
    virtual bool chooseChild(qint64 id) = 0;

    // One answer of the current child; false (and error()) when it could not be kept.
    virtual bool record(const drill::RecordedAnswer& answer) = 0;
    virtual QList<drill::RecordedAnswer> answers() const = 0; // the current child's
    virtual QList<drill::RecordedAnswer> answersOf(qint64 child) const = 0;
    virtual int answerCount(qint64 child) const = 0;
    virtual bool canRecord() const = 0;
    virtual bool canRead() const = 0;
    virtual QString error() const = 0;

    // A family names its children; a class's roster is its teacher's.
    virtual bool managesChildren() const = 0;
    virtual progress::NameProblem addChild(const QString& name, qint64* id = nullptr) = 0;
    virtual progress::NameProblem renameChild(qint64 id, const QString& name) = 0;
    virtual bool removeChild(qint64 id, QDate today, QString* copyPath = nullptr) = 0;
    // No one's turn: at a class's seat the next child to sit down says who
    // they are. A family's record keeps its child.
    virtual void forgetChild() {}
    // Whether the page asks who is there at each start and after a while
    // untouched: at a pupils' seat, not at home or at the teacher's.
    virtual bool asksWhoIsThere() const { return false; }
    // A name's reading in kana, heard for a kanji name; empty for none. A
    // class's readings come from the school's list.
    virtual progress::NameProblem setReading(qint64 id, const QString& reading) {
        Q_UNUSED(id);
        Q_UNUSED(reading);
        return progress::NameProblem::NotKept;
    }

    // The 段 the teacher set to practise (none at home).
    virtual QList<int> plan() const { return {}; }
    // How the record is reached, in a line for the page (none at home).
    virtual QString stateText() const { return {}; }

signals:
    // The children, someone's answers or the plan came in from elsewhere.
    void changed();
    // stateText() says something new.
    void stateChanged();
};

} // namespace services
