#pragma once
// A class's record as a seat sees it: the teacher's roster and plan, and
// each pupil's answers from every seat. Every answer is kept in the seat's
// outbox first, at once, and goes to the server from the sender's thread;
// what the page reads is the outbox's copy of the server's answers with the
// answers still waiting, so nothing shown depends on the network.

#include "ClassConfig.h"
#include "ClassLink.h"
#include "ClassServer.h"
#include "services/ChildRecord.h"

#include <QDate>
#include <QThread>

#include <functional>
#include <memory>

namespace classroom {

class Outbox;

class ClassStore final : public services::ChildRecord {
    Q_OBJECT
public:
    // `seat` names this computer on the server.
    ClassStore(ClassConfig config, QString outboxPath, QString seat, LinkTimes times = {});
    ~ClassStore() override;

    // Opens the outbox and starts the sender; false (and error()) when the
    // outbox cannot be kept, and then nothing is recorded.
    bool open();

    QList<progress::Child> children() const override;
    progress::Child currentChild() const override;
    bool chooseChild(qint64 id) override;
    void forgetChild() override;
    bool asksWhoIsThere() const override { return !keepsRoster_; }
    bool record(const drill::RecordedAnswer& answer) override;
    QList<drill::RecordedAnswer> answers() const override;
    QList<drill::RecordedAnswer> answersOf(qint64 child) const override;
    int answerCount(qint64 child) const override;
    bool canRecord() const override { return open_; }
    bool canRead() const override { return open_; }
    QString error() const override { return error_; }
    bool managesChildren() const override { return false; }
    progress::NameProblem addChild(const QString& name, qint64* id = nullptr) override;
    progress::NameProblem renameChild(qint64 id, const QString& name) override;
    bool removeChild(qint64 id, QDate today, QString* copyPath = nullptr) override;
    QList<int> plan() const override;

    // The teacher's side. Whether this login keeps the roster, as the
    // server last said (false until it has said so).
    bool keepsRoster() const { return keepsRoster_; }
    // Every pupil's answers brought back, not only the current one's.
    void watchClass(bool on);

    // What the server did with a change to the roster or the plan.
    struct Reply {
        bool done = false; // false: `error` says why nothing changed
        QString error;
        RosterResult roster;                                         // names added
        progress::NameProblem problem = progress::NameProblem::None; // a name refused
        QString copyPath;                                            // a removed pupil's answers
    };
    using Done = std::function<void(const Reply&)>;
    // Each goes to the server from the sender's thread; `done` is called
    // here, unless `context` has gone by then.
    void addPupils(const QList<RosterLine>& lines, QObject* context, Done done);
    void renamePupil(qint64 id, const QString& name, QObject* context, Done done);
    // The pupil's answers go to a CSV file in `copyFolder` first.
    void removePupil(qint64 id, const QString& copyFolder, QDate today, QObject* context,
                     Done done);
    void setPlan(const QList<int>& dans, QObject* context, Done done);

    LinkState state() const { return state_; }
    QString stateDetail() const { return detail_; }
    // The line the page shows about the class.
    QString stateText() const override;
    int waitingCount() const;
    const ClassConfig& config() const { return config_; }

private:
    QList<ClassAnswer> pupilAnswers(qint64 pupil) const;
    void teach(std::function<void(QSqlDatabase&, Reply&)> work, QObject* context, Done done);

    ClassConfig config_;
    QString outboxPath_;
    QString seat_;
    LinkTimes times_;
    std::unique_ptr<Outbox> outbox_;
    QThread thread_;
    ClassLink* link_ = nullptr;
    bool open_ = false;
    bool keepsRoster_ = false;
    QString error_;
    LinkState state_ = LinkState::Trying;
    QString detail_;
};

} // namespace classroom
