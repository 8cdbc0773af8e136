/*
 * Writes a Handover as compact JSON and reads it back. There are two shapes: an object with the
 * single key "zoom" for a start without restored state, and the full object with every field. The
 * reader tells them apart by the number of keys, then checks each value through intIn and textIn
 * before it fills the result, so a field added to one side must be added to the other.
 */
#include "Handover.h"

#include "Zoom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace zoom {

namespace {

constexpr qsizetype MaxText = 256; // a cell or a line; far more than the window shows

// Gives nothing for an absent key, a value that is not a number, a fraction or a number outside
// low to high, both ends included. With 1 to 9, 9 passes, while 9.5 and 10 do not.
std::optional<int> intIn(const QJsonObject& o, const char* key, int low, int high) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != double(int(d)) || d < low || d > high)
        return std::nullopt;
    return int(d);
}

// The length is counted in UTF-16 units: 256 pass, 257 do not. An empty string is valid, as blank
// cells need.
std::optional<QString> textIn(const QJsonValue& v) {
    if (!v.isString() || v.toString().size() > MaxText)
        return std::nullopt;
    return v.toString();
}

} // namespace

QByteArray toJson(const Handover& s) {
    if (!s.restore)
        return QJsonDocument(QJsonObject{{QStringLiteral("zoom"), s.zoom}})
            .toJson(QJsonDocument::Compact);
    QJsonArray cells;
    for (const auto& column : s.cells) {
        QJsonArray c;
        for (const QString& text : column)
            c.append(text);
        cells.append(c);
    }
    const QJsonObject o{
        {QStringLiteral("zoom"), s.zoom},
        {QStringLiteral("page"), s.page},
        {QStringLiteral("effect"), s.effect},
        {QStringLiteral("cells"), cells},
        {QStringLiteral("checkEnabled"), s.checkEnabled},
        {QStringLiteral("result"), s.result},
        {QStringLiteral("practiceLine"), s.practiceLine},
        {QStringLiteral("gridCol"), s.gridCol},
        {QStringLiteral("gridRow"), s.gridRow},
        {QStringLiteral("focus"), s.focus},
        {QStringLiteral("kenteiMode"), s.kenteiMode},
        {QStringLiteral("kenteiRoundDan"), s.kenteiRoundDan},
        {QStringLiteral("kenteiRoundMode"), s.kenteiRoundMode},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Handover> fromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();

    Handover s;
    // An absent or unfit zoom becomes 0, which is no step, so both shapes are refused. 130 lies in
    // the range but is not a step either.
    const int zoomPercent = intIn(o, "zoom", Steps.front(), Steps.back()).value_or(0);
    const bool zoomIsStep = std::find(Steps.begin(), Steps.end(), zoomPercent) != Steps.end();
    // Exactly one key, and that a valid zoom, means zoom only; the other fields keep their
    // defaults.
    if (zoomIsStep && o.size() == 1) {
        s.zoom = zoomPercent;
        s.restore = false;
        return s;
    }
    const auto page = intIn(o, "page", 0, 3);
    const auto gridCol = intIn(o, "gridCol", 1, 9);
    const auto gridRow = intIn(o, "gridRow", 1, 9);
    const auto mode = intIn(o, "kenteiMode", 0, 2);
    const auto roundDan = intIn(o, "kenteiRoundDan", -1, 9);
    const auto roundMode = intIn(o, "kenteiRoundMode", 0, 3);
    const auto result = textIn(o.value(QLatin1String("result")));
    const auto practice = textIn(o.value(QLatin1String("practiceLine")));
    const auto focus = textIn(o.value(QLatin1String("focus")));
    const QJsonValue effect = o.value(QLatin1String("effect"));
    const QJsonValue check = o.value(QLatin1String("checkEnabled"));
    if (!zoomIsStep || !page || !gridCol || !gridRow || !mode || !roundDan || !roundMode ||
        !result || !practice || !focus || !effect.isBool() || !check.isBool())
        return std::nullopt;
    s.zoom = zoomPercent;
    s.page = *page;
    s.gridCol = *gridCol;
    s.gridRow = *gridRow;
    s.kenteiMode = *mode;
    s.kenteiRoundDan = *roundDan;
    s.kenteiRoundMode = *roundMode;
    s.result = *result;
    s.practiceLine = *practice;
    s.focus = *focus;
    s.effect = effect.toBool();
    s.checkEnabled = check.toBool();

    // A value that is absent or no array reads as an empty array, so the size check refuses it
    // too.
    const QJsonArray cells = o.value(QLatin1String("cells")).toArray();
    if (cells.size() != 9)
        return std::nullopt;
    // The outer index is the column, as toJson writes it; swapping the loops would transpose the
    // sheet.
    for (qsizetype c = 0; c < 9; ++c) {
        const QJsonArray column = cells.at(c).toArray();
        if (column.size() != 9)
            return std::nullopt;
        for (qsizetype r = 0; r < 9; ++r) {
            const auto text = textIn(column.at(r));
            if (!text)
                return std::nullopt;
            s.cells[std::size_t(c)][std::size_t(r)] = *text;
        }
    }
    return s;
}

} // namespace zoom
