/*
 * Computes the figures for charts and the card from a plain list of answers, keeping nothing
 * between calls. firstDay and startOf set the bounds of a period and within filters by them;
 * perDay calls within itself, so it can be given unfiltered rows. bestTimes and cardFor build on
 * drill::passedRounds, and nigateFacts on drill::standings. In medians and best times alike, -1
 * stands for a missing time.
 */
#include "Report.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace progress {

QString periodName(Period period) {
    switch (period) {
    case Period::Week:
        return QStringLiteral("過去7日間");
    case Period::Month:
        return QStringLiteral("過去30日間");
    case Period::All:
        break;
    }
    return QStringLiteral("すべて");
}

QDate dayOf(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

namespace {

// The first day of the period, or an invalid date for everything.
QDate firstDay(Period period, QDate today) {
    switch (period) {
    case Period::Week:
        // Today counts as one of the seven days: with today the 10th, the period starts on the
        // 4th.
        return today.addDays(-6);
    case Period::Month:
        return today.addDays(-29);
    case Period::All:
        break;
    }
    return {};
}

// Takes its own copy because sorting reorders it. {1, 2, 4, 10} gives (2 + 4) / 2 = 3.
double median(QList<double> v) {
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

namespace {

qint64 startOf(QDate day) {
    // Asking for the start of the day, not adding 24 hours, keeps the bounds right where clocks
    // change and a day has 23 or 25 hours.
    return day.startOfDay().toMSecsSinceEpoch();
}

} // namespace

QList<RecordedAnswer> within(const QList<RecordedAnswer>& rows, Period period, QDate today) {
    // Bounds in milliseconds: a class's thousands of rows are not each
    // turned into a local date.
    const QDate from = firstDay(period, today);
    const qint64 low = from.isValid() ? startOf(from) : std::numeric_limits<qint64>::min();
    // The first moment of tomorrow, itself left out, so today counts to its last millisecond. This
    // bound holds for Period::All too.
    const qint64 high = startOf(today.addDays(1));
    QList<RecordedAnswer> out;
    for (const RecordedAnswer& r : rows)
        if (r.at >= low && r.at < high)
            out.append(r);
    return out;
}

QDate periodStart(const QList<RecordedAnswer>& rows, Period period, QDate today) {
    const QDate from = firstDay(period, today);
    if (from.isValid())
        return from;
    if (rows.isEmpty())
        return today;
    // The rows need not be sorted here, so the earliest is searched for.
    qint64 first = rows.front().at;
    for (const RecordedAnswer& r : rows)
        first = std::min(first, r.at);
    return std::min(today, dayOf(first));
}

Scale niceScale(double largest, int lines, double least) {
    // least must be above 0, as log10 needs a positive number. A largest of 42 with 6 lines gives
    // rough 7 and power 1; the loop passes 1, 2 and 5 and stops at 10, so step is 10 and top is
    // 50.
    const double rough = std::max(least, largest / std::max(1, lines));
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        // The small margin keeps a rounding error from pushing an exact fit to the next step.
        if (step >= rough * (1 - 1e-9))
            break;
    }
    step = std::max(step, least);
    const double top = std::max(step, std::ceil(largest / step - 1e-9) * step);
    return {top, step};
}

QList<QDate> dayTicks(QDate first, QDate last, int labels) {
    if (!first.isValid() || !last.isValid() || first > last)
        return {};
    const qint64 span = first.daysTo(last);
    // Division rounded up: a span of 29 days with 8 labels gives (29 + 6) / 7 = 5, so six days are
    // labelled, counted back from last.
    const qint64 step = std::max<qint64>(1, (span + labels - 2) / std::max(1, labels - 1));
    QList<QDate> out;
    for (QDate d = last; d >= first; d = d.addDays(-step))
        out.prepend(d);
    return out;
}

QList<DayCount> perDay(const QList<RecordedAnswer>& rows, Period period, QDate today) {
    const QList<RecordedAnswer> kept = within(rows, period, today);
    // Without this, periodStart would return today and the result would be one empty day.
    if (period == Period::All && kept.isEmpty())
        return {};
    const QDate from = periodStart(kept, period, today);
    QList<DayCount> out;
    std::vector<qint64> starts; // each day's first millisecond
    for (QDate d = from; d <= today; d = d.addDays(1)) {
        out.append(DayCount{d, 0, 0});
        starts.push_back(startOf(d));
    }
    for (const RecordedAnswer& r : kept) {
        // upper_bound finds the first day that starts after the answer, so the one before it is
        // the answer's day; starts and out share their indexes.
        const auto day = std::upper_bound(starts.begin(), starts.end(), r.at) - starts.begin() - 1;
        DayCount& c = out[std::max<qsizetype>(0, day)];
        (r.right ? c.right : c.wrong) += 1;
    }
    return out;
}

std::array<DanSummary, 10> perDan(const QList<RecordedAnswer>& rows) {
    std::array<DanSummary, 10> out{};
    std::array<QList<double>, 10> times;
    for (const RecordedAnswer& r : rows) {
        DanSummary& s = out[std::size_t(r.fact.i)];
        ++s.answers;
        s.right += r.right ? 1 : 0;
        // The times of wrong answers count towards the median too.
        times[std::size_t(r.fact.i)].append(r.seconds);
    }
    for (std::size_t dan = 1; dan < out.size(); ++dan)
        out[dan].medianSeconds = median(times[dan]);
    return out;
}

QList<BestPoint> bestTimes(const QList<RecordedAnswer>& rows, int dan, Mode mode) {
    QList<BestPoint> out;
    for (const drill::PassedRound& r : drill::passedRounds(rows)) { // oldest first
        if (r.dan != dan || r.mode != mode)
            continue;
        const BestPoint p{dayOf(r.started), double(r.ms) / 1000.0};
        // Since rounds come oldest first, an earlier round of the same day can only be the last
        // point.
        if (!out.isEmpty() && out.back().day == p.day)
            out.back().seconds = std::min(out.back().seconds, p.seconds);
        else
            out.append(p);
    }
    return out;
}

bool NigateFact::wrong() const {
    return std::any_of(lastThree.begin(), lastThree.end(),
                       [](const RecordedAnswer& a) { return !a.right; });
}

bool NigateFact::slow() const {
    return std::any_of(lastThree.begin(), lastThree.end(), [](const RecordedAnswer& a) {
        return a.right && a.seconds > drill::SlowSeconds;
    });
}

QList<NigateFact> nigateFacts(const QList<RecordedAnswer>& rows) {
    const std::array<drill::Standing, 81> all = drill::standings(rows);
    std::array<QList<RecordedAnswer>, 81> last;
    for (const RecordedAnswer& r : rows) {
        QList<RecordedAnswer>& l = last[drill::factIndex(r.fact)];
        l.append(r);
        // Leaves the newest three as long as rows run oldest first: a, b, c, d becomes b, c, d.
        if (l.size() > 3)
            l.removeFirst();
    }
    QList<NigateFact> out;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            if (all[drill::factIndex({i, j})] == drill::Standing::Nigate)
                out.append(NigateFact{{i, j}, last[drill::factIndex({i, j})]});
    return out;
}

} // namespace progress

namespace progress {

bool Card::meijin() const {
    // Starts at 1: slot 0 belongs to no 段, and its missing stamps would make the result false.
    for (int dan = 1; dan <= 9; ++dan)
        if (!dans[std::size_t(dan)].hanamaru())
            return false;
    return true;
}

Card cardFor(const QString& name, const QList<RecordedAnswer>& rows, QDate date) {
    Card card{name, date, {}};
    for (const drill::PassedRound& r : drill::passedRounds(rows)) {
        CardRow& row = card.dans[std::size_t(r.dan)];
        const auto m = std::size_t(r.mode);
        row.stamps[m] = true;
        // -1 means no time yet and would win a plain min: from -1, times of 45000 and then 39000
        // leave 39000.
        row.bestMs[m] = row.bestMs[m] < 0 ? r.ms : std::min(row.bestMs[m], r.ms);
    }
    return card;
}

QString secondsText(qint64 ms) {
    if (ms < 0)
        return QStringLiteral("―");
    // One decimal: 12340 gives 12.3びょう, and 0 gives 0.0びょう, not the dash.
    return QStringLiteral("%1びょう").arg(double(ms) / 1000.0, 0, 'f', 1);
}

QString adultSecondsText(qint64 ms) {
    if (ms < 0)
        return QStringLiteral("―");
    return QStringLiteral("%1秒").arg(double(ms) / 1000.0, 0, 'f', 1);
}

QString cardFileName(const QString& child) {
    // A full-width space: heard as a pause, where a hyphen is read as マイナス.
    return QStringLiteral("九九カード　%1.pdf").arg(child);
}

} // namespace progress
