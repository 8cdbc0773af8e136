#pragma once
// The answers for a spreadsheet: one row per answer, UTF-8 with a
// byte-order mark so that spreadsheets set to Japanese read it right. The
// date and time are local, in the form spreadsheets read as a date-time,
// with the offset from UTC in a column of its own; rounds are numbered per
// child in the order played.

#include "drill/Drill.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;

namespace progress {

struct ChildRows {
    QString name;
    QList<drill::RecordedAnswer> rows;
};

// One answer as a line of the file has it.
struct CsvAnswer {
    QString child;
    QDateTime at; // to the second, with its offset from UTC
    int round = 0;
    drill::Mode mode = drill::Mode::Agari;
    drill::Fact fact;
    bool right = false;
    double seconds = 0; // to the hundredth
    friend bool operator==(const CsvAnswer&, const CsvAnswer&) = default;
};

QStringList csvHeader();
QStringList csvFields(const CsvAnswer& answer);
// A line's fields read back; nothing when they are not a line of ours.
std::optional<CsvAnswer> csvAnswer(const QStringList& fields);
// Each of the child's answers as a line has it, rounds numbered from 1.
QList<CsvAnswer> csvAnswers(const ChildRows& child);
// Writes the header and every child's rows; false when the device refused.
bool writeCsv(QIODevice& out, const QList<ChildRows>& children);
// The answers of a child about to be removed, kept in `folder` as
// "progress-removed-<name>-<date>.csv" (numbered when that is taken).
bool writeRemovedCopy(const QString& folder, const ChildRows& child, QDate today, QString* path,
                      QString* error);
// One line of fields, each quoted where it needs to be, ending in CRLF.
QString csvLine(const QStringList& fields);
// Splits one line as writeCsv wrote it (quoted fields included).
QStringList parseCsvLine(const QString& line);

} // namespace progress
