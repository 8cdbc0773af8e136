#pragma once
// The answers for a spreadsheet: one row per answer, UTF-8 with a
// byte-order mark so that spreadsheets set to Japanese read it right.

#include "drill/Drill.h"

#include <QList>
#include <QString>

class QIODevice;

namespace report {

struct ChildRows {
    QString name;
    QList<drill::RecordedAnswer> rows;
};

QStringList csvHeader();
// One line's fields for one answer; the time is ISO 8601 in local time
// with its offset.
QStringList csvFields(const QString& child, const drill::RecordedAnswer& row);
// Writes the header and every child's rows; false when the device refused.
bool writeCsv(QIODevice& out, const QList<ChildRows>& children);
// Splits one line as writeCsv wrote it (quoted fields included).
QStringList parseCsvLine(const QString& line);

} // namespace report
