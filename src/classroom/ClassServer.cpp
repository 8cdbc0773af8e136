/*
 * Holds the SQL for the class's PostgreSQL database: opening and closing a connection by name,
 * creating and checking the tables, and reading and writing pupils, plan and answers. Once a
 * connection is open, the functions take it from the caller. Reads of lists report through an ok
 * flag, so that an empty list is not mistaken for a failure; writes return false or nothing and
 * put the reason in error. Writes of several statements run in one transaction and are rolled back
 * when one fails. rosterLines only parses a school's list; addPupils then judges its lines and
 * stores them.
 */
#include "ClassServer.h"

#include "ClassConfig.h"
#include "progress/Csv.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>

#include <algorithm>

namespace classroom {

namespace {

// Version 1, as one transaction: the tables, then who may do what. Fixed
// text, nothing from outside.
const char* const SchemaV1[] = {
    R"(CREATE TABLE IF NOT EXISTS kazukko_schema (version integer NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS pupils (
        id bigserial PRIMARY KEY,
        name text NOT NULL UNIQUE,
        place integer NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS plan (
        dan integer PRIMARY KEY CHECK (dan BETWEEN 1 AND 9)))",
    R"(CREATE TABLE IF NOT EXISTS answers (
        id uuid PRIMARY KEY,
        pupil bigint NOT NULL REFERENCES pupils (id),
        round text NOT NULL,
        round_started bigint NOT NULL,
        at bigint NOT NULL,
        i integer NOT NULL CHECK (i BETWEEN 1 AND 9),
        j integer NOT NULL CHECK (j BETWEEN 1 AND 9),
        mode text NOT NULL,
        right_answer boolean NOT NULL,
        seconds double precision NOT NULL,
        seat text NOT NULL DEFAULT '',
        received timestamptz NOT NULL DEFAULT now()))",
    "CREATE INDEX IF NOT EXISTS answers_by_pupil ON answers (pupil, at)",
    R"(DO $$ BEGIN
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kazukko_seat') THEN
            CREATE ROLE kazukko_seat NOLOGIN;
        END IF;
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kazukko_teacher') THEN
            CREATE ROLE kazukko_teacher NOLOGIN;
        END IF;
    END $$)",
    "GRANT kazukko_seat TO kazukko_teacher",
    "REVOKE ALL ON kazukko_schema, pupils, plan, answers FROM PUBLIC",
    // A seat reads, and adds answers: it can change or erase nothing.
    "GRANT SELECT ON kazukko_schema, pupils, plan, answers TO kazukko_seat",
    "GRANT INSERT ON answers TO kazukko_seat",
    // The teacher keeps the roster and the plan.
    "GRANT INSERT, UPDATE, DELETE ON pupils, plan TO kazukko_teacher",
    "GRANT USAGE ON SEQUENCE pupils_id_seq TO kazukko_teacher",
    // A pupil leaves with their answers, and only so: the teacher cannot
    // erase answers otherwise. The function runs as the tables' owner, with
    // the path fixed to their schema.
    R"(DO $do$ BEGIN
        EXECUTE format($f$
            CREATE OR REPLACE FUNCTION kazukko_remove_pupil(who bigint) RETURNS bigint
            LANGUAGE plpgsql SECURITY DEFINER SET search_path = %I, pg_temp AS $body$
            DECLARE removed bigint;
            BEGIN
                DELETE FROM answers WHERE pupil = who;
                GET DIAGNOSTICS removed = ROW_COUNT;
                DELETE FROM pupils WHERE id = who;
                IF NOT FOUND THEN
                    RAISE EXCEPTION 'no pupil %%', who;
                END IF;
                RETURN removed;
            END $body$ $f$, current_schema());
    END $do$)",
    "REVOKE ALL ON FUNCTION kazukko_remove_pupil(bigint) FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION kazukko_remove_pupil(bigint) TO kazukko_teacher",
};

// Version 2: a pupil's reading in kana and their 出席番号, from the school's
// list; the number orders the roster.
const char* const SchemaV2[] = {
    "ALTER TABLE pupils ADD COLUMN IF NOT EXISTS reading text NOT NULL DEFAULT ''",
    "ALTER TABLE pupils ADD COLUMN IF NOT EXISTS number integer CHECK (number > 0)",
};

// Returns false so that a bool function can end with "return fail(...)"; those that return an
// optional call it and then return nullopt themselves.
bool fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// Reads the columns by position, in the order of AnswerColumns from first on: a change to one
// needs the same change to the other.
ClassAnswer answerFrom(const QSqlQuery& q, int first) {
    ClassAnswer a;
    a.id = q.value(first).toString();
    a.pupil = q.value(first + 1).toLongLong();
    drill::RecordedAnswer& r = a.answer;
    r.round = q.value(first + 2).toString();
    r.roundStarted = q.value(first + 3).toLongLong();
    r.at = q.value(first + 4).toLongLong();
    r.fact = {q.value(first + 5).toInt(), q.value(first + 6).toInt()};
    // A mode this program does not know is read as Agari, so the answer still counts instead of
    // being dropped.
    r.mode = drill::modeFromKey(q.value(first + 7).toString()).value_or(drill::Mode::Agari);
    r.right = q.value(first + 8).toBool();
    r.seconds = q.value(first + 9).toDouble();
    return a;
}

// The uuid is cast to text so that the id arrives as a plain string, as ClassAnswer holds it.
const QString AnswerColumns =
    QStringLiteral("id::text, pupil, round, round_started, at, i, j, mode, right_answer, seconds");

} // namespace

// Opens the connection called name, or makes it first. After a failure the name stays registered,
// and the next call takes it up again with fresh settings.
bool openClassDatabase(const ClassConfig& config, const QString& name, int timeoutSeconds,
                       QString* error) {
    // Adding a name that exists already would replace the connection under any handle still in
    // use, so it is looked up first. The false keeps Qt from opening it before the settings are in
    // place.
    QSqlDatabase db = QSqlDatabase::contains(name)
                          ? QSqlDatabase::database(name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!db.isValid())
        return fail(error, QStringLiteral("Qt's PostgreSQL driver is not installed "
                                          "(libqt6sql6-psql)"));
    // Qt quotes these itself; the options are quoted as libpq reads them.
    db.setHostName(config.host);
    db.setDatabaseName(config.dbname);
    db.setUserName(config.user);
    // Port 0 is not passed on, so the service file or libpq's default decides.
    if (config.port > 0)
        db.setPort(config.port);
    db.setConnectOptions(config.connectOptions(timeoutSeconds));
    // A connection that is already open is kept as it is; the settings above take hold only when
    // it is next opened.
    if (db.isOpen())
        return true;
    if (!db.open())
        return fail(error, db.lastError().text());
    return true;
}

void closeClassDatabase(const QString& name) {
    if (!QSqlDatabase::contains(name))
        return;
    {
        // This handle must be gone before removeDatabase, which complains of a connection still in
        // use; hence the block.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Compares the version stored in the database with ClassSchemaVersion. version is written only
// once a number has been read, so for Missing it keeps what the caller put there.
SchemaState schemaState(QSqlDatabase& db, int* version) {
    QSqlQuery q(db);
    // to_regclass gives NULL for a table that does not exist, where selecting from it would be an
    // error. That keeps Missing apart from Unreadable.
    if (!q.exec(QStringLiteral("SELECT to_regclass('kazukko_schema') IS NOT NULL")) || !q.next())
        return SchemaState::Unreadable;
    if (!q.value(0).toBool())
        return SchemaState::Missing;
    if (!q.exec(QStringLiteral("SELECT max(version) FROM kazukko_schema")) || !q.next())
        return SchemaState::Unreadable;
    // max() over an empty table still gives one row, holding NULL, which reads as 0 and so counts
    // as Older.
    const int v = q.value(0).toInt();
    if (version)
        *version = v;
    if (v > ClassSchemaVersion)
        return SchemaState::Newer;
    if (v < ClassSchemaVersion)
        return SchemaState::Older;
    return SchemaState::Ready;
}

// Runs every statement whether the tables are missing, older or already up to date, so each one
// must bear being repeated: IF NOT EXISTS, OR REPLACE, or a grant that changes nothing the second
// time. PostgreSQL takes table and role changes into the transaction too, so a failure halfway
// leaves nothing behind. The login must be allowed to create tables and, the first time, roles.
bool setUpClass(QSqlDatabase& db, QString* error) {
    int version = 0;
    const SchemaState state = schemaState(db, &version);
    // Newer tables are refused, or the lower version number written below would hide that they are
    // newer.
    if (state == SchemaState::Newer)
        return fail(error, QStringLiteral("the class's tables are of version %1, newer than "
                                          "this program's %2")
                               .arg(version)
                               .arg(ClassSchemaVersion));
    if (state == SchemaState::Unreadable)
        return fail(error, db.lastError().text());
    if (!db.transaction())
        return fail(error, db.lastError().text());
    QSqlQuery q(db);
    QList<const char*> statements(std::begin(SchemaV1), std::end(SchemaV1));
    statements.append(QList<const char*>(std::begin(SchemaV2), std::end(SchemaV2)));
    for (const char* statement : statements) {
        if (!q.exec(QString::fromUtf8(statement))) {
            const QString why = q.lastError().text();
            db.rollback();
            return fail(error, why);
        }
    }
    // Later versions are brought up to date here, one step at a time.
    q.prepare(QStringLiteral("DELETE FROM kazukko_schema"));
    bool ok = q.exec();
    // With the old rows deleted, this leaves a single row, the one that schemaState reads.
    q.prepare(QStringLiteral("INSERT INTO kazukko_schema (version) VALUES (?)"));
    q.addBindValue(ClassSchemaVersion);
    ok = ok && q.exec();
    if (!ok || !db.commit()) {
        const QString why = q.lastError().text();
        db.rollback();
        return fail(error, why);
    }
    return true;
}

// Pupils with a number come first, in its order, since "number IS NULL" is false for them and
// false sorts before true; the others follow by place, then id. Numbers 2, none, 1 come out as 1,
// 2, none. A missing number is returned as 0, which numberOrNull turns back into NULL on writing.
QList<progress::Child> roster(QSqlDatabase& db, bool* ok) {
    QList<progress::Child> out;
    QSqlQuery q(db);
    *ok = q.prepare(QStringLiteral("SELECT id, name, reading, coalesce(number, 0) FROM pupils "
                                   "ORDER BY number IS NULL, number, place, id")) &&
          q.exec();
    while (*ok && q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toInt()});
    return out;
}

QList<int> plan(QSqlDatabase& db, bool* ok) {
    QList<int> out;
    QSqlQuery q(db);
    *ok = q.prepare(QStringLiteral("SELECT dan FROM plan ORDER BY dan")) && q.exec();
    while (*ok && q.next())
        out.append(q.value(0).toInt());
    return out;
}

// One pupil's answers, oldest first. The id settles the order of answers given at the same moment,
// so that two reads agree. A pupil without answers gives an empty list with ok true.
QList<ClassAnswer> answersOf(QSqlDatabase& db, qint64 pupil, bool* ok) {
    QList<ClassAnswer> out;
    QSqlQuery q(db);
    // Forward only, so that the rows already passed need not be kept in the query as well as in
    // the list.
    q.setForwardOnly(true);
    *ok = q.prepare(QStringLiteral("SELECT %1 FROM answers WHERE pupil = ? ORDER BY at, id")
                        .arg(AnswerColumns));
    q.addBindValue(pupil);
    *ok = *ok && q.exec();
    while (*ok && q.next())
        out.append(answerFrom(q, 0));
    return out;
}

// Sorted by pupil first, so that each pupil's answers stand together and can be taken in one pass.
QList<ClassAnswer> allAnswers(QSqlDatabase& db, bool* ok) {
    QList<ClassAnswer> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    *ok = q.prepare(
              QStringLiteral("SELECT %1 FROM answers ORDER BY pupil, at, id").arg(AnswerColumns)) &&
          q.exec();
    while (*ok && q.next())
        out.append(answerFrom(q, 0));
    return out;
}

// Stores a batch whole or not at all: ClassLink clears the batch from the outbox on true and keeps
// all of it on false. Sending the same batch twice does no harm, because an id the server already
// has is skipped. An empty list succeeds without asking the server.
bool sendAnswers(QSqlDatabase& db, const QList<ClassAnswer>& answers, const QString& seat,
                 QString* error) {
    if (answers.isEmpty())
        return true;
    if (!db.transaction())
        return fail(error, db.lastError().text());
    QSqlQuery q(db);
    // The values stand in a SELECT, where PostgreSQL does not take their types from the table's
    // columns; the casts name them.
    if (!q.prepare(QStringLiteral(
            // A pupil the teacher has taken off the roster keeps no answers:
            // theirs are passed over, so the seat's outbox still empties.
            "INSERT INTO answers (id, pupil, round, round_started, at, i, j, mode, right_answer, "
            "seconds, seat) SELECT CAST(? AS uuid), CAST(? AS bigint), CAST(? AS text), "
            "CAST(? AS bigint), CAST(? AS bigint), CAST(? AS integer), CAST(? AS integer), "
            "CAST(? AS text), CAST(? AS boolean), CAST(? AS double precision), CAST(? AS text) "
            "WHERE EXISTS (SELECT 1 FROM pupils WHERE id = CAST(? AS bigint)) "
            "ON CONFLICT (id) DO NOTHING"))) {
        const QString why = q.lastError().text();
        db.rollback();
        return fail(error, why);
    }
    for (const ClassAnswer& a : answers) {
        const drill::RecordedAnswer& r = a.answer;
        // Twelve values for twelve question marks, in their order. The pupil comes twice: once to
        // be stored and once for the EXISTS test. The received time is not sent, since the server
        // fills it in.
        for (const QVariant& v :
             {QVariant(a.id), QVariant(a.pupil), QVariant(r.round), QVariant(r.roundStarted),
              QVariant(r.at), QVariant(r.fact.i), QVariant(r.fact.j),
              QVariant(drill::modeKey(r.mode)), QVariant(r.right), QVariant(r.seconds),
              QVariant(seat), QVariant(a.pupil)})
            q.addBindValue(v);
        // One failing answer undoes those of the batch that went before it.
        if (!q.exec()) {
            const QString why = q.lastError().text();
            db.rollback();
            return fail(error, why);
        }
    }
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        return fail(error, why);
    }
    return true;
}

namespace {

// A school's list as Excel saves it: UTF-8 with or without its mark,
// UTF-16 with its mark, or Windows' Shift_JIS.
QString rosterText(const QByteArray& file) {
    // Recognises a file by the mark at its start; without one this gives nothing and the guessing
    // below begins.
    if (const std::optional<QStringConverter::Encoding> marked =
            QStringConverter::encodingForData(file)) {
        QStringDecoder decode(*marked);
        QString text = decode(file);
        // A mark left in the text would stick to the first header, and columnOf would no longer
        // know the word.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // UTF-8 is tried first because it can be checked: Japanese text in Shift_JIS hardly ever forms
    // valid UTF-8, while decoding UTF-8 as Shift_JIS could give nonsense without an error.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(file);
    if (!utf8.hasError())
        return text;
    // Not every build of Qt knows this encoding. Without it the UTF-8 reading is returned, with
    // replacement characters where it failed.
    QStringDecoder windows("windows-31j");
    return windows.isValid() ? windows(file) : text;
}

enum class Column { Other, Name, Number, Reading };

// The whole header must match, after trimming and folding case: "No." and " NAME " are known, but
// a longer heading that merely contains one of the words is Other.
Column columnOf(const QString& header) {
    const QString h = header.trimmed().toCaseFolded();
    static const QStringList names{QStringLiteral("氏名"),   QStringLiteral("名前"),
                                   QStringLiteral("なまえ"), QStringLiteral("name"),
                                   QStringLiteral("児童名"), QStringLiteral("生徒名")};
    static const QStringList numbers{QStringLiteral("出席番号"), QStringLiteral("番号"),
                                     QStringLiteral("no"), QStringLiteral("no.")};
    static const QStringList readings{QStringLiteral("ふりがな"), QStringLiteral("フリガナ"),
                                      QStringLiteral("よみ"),     QStringLiteral("よみがな"),
                                      QStringLiteral("ヨミ"),     QStringLiteral("読み"),
                                      QStringLiteral("読み仮名"), QStringLiteral("reading")};
    if (names.contains(h))
        return Column::Name;
    if (numbers.contains(h))
        return Column::Number;
    if (readings.contains(h))
        return Column::Reading;
    return Column::Other;
}

// Decided line by line: a tab separates only when the line has no comma, and a line with both is
// read as CSV.
QStringList fieldsOf(const QString& line) {
    // Excel's "Unicode text" is tab-separated.
    if (line.contains(u'\t') && !line.contains(u','))
        return line.split(u'\t');
    return progress::parseCsvLine(line);
}

} // namespace

// Splits a school's list into lines of name, reading and number, all still as typed; addPupils
// tidies and checks them. The first line that is not blank is a header if it holds at least one
// known heading. Otherwise it is a pupil like the rest, and only the first column is used, as the
// name. With the header 番号,氏名,ふりがな the number is column 0, the name 1 and the reading 2.
QList<RosterLine> rosterLines(const QByteArray& file) {
    const QString text = rosterText(file);
    QList<RosterLine> out;
    const QStringList lines = text.split(u'\n');
    bool headerSeen = false;
    int nameAt = 0, numberAt = -1, readingAt = -1;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QString line = lines[k];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = fieldsOf(line);
        if (!headerSeen) {
            headerSeen = true;
            QList<Column> columns;
            for (const QString& f : fields)
                columns << columnOf(f);
            if (columns.contains(Column::Name) || columns.contains(Column::Number) ||
                columns.contains(Column::Reading)) {
                // indexOf gives -1 for a heading that is not there, and the tests below then leave
                // that field empty.
                numberAt = int(columns.indexOf(Column::Number));
                readingAt = int(columns.indexOf(Column::Reading));
                nameAt = int(columns.indexOf(Column::Name));
                // In a header 番号,組,ふりがな columns 0 and 2 are taken, so the names are looked for in
                // column 1. If no column is left over, nameAt stays -1 and value() gives an empty
                // name.
                if (nameAt < 0) // no name header: the first column that is neither
                    for (int c = 0; c < columns.size() && nameAt < 0; ++c)
                        if (c != numberAt && c != readingAt)
                            nameAt = c;
                continue; // a header
            }
        }
        RosterLine r;
        // Blank lines were counted too, so this is the line's number as an editor shows it, from
        // 1.
        r.line = int(k) + 1;
        // value() gives an empty string when a row is shorter than the header.
        r.name = fields.value(nameAt);
        if (readingAt >= 0)
            r.reading = fields.value(readingAt).trimmed();
        if (numberAt >= 0)
            r.number = fields.value(numberAt).trimmed();
        out.append(r);
    }
    return out;
}

// Writes headings that columnOf knows, so that the file can be read back by rosterLines. A pupil
// without a number gets an empty cell, not 0, which numberOf would refuse.
QByteArray rosterCsv(const QList<progress::Child>& pupils) {
    QString out = progress::csvLine(
        {QStringLiteral("出席番号"), QStringLiteral("氏名"), QStringLiteral("ふりがな")});
    for (const progress::Child& p : pupils)
        out += progress::csvLine(
            {p.number > 0 ? QString::number(p.number) : QString(), p.name, p.reading});
    // Excel takes a CSV file for UTF-8 when it begins with this mark.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

namespace {

// No number is SQL's NULL: the roster orders those last.
QVariant numberOrNull(int number) {
    // A null that still has the type int. A plain 0 would break the table's CHECK (number > 0).
    return number > 0 ? QVariant(number) : QVariant(QMetaType::fromType<int>());
}

// 出席番号 as typed, full-width digits too; nothing for an empty cell, and
// -1 for one that is no number.
int numberOf(const QString& text) {
    if (text.isEmpty())
        return 0;
    // The limit is tested before the next digit is added, so n cannot overflow: 12345 passes,
    // while at the sixth digit of 123456 n is already above 9999 and the answer is -1. "007" gives
    // 7, and "0" alone is refused by the last line.
    int n = 0;
    for (QChar c : text) {
        if (!c.isDigit() || n > 9999)
            return -1;
        n = n * 10 + c.digitValue();
    }
    return n > 0 ? n : -1;
}

} // namespace

// Adds the new pupils of a list and fills in gaps for those already on the roster. A line that
// does not pass the checks goes into refused with its reason and the others carry on, but a
// database error undoes the whole list and returns nothing.
std::optional<RosterResult> addPupils(QSqlDatabase& db, const QList<RosterLine>& lines,
                                      QString* error) {
    bool ok = false;
    QHash<QString, progress::Child> known; // by the name folded as checkName compares it
    QStringList names;
    for (const progress::Child& c : roster(db, &ok)) {
        names << c.name;
        known.insert(c.name.toCaseFolded(), c);
    }
    // An empty roster and a failed read look alike in the loop above; only ok tells them apart.
    if (!ok) {
        fail(error, db.lastError().text());
        return std::nullopt;
    }
    if (!db.transaction()) {
        fail(error, db.lastError().text());
        return std::nullopt;
    }
    QSqlQuery q(db);
    // Prepared once and run for each new pupil. Without a GROUP BY the max() yields one row even
    // from an empty table, so the first pupil gets place 1 and each later one the next.
    q.prepare(QStringLiteral("INSERT INTO pupils (name, reading, number, place) "
                             "SELECT ?, ?, ?, coalesce(max(place), 0) + 1 FROM pupils"));
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE pupils SET reading = ?, number = ? WHERE id = ?"));
    RosterResult result;
    for (const RosterLine& line : lines) {
        const QString name = progress::tidyName(line.name);
        // Never null: the driver would send a null string as SQL's NULL.
        const QString reading = progress::tidyName(line.reading) + QStringLiteral("");
        const int number = numberOf(progress::tidyName(line.number));
        // A name already on the roster is no mistake here: it leads to the update below. Only a
        // new name goes through checkName.
        const progress::NameProblem problem = names.contains(name, Qt::CaseInsensitive)
                                                  ? progress::NameProblem::None
                                                  : progress::checkName(name, names);
        if (problem != progress::NameProblem::None) {
            result.refused.append({line, problem});
            continue;
        }
        // The reading and the number are checked for known pupils as well, so a bad cell refuses
        // the line before anything is written.
        if (const progress::NameProblem bad = progress::checkReading(reading);
            bad != progress::NameProblem::None) {
            result.refused.append({line, bad});
            continue;
        }
        if (number < 0) {
            result.refused.append({line, progress::NameProblem::NumberNotDigits});
            continue;
        }
        if (const auto there = known.constFind(name.toCaseFolded()); there != known.cend()) {
            ++result.alreadyThere;
            // The school's list fills in what the roster lacks; it never blanks it.
            const progress::Child& pupil = there.value();
            const QString newReading =
                (reading.isEmpty() ? pupil.reading : reading) + QStringLiteral("");
            // Say the roster has number 5 and no reading, and the line brings a reading but no
            // number: the pupil gets the reading and keeps the 5. A number in the list replaces
            // the old one.
            const int newNumber = number > 0 ? number : pupil.number;
            // Counted in alreadyThere but not in updated, and the server is spared a write that
            // changes nothing.
            if (newReading == pupil.reading && newNumber == pupil.number)
                continue;
            update.addBindValue(newReading);
            update.addBindValue(numberOrNull(newNumber));
            update.addBindValue(pupil.id);
            if (!update.exec()) {
                fail(error, update.lastError().text());
                db.rollback();
                return std::nullopt;
            }
            ++result.updated;
            continue;
        }
        // Bound in the order of the question marks: name, reading, number. The place is worked out
        // by the statement itself.
        q.addBindValue(name);
        q.addBindValue(reading);
        q.addBindValue(numberOrNull(number));
        if (!q.exec()) {
            fail(error, q.lastError().text());
            db.rollback();
            return std::nullopt;
        }
        names << name;
        known.insert(name.toCaseFolded(), {0, name, reading, number});
        ++result.added;
    }
    if (!db.commit()) {
        fail(error, db.lastError().text());
        db.rollback();
        return std::nullopt;
    }
    return result;
}

// Replaces the whole plan in one transaction, so that a seat reading it meanwhile sees the old
// plan or the new one, never an empty one between. An empty list clears the plan. A dan given
// twice or outside 1 to 9 is refused by the table's key and check, and the old plan stays.
bool setPlan(QSqlDatabase& db, const QList<int>& dans, QString* error) {
    if (!db.transaction())
        return fail(error, db.lastError().text());
    QSqlQuery q(db);
    bool ok = q.prepare(QStringLiteral("DELETE FROM plan")) && q.exec();
    ok = ok && q.prepare(QStringLiteral("INSERT INTO plan (dan) VALUES (?)"));
    for (int dan : dans) {
        q.addBindValue(dan);
        // After a failure ok stays false and the remaining values are not sent.
        ok = ok && q.exec();
    }
    if (!ok || !db.commit()) {
        // When the statements went well and the commit failed, the query has no error to show and
        // the connection's is taken.
        const QString why = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
        db.rollback();
        return fail(error, why);
    }
    return true;
}

// Asks for the right itself, not for a role's name, so a login that has it by another way, such as
// the tables' owner, counts too. Nothing is returned when the question fails, as it does without a
// pupils table.
std::optional<bool> keepsRoster(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT has_table_privilege('pupils', 'INSERT')")) || !q.next())
        return std::nullopt;
    return q.value(0).toBool();
}

// A pupil without answers has no entry here, so look counts up with value(), which gives 0.
QHash<qint64, int> answerCounts(QSqlDatabase& db, bool* ok) {
    QHash<qint64, int> out;
    QSqlQuery q(db);
    *ok = q.exec(QStringLiteral("SELECT pupil, count(*) FROM answers GROUP BY pupil"));
    while (*ok && q.next())
        out.insert(q.value(0).toLongLong(), q.value(1).toInt());
    return out;
}

// Has three outcomes: nothing, with error set, when the database failed or the pupil is gone; a
// problem when the name is refused; None when the pupil has been renamed.
std::optional<progress::NameProblem> renamePupil(QSqlDatabase& db, qint64 id, const QString& name,
                                                 QString* error) {
    bool ok = false;
    QStringList others;
    bool found = false;
    // The pupil's own name is kept out of others, so that a change of capitals alone does not
    // clash with itself.
    for (const progress::Child& c : roster(db, &ok)) {
        if (c.id == id)
            found = true;
        else
            others << c.name;
    }
    if (!ok) {
        fail(error, db.lastError().text());
        return std::nullopt;
    }
    if (!found) {
        fail(error, QStringLiteral("no pupil %1 on the roster").arg(id));
        return std::nullopt;
    }
    const QString tidy = progress::tidyName(name);
    const progress::NameProblem problem = progress::checkName(tidy, others);
    if (problem != progress::NameProblem::None)
        return problem;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE pupils SET name = ? WHERE id = ?"));
    q.addBindValue(tidy);
    q.addBindValue(id);
    // The roster may have changed since it was read above. The table's UNIQUE still refuses a name
    // that has just been taken, which ends here as an error.
    if (!q.exec()) {
        fail(error, q.lastError().text());
        return std::nullopt;
    }
    return progress::NameProblem::None;
}

// Locks the pupil, reads the answers, hands them to keepCopy and only then erases, all in one
// transaction. Should keepCopy fail, nothing is erased. Should the erasing or the commit fail
// after it, the pupil is still on the server although keepCopy has already run.
bool removePupil(QSqlDatabase& db, qint64 id, const KeepCopy& keepCopy, QString* error) {
    if (!db.transaction())
        return fail(error, db.lastError().text());
    const auto rollback = [&db, error](const QString& why) {
        db.rollback();
        return fail(error, why);
    };
    QSqlQuery q(db);
    // The row held until the end: a seat's answer for this pupil waits, then is passed over.
    q.prepare(QStringLiteral("SELECT name FROM pupils WHERE id = ? FOR UPDATE"));
    q.addBindValue(id);
    if (!q.exec())
        return rollback(q.lastError().text());
    if (!q.next())
        return rollback(QStringLiteral("no pupil %1 on the roster").arg(id));
    // Only the id and the name are read, so the pupil passed to keepCopy has an empty reading.
    const progress::Child pupil{id, q.value(0).toString(), {}};
    bool ok = false;
    const QList<ClassAnswer> answers = answersOf(db, id, &ok);
    if (!ok)
        return rollback(db.lastError().text());
    QString why;
    if (!keepCopy(pupil, answers, &why))
        return rollback(why);
    // The teacher's role may not delete from answers directly; this function, run with the owner's
    // rights, does it. It erases the answers before the pupil, whom they refer to, and raises an
    // error for an unknown id.
    q.prepare(QStringLiteral("SELECT kazukko_remove_pupil(?)"));
    q.addBindValue(id);
    if (!q.exec())
        return rollback(q.lastError().text());
    if (!db.commit())
        return rollback(db.lastError().text());
    return true;
}

// Reads a plan as typed and returns it sorted, each dan once. One bad part refuses the whole text,
// so "6,10" gives nothing. An empty text is a valid, empty plan, which is not the same as nothing.
std::optional<QList<int>> parsePlan(const QString& text) {
    QList<int> out;
    // As a Japanese keyboard types it: ６，７ or ６、７.
    QString plain = text.normalized(QString::NormalizationForm_KC);
    // The normalising above turns full-width digits and commas into plain ones but leaves 、 alone.
    // So ７、６，６ becomes 7,6,6 and ends as 6 and 7.
    plain.replace(u'、', u',');
    for (const QString& part : plain.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int dan = part.trimmed().toInt(&ok);
        if (!ok || dan < 1 || dan > 9)
            return std::nullopt;
        if (!out.contains(dan))
            out.append(dan);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace classroom
