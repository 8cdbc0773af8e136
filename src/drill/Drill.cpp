/*
 * Runs the drills on the times table and works out from recorded answers what a child has
 * achieved. order() or reviewSequence() supplies the facts and a Round asks them: showQuestion(),
 * questionHeard() if a voice reads the question, then answer(), until finished(). Stamps, best
 * times and standings are not stored here but recomputed from the rows passed in. The first two go
 * through rounds() and passedRounds(), the last through standing().
 */
#include "Drill.h"

#include "facts/RandomSource.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace drill {

namespace {

// Uniform in 0..n-1 from draws in 0..99, for n up to 100.
int below(int n, facts::RandomSource& random) {
    // Draws from the largest multiple of n upwards are thrown away, or small results would come up
    // more often. For n = 9 the limit is 99, so 0..98 gives each remainder eleven draws.
    const int limit = 100 - 100 % n;
    for (;;) {
        const int r = random.draw100();
        if (r < limit)
            return r % n;
    }
}

template <typename T> void shuffle(std::vector<T>& v, facts::RandomSource& random) {
    // Fisher-Yates from the back: position k swaps with one of 0..k, itself included, which makes
    // every order equally likely.
    for (int k = int(v.size()) - 1; k > 0; --k)
        std::swap(v[std::size_t(k)], v[std::size_t(below(k + 1, random))]);
}

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

} // namespace

namespace {

// In the order of Mode: what the record stores, what the child reads.
struct ModeText {
    const char* key;
    const char16_t* name;
};
constexpr ModeText Modes[] = {
    {"agari", u"あがり"}, {"sagari", u"さがり"}, {"barabara", u"ばらばら"}, {"review", u"にがて"}};

} // namespace

QString modeKey(Mode mode) {
    return QString::fromLatin1(Modes[int(mode)].key);
}

std::optional<Mode> modeFromKey(const QString& key) {
    for (int m = 0; m < int(std::size(Modes)); ++m)
        if (key == QLatin1String(Modes[m].key))
            return Mode(m);
    return std::nullopt;
}

QString modeName(Mode mode) {
    return QString::fromUtf16(Modes[int(mode)].name);
}

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

// Review gets the same rising order as Agari; its own mix comes from reviewSequence().
std::vector<Fact> order(int dan, Mode mode, facts::RandomSource& random) {
    std::vector<Fact> facts;
    for (int j = 1; j <= 9; ++j)
        facts.push_back({dan, j});
    if (mode == Mode::Sagari)
        std::reverse(facts.begin(), facts.end());
    else if (mode == Mode::Barabara)
        shuffle(facts, random);
    return facts;
}

QString questionReading(int i, int j) {
    QStringList parts = facts::reading(i, j).split(QChar(0x3000));
    QString second = parts.value(1);
    if (second.endsWith(u'が'))
        second.chop(1);
    return parts.value(0) + QChar(0x3000) + second;
}

QString questionVoiceFileName(int i, int j) {
    return QStringLiteral("Q%1_%2.wav").arg(i).arg(j);
}

// firstCount_ must read queue_, as the parameter has been moved from by then; this relies on
// queue_ being declared first. The clock is held by reference and has to outlive the round.
Round::Round(std::vector<Fact> facts, const Clock& clock)
    : queue_(std::move(facts))
    , firstCount_(queue_.size())
    , clock_(clock) {}

void Round::showQuestion() {
    shown_ = clock_.nowMs();
    if (started_ < 0)
        started_ = shown_;
}

// Without a question on show this does nothing, so a voice that ends after the answer cannot start
// the next question's time.
void Round::questionHeard() {
    if (shown_ >= 0)
        shown_ = clock_.nowMs();
}

// Call it only while finished() is false: current() throws past the end of the queue. If
// showQuestion() was skipped, the question counts as shown now and takes about 0 seconds.
Answer Round::answer(int value) {
    const Fact fact = current();
    if (shown_ < 0)
        showQuestion();
    const qint64 now = clock_.nowMs();
    // The system clock is wall time and may be set back, so a negative span counts as 0.
    Answer a{fact, value == fact.i * fact.j, double(std::max<qint64>(0, now - shown_)) / 1000.0};
    if (!a.right) {
        ++wrong_;
        queue_.push_back(fact); // asked again at the end
    }
    ++next_;
    shown_ = -1;
    ended_ = now;
    return a;
}

// A round without facts is finished at once, and firstCount_ keeps it from passing.
bool Round::passed() const {
    return finished() && wrong_ == 0 && firstCount_ > 0;
}

qint64 Round::elapsedMs() const {
    return started_ < 0 || ended_ < 0 ? 0 : ended_ - started_;
}

Standing standing(const QList<Answer>& answers) {
    if (answers.isEmpty())
        return Standing::NotAsked;
    // Older answers drop out here: wrong, right, right, right starts at index 1 and is Dekita if
    // those three were quick. Exactly 5.0 seconds is still in time.
    const qsizetype from = std::max<qsizetype>(0, answers.size() - 3);
    for (qsizetype k = from; k < answers.size(); ++k)
        if (!answers[k].right || answers[k].seconds > SlowSeconds)
            return Standing::Nigate;
    // Fewer than three answers, all good: known, as far as anyone can tell.
    return Standing::Dekita;
}

std::vector<Fact> reviewSequence(const std::vector<Fact>& nigate, const std::vector<Fact>& known,
                                 facts::RandomSource& random) {
    std::vector<Fact> unknown(nigate.begin(),
                              nigate.begin() + std::min<std::ptrdiff_t>(ReviewSize, nigate.size()));
    std::vector<Fact> pool = known;
    shuffle(pool, random);
    std::vector<Fact> out;
    std::size_t k = 0;
    // Walks the shuffled pool and wraps round, so a short pool repeats facts; with a single known
    // fact, a and b are the same. Must not run on an empty pool, hence the check in the loop.
    const auto nextKnown = [&] { return pool[k++ % pool.size()]; };
    for (const Fact& u : unknown) {
        if (pool.empty()) {
            out.insert(out.end(), {u, u});
            continue;
        }
        const Fact a = nextKnown();
        const Fact b = nextKnown();
        out.insert(out.end(), {u, a, u, a, b});
    }
    return out;
}

namespace {

struct RoundSummary {
    int dan = 0;
    Mode mode = Mode::Agari;
    int answers = 0;
    bool allRight = true;
    qint64 started = 0;
    qint64 last = 0;
};

// Folds the rows into one summary per round id. Review rows are left out, since they mix facts of
// several 段 and earn no stamp.
QHash<QString, RoundSummary> rounds(const QList<RecordedAnswer>& rows) {
    QHash<QString, RoundSummary> out;
    for (const RecordedAnswer& r : rows) {
        if (r.mode == Mode::Review)
            continue;
        RoundSummary& s = out[r.round];
        s.dan = r.fact.i;
        s.mode = r.mode;
        ++s.answers;
        s.allRight = s.allRight && r.right;
        s.started = r.roundStarted;
        s.last = std::max(s.last, r.at);
    }
    return out;
}

} // namespace

QList<PassedRound> passedRounds(const QList<RecordedAnswer>& rows) {
    QList<PassedRound> out;
    for (const RoundSummary& s : rounds(rows))
        if (s.answers == 9 && s.allRight)
            out.append(PassedRound{s.dan, s.mode, s.started, s.last - s.started});
    // The hash yields rounds in no fixed order, so the sort is what makes the result oldest first.
    std::sort(out.begin(), out.end(),
              [](const PassedRound& a, const PassedRound& b) { return a.started < b.started; });
    return out;
}

// Passing the same 段 and mode again adds nothing; stamps come out in the order they were first
// earned.
QList<Stamp> stamps(const QList<RecordedAnswer>& rows) {
    QList<Stamp> out;
    for (const PassedRound& r : passedRounds(rows))
        if (!out.contains(Stamp{r.dan, r.mode}))
            out.append(Stamp{r.dan, r.mode});
    return out;
}

qint64 bestTime(const QList<RecordedAnswer>& rows, int dan, Mode mode) {
    qint64 best = -1;
    for (const PassedRound& r : passedRounds(rows))
        if (r.dan == dan && r.mode == mode)
            best = best < 0 ? r.ms : std::min(best, r.ms);
    return best;
}

// Rows must come oldest first, because standing() looks at the tail of each fact's list. Factors
// must be 1..9, as factIndex() is not range-checked.
std::array<Standing, 81> standings(const QList<RecordedAnswer>& rows) {
    std::array<QList<Answer>, 81> answers;
    for (const RecordedAnswer& r : rows)
        answers[factIndex(r.fact)].append(Answer{r.fact, r.right, r.seconds});
    std::array<Standing, 81> out{};
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = standing(answers[k]);
    return out;
}

// Sorts all the rows for a single fact; for several facts, call standings() once and index the
// result.
Standing standingOf(const QList<RecordedAnswer>& rows, Fact fact) {
    return standings(rows)[factIndex(fact)];
}

} // namespace drill
