#pragma once
// The child's けんてい record, one SQLite file per desktop user. Every answer
// is one row, written in a transaction of its own as it is given; stamps and
// best times are derived from the rows. Opened only when asked to.

#include "drill/Drill.h"

#include <QString>

namespace services {

class ProgressStore {
public:
    enum class Status {
        Closed,     // not opened yet
        Ready,      // the file is there and kept up to date
        Recovered,  // a damaged file was moved aside; a new record was started
        Newer,      // made by a newer version: left untouched, nothing recorded
        CannotKeep, // the folder or file cannot be written: nothing recorded
    };

    // $XDG_DATA_HOME/kazukko/progress.sqlite (default ~/.local/share).
    static QString defaultPath();

    explicit ProgressStore(QString path);
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    Status open();
    Status status() const { return status_; }
    QString path() const { return path_; }
    QString brokenPath() const { return brokenPath_; } // where a damaged file went
    QString error() const { return error_; }           // why, for CannotKeep and failed writes

    bool canRecord() const { return status_ == Status::Ready || status_ == Status::Recovered; }
    // Writes one answer; false (and error()) when it could not.
    bool record(const drill::RecordedAnswer& answer);
    QList<drill::RecordedAnswer> answers() const;

    static constexpr int SchemaVersion = 1;

private:
    bool openConnection();
    void closeConnection();
    bool usable(); // the schema is there, or was made now
    void moveAside();

    QString path_;
    QString connection_;
    QString brokenPath_;
    QString error_;
    Status status_ = Status::Closed;
};

} // namespace services
