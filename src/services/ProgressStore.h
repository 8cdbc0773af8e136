#pragma once
// The けんてい record, one SQLite file per desktop user, shared by the
// children of the house. Every answer is one row, written in a transaction
// of its own as it is given; stamps and best times are derived from the
// rows. Opened only when asked to.

#include "ChildRecord.h"

#include <QDate>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace services {

class ProgressStore final : public ChildRecord {
    Q_OBJECT
public:
    enum class Status {
        Closed,     // not opened yet
        Ready,      // the file is there and kept up to date
        Recovered,  // a damaged file was moved aside; a new record was started
        Newer,      // made by a newer version: left untouched, nothing recorded
        CannotKeep, // the folder or file cannot be written: nothing recorded
        Absent,     // opened to read: there is no record yet
        Unreadable, // opened to read: the file is damaged (and left as it is)
    };
    enum class Access {
        Keep, // the program: make, migrate or start afresh as needed
        Read, // a report: reads a copy; the file is never made, moved or changed
    };

    // $XDG_DATA_HOME/kazukko/progress.sqlite (default ~/.local/share).
    static QString defaultPath();

    explicit ProgressStore(QString path);
    ~ProgressStore() override;
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    Status open(Access access = Access::Keep);
    Status status() const { return status_; }
    QString path() const { return path_; }
    QString brokenPath() const { return brokenPath_; } // where a damaged file went
    // Why, for CannotKeep, Unreadable and failed writes.
    QString error() const override { return error_; }

    bool canRecord() const override {
        return status_ == Status::Ready || status_ == Status::Recovered;
    }
    bool canRead() const override { return canRecord(); }

    // The children, in the order they came. A record that can keep answers
    // always has one: the first is made on first use, unnamed.
    QList<progress::Child> children() const override;
    progress::Child currentChild() const override;
    bool chooseChild(qint64 id) override;
    bool managesChildren() const override { return true; }
    progress::NameProblem addChild(const QString& name, qint64* id = nullptr) override;
    progress::NameProblem renameChild(qint64 id, const QString& name) override;
    // Kept beside the names, in the settings: a record stays readable by
    // the versions before, which pass it over.
    progress::NameProblem setReading(qint64 id, const QString& reading) override;
    // Copies the child's answers into progress-removed-<name>-<date>.csv
    // beside the record, then removes them and the child. Nothing is
    // removed when the copy cannot be written. Another child is chosen.
    bool removeChild(qint64 id, QDate today, QString* copyPath = nullptr) override;
    int answerCount(qint64 id) const override;

    bool record(const drill::RecordedAnswer& answer) override;
    QList<drill::RecordedAnswer> answers() const override;
    QList<drill::RecordedAnswer> answersOf(qint64 child) const override;

    static constexpr int SchemaVersion = 2; // 1: one child per record, before names

private:
    enum class Check { Usable, Unusable, Newer, NotMigrated };
    bool openConnection(const QString& file);
    void closeConnection();
    Check check(bool mayMigrate, bool mayCreate);
    bool migrateFrom1();
    bool ensureChild(bool mayCreate);
    void moveAside();

    QString path_;
    std::unique_ptr<QTemporaryDir> readCopy_; // what a report reads instead of the file
    QString connection_;
    QString brokenPath_;
    QString error_;
    Status status_ = Status::Closed;
    qint64 current_ = 0;
};

} // namespace services
