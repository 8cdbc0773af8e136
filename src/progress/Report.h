#pragma once
// What the grown-ups' view shows, worked out from one child's rows: answers
// per day, each 段's share of right answers and median time, best times over
// the days, and the にがて facts with their last answers. Days are local.

#include "drill/Drill.h"

#include <QDate>
#include <QList>

#include <array>

namespace progress {

using drill::Fact;
using drill::Mode;
using drill::RecordedAnswer;

enum class Period { Week, Month, All };
QString periodName(Period period); // "過去7日間", "過去30日間", "すべて"

QDate dayOf(qint64 ms);
// The rows answered on the period's days up to `today`.
QList<RecordedAnswer> within(const QList<RecordedAnswer>& rows, Period period, QDate today);
// The period's first day; for everything, the first answer's day (today
// when there is none). It always ends today.
QDate periodStart(const QList<RecordedAnswer>& rows, Period period, QDate today);

// An axis from 0 to `top` with a line at every `step`: steps of 1, 2 or 5
// times a power of ten, never below `least`, at most `lines` of them, so
// that every line's label is its exact value.
struct Scale {
    double top = 0;
    double step = 1;
    friend bool operator==(const Scale&, const Scale&) = default;
};
Scale niceScale(double largest, int lines = 6, double least = 1);

// The days a day axis from `first` to `last` labels: `last` and every
// `step` whole days before it, at most `labels` of them, oldest first.
QList<QDate> dayTicks(QDate first, QDate last, int labels = 8);

struct DayCount {
    QDate day;
    int right = 0;
    int wrong = 0;
    friend bool operator==(const DayCount&, const DayCount&) = default;
};
// Every day of the period, days without answers too; for everything, from
// the first answer's day (nothing without answers).
QList<DayCount> perDay(const QList<RecordedAnswer>& rows, Period period, QDate today);

struct DanSummary {
    int answers = 0;
    int right = 0;
    double medianSeconds = -1; // -1: no answers
    double shareRight() const { return answers ? double(right) / answers : 0; }
};
// Indexed by 段 [1..9]; [0] stays empty.
std::array<DanSummary, 10> perDan(const QList<RecordedAnswer>& rows);

struct BestPoint {
    QDate day;
    double seconds = 0;
    friend bool operator==(const BestPoint&, const BestPoint&) = default;
};
// For each day with a passed round of this 段 and mode, the day's best.
QList<BestPoint> bestTimes(const QList<RecordedAnswer>& rows, int dan, Mode mode);

struct NigateFact {
    Fact fact;
    QList<RecordedAnswer> lastThree; // oldest first
    // Why it is にがて: a wrong answer among them, a right one over 5 s.
    bool wrong() const;
    bool slow() const;
};
// The にがて facts in table order, each with its last three answers.
QList<NigateFact> nigateFacts(const QList<RecordedAnswer>& rows);

} // namespace progress

namespace progress {

// The 九九カード: per 段 its three stamps and best times, a はなまる when
// all three are there, and めいじん when all nine 段 have one.
struct CardRow {
    std::array<bool, 3> stamps{}; // あがり, さがり, ばらばら
    std::array<qint64, 3> bestMs{-1, -1, -1};
    bool hanamaru() const { return stamps[0] && stamps[1] && stamps[2]; }
};
struct Card {
    QString name;
    QDate date;
    std::array<CardRow, 10> dans{}; // [1..9]
    bool meijin() const;
};
Card cardFor(const QString& name, const QList<RecordedAnswer>& rows, QDate date);
// A time as the child reads it: "12.3びょう", or "―" for none (a negative time).
QString secondsText(qint64 ms);
// As a grown-up reads it: "12.3秒", or "―".
QString adultSecondsText(qint64 ms);
// The file a child's card is saved to, whichever way: "九九カード　たろう.pdf".
QString cardFileName(const QString& child);

} // namespace progress
