/*
 * Turns recorded answers into CSV text and reads single lines back. On the way out csvAnswers
 * numbers a child's rounds, csvFields makes the text of each column and csvLine quotes and joins
 * them, while writeCsv drives the three and writes to a device. On the way back parseCsvLine
 * splits a line and csvAnswer checks and converts its fields. csvHeader, csvFields and csvAnswer
 * share one column order, so a change to one needs the same change in the others.
 */
#include "Csv.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>

namespace progress {

namespace {

QString quoted(const QString& field) {
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    return u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// csvFields writes and csvAnswer parses with this one format; it has no milliseconds, so they are
// lost in the file.
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString offsetText(int seconds) {
    // The sign is taken off first so that it does not turn up in both parts: -5400 gives 90
    // minutes and UTC-01:30.
    const int minutes = std::abs(seconds) / 60;
    // "UTC+09:00": a spreadsheet keeps it as it is, not as a time of day.
    return QStringLiteral("UTC%1%2:%3")
        .arg(QChar(seconds < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> offsetFrom(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^UTC([+-])(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int seconds = (m.captured(2).toInt() * 60 + m.captured(3).toInt()) * 60;
    return m.captured(1) == u"-" ? -seconds : seconds;
}

} // namespace

QStringList csvHeader() {
    return {QStringLiteral("なまえ"),   QStringLiteral("日時"),   QStringLiteral("UTCとの差"),
            QStringLiteral("ラウンド"), QStringLiteral("モード"), QStringLiteral("かけられる数"),
            QStringLiteral("かける数"), QStringLiteral("正誤"),   QStringLiteral("秒")};
}

QStringList csvFields(const CsvAnswer& a) {
    return {a.child,
            a.at.toString(DateTimeFormat),
            offsetText(a.at.offsetFromUtc()),
            QString::number(a.round),
            drill::modeName(a.mode),
            QString::number(a.fact.i),
            QString::number(a.fact.j),
            a.right ? QStringLiteral("せいかい") : QStringLiteral("まちがい"),
            QString::number(a.seconds, 'f', 2)};
}

std::optional<CsvAnswer> csvAnswer(const QStringList& f) {
    // The header line has the right number of fields too, but is refused below because its third
    // field is no offset.
    if (f.size() != csvHeader().size())
        return std::nullopt;
    CsvAnswer a;
    a.child = f[0];
    const std::optional<int> offset = offsetFrom(f[2]);
    const QDateTime local = QDateTime::fromString(f[1], DateTimeFormat);
    if (!offset || !local.isValid())
        return std::nullopt;
    // fromString reads the text in this machine's zone, so only its date and time are used and
    // joined to the offset from the file.
    a.at = QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, *offset);
    bool ok = false;
    a.round = f[3].toInt(&ok);
    if (!ok || a.round < 1)
        return std::nullopt;
    std::optional<drill::Mode> mode;
    for (drill::Mode m :
         {drill::Mode::Agari, drill::Mode::Sagari, drill::Mode::Barabara, drill::Mode::Review})
        if (drill::modeName(m) == f[4])
            mode = m;
    // toInt gives 0 for text that is no number, which the range test below refuses.
    const int i = f[5].toInt();
    const int j = f[6].toInt();
    if (!mode || i < 1 || i > 9 || j < 1 || j > 9)
        return std::nullopt;
    a.mode = *mode;
    a.fact = {i, j};
    if (f[7] != QStringLiteral("せいかい") && f[7] != QStringLiteral("まちがい"))
        return std::nullopt;
    a.right = f[7] == QStringLiteral("せいかい");
    a.seconds = f[8].toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return a;
}

QList<CsvAnswer> csvAnswers(const ChildRows& child) {
    // Rounds in the order they were started.
    QList<std::pair<qint64, QString>> starts;
    // One entry per answer, so a round can appear many times; after the sort its earliest start
    // comes first and decides its number. Starts (100, b), (50, a), (100, b) give a = 1 and b = 2.
    for (const drill::RecordedAnswer& r : child.rows)
        starts.append({r.roundStarted, r.round});
    std::sort(starts.begin(), starts.end());
    QHash<QString, int> numbers;
    for (const auto& start : starts)
        if (!numbers.contains(start.second))
            numbers.insert(start.second, int(numbers.size()) + 1);
    QList<CsvAnswer> out;
    for (const drill::RecordedAnswer& r : child.rows) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(r.at);
        CsvAnswer a;
        a.child = child.name;
        // The offset is the one in force at that moment, so answers from summer and winter time
        // can differ in it.
        a.at = local.toOffsetFromUtc(local.offsetFromUtc());
        a.round = numbers.value(r.round);
        a.mode = r.mode;
        a.fact = r.fact;
        a.right = r.right;
        a.seconds = r.seconds;
        out.append(a);
    }
    return out;
}

QString csvLine(const QStringList& fields) {
    QStringList q;
    for (const QString& f : fields)
        q << quoted(f);
    return q.join(u',') + QStringLiteral("\r\n");
}

bool writeCsv(QIODevice& out, const QList<ChildRows>& children) {
    const auto line = [&out](const QStringList& fields) {
        const QByteArray bytes = csvLine(fields).toUtf8();
        return out.write(bytes) == bytes.size();
    };
    if (out.write("\xEF\xBB\xBF", 3) != 3 || !line(csvHeader()))
        return false;
    for (const ChildRows& c : children)
        for (const CsvAnswer& a : csvAnswers(c))
            if (!line(csvFields(a)))
                return false;
    return true;
}

QStringList parseCsvLine(const QString& line) {
    QStringList out;
    QString field;
    bool inQuotes = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (inQuotes) {
            // Inside quotes a doubled quote is one quote character and a single one ends the
            // quoted part: "a""b",c gives a"b and c.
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
    // The last field has no comma after it, so it is added here; an empty line gives one empty
    // field. A line ending is not taken off and would stay in this field.
    out << field;
    return out;
}

namespace {

QString fileSafe(const QString& name) {
    QString out;
    for (const QChar c : name)
        out += c.isLetterOrNumber() ? c : u'_';
    return out.isEmpty() ? QStringLiteral("_") : out;
}

} // namespace

bool writeRemovedCopy(const QString& folder, const ChildRows& child, QDate today, QString* path,
                      QString* error) {
    const QDir dir(folder);
    const QString stem = QStringLiteral("progress-removed-%1-%2")
                             .arg(fileSafe(child.name), today.toString(Qt::ISODate));
    QString copy = dir.filePath(stem + QStringLiteral(".csv"));
    // Names that differ only in replaced characters share a stem, so the number also keeps their
    // copies apart: -2, then -3.
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = dir.filePath(stem + u'-' + QString::number(n) + QStringLiteral(".csv"));
    QSaveFile out(copy);
    // QSaveFile puts the file in place only at commit, so a failed write leaves no partial copy
    // under this name.
    if (!out.open(QIODevice::WriteOnly) || !writeCsv(out, {child}) || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    if (path)
        *path = copy;
    return true;
}

} // namespace progress
