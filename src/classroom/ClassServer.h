#pragma once
// The class's record on its PostgreSQL server: the roster in the teacher's
// order, the 段 of this week's plan, and every pupil's answers, each kept
// once by its id. Two group roles: kazukko_seat reads it all and adds
// answers, nothing more; kazukko_teacher may also keep the roster and the
// plan, and take a pupil off with their answers (through one function). Every statement is
// prepared; no SQL is made from any text.
//
// These functions run where they are called and may wait on the network:
// never on the window's thread (ClassLink runs them on its own).

#include "drill/Drill.h"
#include "progress/Children.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace classroom {

struct ClassConfig;

inline constexpr int ClassSchemaVersion = 2;

// An answer with the id that keeps it once on the server.
struct ClassAnswer {
    QString id; // a UUID
    qint64 pupil = 0;
    drill::RecordedAnswer answer;
};

// Opens a connection named `name` for this thread; false and `error` when
// it cannot be opened (a timeout of `timeoutSeconds` at most).
bool openClassDatabase(const ClassConfig& config, const QString& name, int timeoutSeconds,
                       QString* error);
void closeClassDatabase(const QString& name);

enum class SchemaState { Ready, Missing, Newer, Older, Unreadable };
SchemaState schemaState(QSqlDatabase& db, int* version = nullptr);

// Makes or brings up to date the tables and the two roles; safe to run
// again. Needs the database's owner.
bool setUpClass(QSqlDatabase& db, QString* error);

QList<progress::Child> roster(QSqlDatabase& db, bool* ok);
QList<int> plan(QSqlDatabase& db, bool* ok);
// Every answer of one pupil, oldest first.
QList<ClassAnswer> answersOf(QSqlDatabase& db, qint64 pupil, bool* ok);
QList<ClassAnswer> allAnswers(QSqlDatabase& db, bool* ok);
// Adds answers that the server does not have yet; an id it has is left as
// it is. All or nothing.
bool sendAnswers(QSqlDatabase& db, const QList<ClassAnswer>& answers, const QString& seat,
                 QString* error);

// The teacher's: names added at the end of the roster (one already there is
// left alone), and the plan.
struct RosterLine {
    int line = 0;
    QString name;
    QString reading; // ふりがな, where the list has it
    QString number;  // 出席番号, as written
};
struct RosterResult {
    int added = 0;
    int alreadyThere = 0;
    int updated = 0; // of those already there, given a reading or number
    QList<std::pair<RosterLine, progress::NameProblem>> refused;
};
// A school's list: one name a line, or a CSV (UTF-8, UTF-16 or Shift_JIS;
// commas or tabs). A first line of headers (氏名, 名前, なまえ, name;
// 出席番号, 番号; ふりがな, よみ, …) says which column is which; without
// one, the first column is the name.
QList<RosterLine> rosterLines(const QByteArray& file);
// The roster as a school's list again: UTF-8 with its mark, as Excel opens
// it, 出席番号, 氏名 and ふりがな, a pupil a line.
QByteArray rosterCsv(const QList<progress::Child>& pupils);
std::optional<RosterResult> addPupils(QSqlDatabase& db, const QList<RosterLine>& lines,
                                      QString* error);
bool setPlan(QSqlDatabase& db, const QList<int>& dans, QString* error);
// Whether this login may keep the roster (a teacher's); nothing when the
// server did not say.
std::optional<bool> keepsRoster(QSqlDatabase& db);
// How many answers the server holds of each pupil who has any.
QHash<qint64, int> answerCounts(QSqlDatabase& db, bool* ok);
// The pupil's new name, if today's rules take it; nothing and `error` when
// the server refused.
std::optional<progress::NameProblem> renamePupil(QSqlDatabase& db, qint64 id, const QString& name,
                                                 QString* error);
// Takes a pupil and their answers off the class, once `keepCopy` has kept
// those answers (false from it, and nothing is removed).
using KeepCopy = std::function<bool(const progress::Child& pupil, const QList<ClassAnswer>& answers,
                                    QString* error)>;
bool removePupil(QSqlDatabase& db, qint64 id, const KeepCopy& keepCopy, QString* error);
// "6,7" → {6, 7}; nothing when it is not a list of 段 from 1 to 9.
std::optional<QList<int>> parsePlan(const QString& text);

} // namespace classroom
