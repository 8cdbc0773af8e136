/*
 * Turns recorded answers into CSV and splits such a line again. writeCsv sends the header and each
 * answer through one lambda that quotes, joins, encodes and writes, so a refused write ends the
 * export at once. csvHeader and csvFields must list their columns in the same order, as nothing
 * else ties a value to its title.
 */
#include "Csv.h"

#include <QDateTime>
#include <QIODevice>

namespace report {

namespace {

// Quotes only where a comma, quote or line break would otherwise split the field. Inner quotes are
// doubled: 3"x becomes "3""x".
QString quoted(const QString& field) {
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    return u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QStringList csvHeader() {
    return {QStringLiteral("なまえ"),       QStringLiteral("日時"),
            QStringLiteral("ラウンド"),     QStringLiteral("モード"),
            QStringLiteral("かけられる数"), QStringLiteral("かける数"),
            QStringLiteral("正誤"),         QStringLiteral("秒")};
}

QStringList csvFields(const QString& child, const drill::RecordedAnswer& row) {
    // An ISO string of plain local time carries no offset, hence the conversion below: nine in the
    // morning in Japan ends in T09:00:00+09:00.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(row.at);
    // With its offset, so that the time means one moment wherever it is read.
    const QString at = local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
    return {child,
            at,
            row.round,
            drill::modeName(row.mode),
            QString::number(row.fact.i),
            QString::number(row.fact.j),
            row.right ? QStringLiteral("せいかい") : QStringLiteral("まちがい"),
            QString::number(row.seconds, 'f', 2)};
}

bool writeCsv(QIODevice& out, const QList<ChildRows>& children) {
    const auto line = [&out](const QStringList& fields) {
        QStringList q;
        for (const QString& f : fields)
            q << quoted(f);
        const QByteArray bytes = (q.join(u',') + QStringLiteral("\r\n")).toUtf8();
        // A short write counts as failure, as does the -1 of a device error.
        return out.write(bytes) == bytes.size();
    };
    // The mark must be the first bytes out. Whatever was written before a failure stays in the
    // device.
    if (out.write("\xEF\xBB\xBF", 3) != 3 || !line(csvHeader()))
        return false;
    for (const ChildRows& c : children)
        for (const drill::RecordedAnswer& r : c.rows)
            if (!line(csvFields(c.name, r)))
                return false;
    return true;
}

// Walks the line once, with inQuotes deciding whether a comma ends the field. For example,
// a,"b,""c""" gives a and b,"c". An unquoted line ending would become part of the last field, so
// cut it off first.
QStringList parseCsvLine(const QString& line) {
    QStringList out;
    QString field;
    bool inQuotes = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (inQuotes) {
            // Tested before the single quote, or the first of a doubled pair would close the
            // field.
            if (c == u'"' && k + 1 < line.size() && line[k + 1] == u'"') {
                field += u'"';
                ++k;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == u',') {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it. An empty line therefore gives one empty field, not an
    // empty list.
    out << field;
    return out;
}

} // namespace report
