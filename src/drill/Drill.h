#pragma once
// The けんてい drills without a window: the three orders of a 段, a round's
// state, the にがて rule and the review that mixes にがて facts in among known
// ones. Time comes from a Clock and chance from a RandomSource, so tests can
// give both.

#include "facts/Facts.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace facts {
class RandomSource;
}

namespace drill {

using facts::Fact;

enum class Mode { Agari, Sagari, Barabara, Review };
QString modeKey(Mode mode); // "agari", "sagari", "barabara", "review": what the record stores
std::optional<Mode> modeFromKey(const QString& key);
QString modeName(Mode mode); // "あがり", "さがり", "ばらばら", "にがて"

class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0; // milliseconds since the epoch
};
Clock& systemClock();

// The nine facts of 段 `dan` (dan × 1 … dan × 9) in the mode's order;
// ばらばら draws its order from `random`.
std::vector<Fact> order(int dan, Mode mode, facts::RandomSource& random);

// What the question voice says: the fact's reading up to the product,
// without the particle が ("しち　ろく" for 7 × 6).
QString questionReading(int i, int j);
QString questionVoiceFileName(int i, int j); // "Q7_6.wav"

struct Answer {
    Fact fact;
    bool right = false;
    double seconds = 0; // from the question's voice finished (or the question shown) to the answer
};

// One round: each fact asked in order; a wrong one is asked again at the end.
class Round {
public:
    Round(std::vector<Fact> facts, const Clock& clock);

    bool finished() const { return next_ >= queue_.size(); }
    Fact current() const { return queue_.at(next_); }
    int asked() const { return int(next_); }         // questions answered so far
    int total() const { return int(queue_.size()); } // grows with every wrong answer
    // Starts the clock of the current question (when it is shown).
    void showQuestion();
    // The question's voice has finished: the child's seconds count from
    // now, so a slow voice does not eat into them. The round's own time
    // still runs from the first question shown.
    void questionHeard();
    // The child's answer to the current question; moves on to the next one.
    Answer answer(int value);

    bool passed() const;                          // finished, every fact right at the first try
    qint64 startedMs() const { return started_; } // the first question shown; -1 before
    qint64 elapsedMs() const; // from the first question shown to the last answer

private:
    std::vector<Fact> queue_;
    std::size_t firstCount_;
    std::size_t next_ = 0;
    int wrong_ = 0;
    const Clock& clock_;
    qint64 started_ = -1;
    qint64 shown_ = -1;
    qint64 ended_ = -1;
};

// A fact is にがて when one of its last three answers was wrong or took more
// than this; it leaves にがて after three answers in a row, right and in time.
inline constexpr double SlowSeconds = 5.0;
enum class Standing { NotAsked, Nigate, Dekita };
// `answers` in the order given, oldest first.
Standing standing(const QList<Answer>& answersOfOneFact);

// The review: at most 4 にがて facts, each mixed in among known ones as
// unknown, known, unknown, known, known. Without known facts, each にがて
// fact comes twice.
inline constexpr int ReviewSize = 4;
std::vector<Fact> reviewSequence(const std::vector<Fact>& nigate, const std::vector<Fact>& known,
                                 facts::RandomSource& random);

// One answer as the record keeps it; stamps, best times and standings are
// all derived from these rows.
struct RecordedAnswer {
    QString round;           // which round it belongs to
    qint64 roundStarted = 0; // ms since the epoch, the round's first question
    qint64 at = 0;           // ms since the epoch, when it was given
    Fact fact;
    Mode mode = Mode::Agari;
    bool right = false;
    double seconds = 0;
};

struct Stamp {
    int dan = 0;
    Mode mode = Mode::Agari;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};
// A round passed when its nine answers were all right: a wrong one would
// have made it ten or more.
struct PassedRound {
    int dan = 0;
    Mode mode = Mode::Agari;
    qint64 started = 0; // ms since the epoch
    qint64 ms = 0;      // from the first question to the last answer
};
QList<PassedRound> passedRounds(const QList<RecordedAnswer>& rows); // oldest first
QList<Stamp> stamps(const QList<RecordedAnswer>& rows);
// The best time (ms) of the passed rounds of one 段 and mode, or -1.
qint64 bestTime(const QList<RecordedAnswer>& rows, int dan, Mode mode);
// The standing of fact (i, j) from every answer to it in any mode.
Standing standingOf(const QList<RecordedAnswer>& rows, Fact fact);
// All 81 at once, in one pass over the rows; indexed by factIndex().
inline std::size_t factIndex(Fact f) {
    return std::size_t((f.i - 1) * 9 + f.j - 1);
}
std::array<Standing, 81> standings(const QList<RecordedAnswer>& rows);

} // namespace drill
