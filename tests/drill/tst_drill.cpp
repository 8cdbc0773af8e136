// The けんてい drills without a window: orders, rounds, the question voices'
// texts, the にがて rule, the review sequence and what the record yields.
#include "drill/Drill.h"

#include "sequence.h"

#include <QTest>

using namespace drill;
using namespace Qt::Literals::StringLiterals;

namespace {

// Time stands still until a test moves `now`, so the durations below are exact and no test has to
// wait.
class FakeClock final : public Clock {
public:
    qint64 nowMs() const override { return now; }
    qint64 now = 1'000'000;
};

// The second factors alone, enough to compare orders within one dan.
QList<int> seconds(const std::vector<Fact>& facts) {
    QList<int> out;
    for (const Fact& f : facts)
        out << f.j;
    return out;
}

// Writes the facts as one line such as "7×1 7×2", so a failed comparison shows the whole sequence;
// no facts give an empty string.
QString text(const std::vector<Fact>& facts) {
    QStringList out;
    for (const Fact& f : facts)
        out << u"%1×%2"_s.arg(f.i).arg(f.j);
    return out.join(u' ');
}

} // namespace

// Qt Test calls each slot once per row of the _data slot of the same name, and the slots without
// one just once.
class DrillTest : public QObject {
    Q_OBJECT
private slots:
    void orders_data();
    void orders();
    void shuffledOrderIsAPermutationFromTheSource();
    void questionReadings_data();
    void questionReadings();
    void rounds_data();
    void rounds();
    void timingFromTheVoicesEnd_data();
    void timingFromTheVoicesEnd();
    void standings_data();
    void standings();
    void reviewSequences_data();
    void reviewSequences();
    void derivedFromTheRecord();
};

void DrillTest::orders_data() {
    QTest::addColumn<int>("dan");
    QTest::addColumn<int>("mode");
    QTest::addColumn<std::vector<int>>("draws");
    QTest::addColumn<QList<int>>("expected");
    // An ordered mode needs no draws; the single 0 keeps the sequence from being empty, as
    // SequenceRandom takes its index modulo the size.
    QTest::newRow("あがり") << 7 << int(Mode::Agari) << std::vector<int>{0}
                            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("さがり") << 3 << int(Mode::Sagari) << std::vector<int>{0}
                            << QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Fisher–Yates from the back: every draw 0 swaps each place with the first.
    QTest::newRow("ばらばら, all draws 0")
        << 2 << int(Mode::Barabara) << std::vector<int>{0} << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 1};
    // A draw past the last whole multiple (99 for a choice of 9) is drawn again.
    QTest::newRow("ばらばら, draws kept in range")
        << 2 << int(Mode::Barabara) << std::vector<int>{99, 8, 7, 6, 5, 4, 3, 2, 1}
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void DrillTest::orders() {
    QFETCH(int, dan);
    QFETCH(int, mode);
    QFETCH(std::vector<int>, draws);
    QFETCH(QList<int>, expected);
    testing::SequenceRandom random(draws);
    const std::vector<Fact> facts = order(dan, Mode(mode), random);
    QCOMPARE(seconds(facts), expected);
    // Shuffling may move only the second factor; the first stays the dan.
    for (const Fact& f : facts)
        QCOMPARE(f.i, dan);
}

void DrillTest::shuffledOrderIsAPermutationFromTheSource() {
    testing::SequenceRandom random({17, 42, 3, 88, 64, 5, 71, 29, 50, 13});
    QList<int> seen = seconds(order(5, Mode::Barabara, random));
    // Nine facts take eight choices, from nine down to two, with at least one draw for each.
    QVERIFY(random.drawn() >= 8); // the order came from the source
    // Cannot fail by chance, because the draws are fixed.
    QVERIFY(seen != (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Once sorted, a lost or doubled fact would show.
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

void DrillTest::questionReadings_data() {
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("file");
    QTest::newRow("7×6") << 7 << 6 << u"しち　ろく"_s << u"Q7_6.wav"_s;
    QTest::newRow("1×1: が dropped") << 1 << 1 << u"いち　いち"_s << u"Q1_1.wav"_s;
    QTest::newRow("2×2: にんが") << 2 << 2 << u"に　にん"_s << u"Q2_2.wav"_s;
    // The voiced ざん stays although the が after it goes, so the reading is cut from the full one
    // and not put together from plain number names.
    QTest::newRow("3×3: sound change kept") << 3 << 3 << u"さ　ざん"_s << u"Q3_3.wav"_s;
    QTest::newRow("8×8") << 8 << 8 << u"はっ　ぱ"_s << u"Q8_8.wav"_s;
    QTest::newRow("9×9") << 9 << 9 << u"く　く"_s << u"Q9_9.wav"_s;
}

void DrillTest::questionReadings() {
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(QString, reading);
    QFETCH(QString, file);
    QCOMPARE(questionReading(i, j), reading);
    QCOMPARE(questionVoiceFileName(i, j), file);
}

void DrillTest::rounds_data() {
    QTest::addColumn<QList<int>>("answers"); // given in turn
    QTest::addColumn<QString>("asked");      // the facts asked, in turn
    QTest::addColumn<bool>("passed");
    QTest::newRow("all right") << QList<int>{7, 14, 21, 28, 35, 42, 49, 56, 63}
                               << u"7×1 7×2 7×3 7×4 7×5 7×6 7×7 7×8 7×9"_s << true;
    // 20 is wrong for 7×3, so that fact returns as the tenth question. Answering 21 then finishes
    // the round but does not make it passed.
    QTest::newRow("one wrong: asked again at the end")
        << QList<int>{7, 14, 20, 28, 35, 42, 49, 56, 63, 21}
        << u"7×1 7×2 7×3 7×4 7×5 7×6 7×7 7×8 7×9 7×3"_s << false;
    // 0 and 1 are both wrong for 7×9, and each miss puts it at the end again, which makes eleven
    // answers.
    QTest::newRow("wrong twice: asked twice more")
        << QList<int>{7, 14, 21, 28, 35, 42, 49, 56, 0, 1, 63}
        << u"7×1 7×2 7×3 7×4 7×5 7×6 7×7 7×8 7×9 7×9 7×9"_s << false;
}

void DrillTest::rounds() {
    QFETCH(QList<int>, answers);
    QFETCH(QString, asked);
    QFETCH(bool, passed);
    FakeClock clock;
    testing::SequenceRandom random({0});
    Round round(order(7, Mode::Agari, random), clock);
    std::vector<Fact> seen;
    for (int value : answers) {
        // Catches a round that ends before its answers are used up; the check after the loop
        // catches one that goes on too long.
        QVERIFY(!round.finished());
        // The child's time starts here, so the clock moves after this call and before the answer.
        round.showQuestion();
        clock.now += 1500;
        // Read before the answer is given, so that the list holds the facts in the order they were
        // asked.
        seen.push_back(round.current());
        const Answer a = round.answer(value);
        QCOMPARE(a.right, value == a.fact.i * a.fact.j);
        QCOMPARE(a.seconds, 1.5);
        clock.now += 500; // the voice after the answer is not the child's time
    }
    QVERIFY(round.finished());
    QCOMPARE(text(seen), asked);
    QCOMPARE(round.passed(), passed);
    // Repeated questions count as well: 10 for the row with one wrong answer.
    QCOMPARE(round.total(), answers.size());
    // Each turn takes 1500 + 500 ms, but the round's time ends with the last answer, so the final
    // 500 ms do not count: 9 answers give 17500 ms.
    QCOMPARE(round.elapsedMs(), qint64(answers.size()) * 2000 - 500);
}

void DrillTest::timingFromTheVoicesEnd_data() {
    QTest::addColumn<int>("voiceMs");  // -1: no voice played
    QTest::addColumn<int>("answerMs"); // from the question shown
    QTest::addColumn<double>("seconds");
    QTest::newRow("no voice: from the question") << -1 << 4200 << 4.2;
    // 6500 ms after the question less 1000 ms of voice leaves 5.5 s.
    QTest::newRow("a 1 s voice is not the child's time") << 1000 << 6500 << 5.5;
    // Counted from the question, 8.9 s would be slow; less the voice's 4 s it is 4.9 s, inside the
    // 5 s that standings_data() sets as the limit.
    QTest::newRow("a long voice keeps a quick answer quick") << 4000 << 8900 << 4.9;
    // The voice would end at 3000 ms but the answer comes at 2000, so the time runs from the
    // question.
    QTest::newRow("answered before the voice ended") << 3000 << 2000 << 2.0;
}

void DrillTest::timingFromTheVoicesEnd() {
    QFETCH(int, voiceMs);
    QFETCH(int, answerMs);
    QFETCH(double, seconds);
    FakeClock clock;
    testing::SequenceRandom random({0});
    Round round(order(4, Mode::Agari, random), clock);
    round.showQuestion();
    const qint64 shown = clock.now;
    // A voice still playing at the answer is not reported here, since its end lies later than the
    // answer.
    if (voiceMs >= 0 && voiceMs <= answerMs) {
        clock.now = shown + voiceMs;
        round.questionHeard();
    }
    clock.now = shown + answerMs;
    const Answer a = round.answer(4);
    QCOMPARE(a.seconds, seconds);
    // The voice is taken off the answer's time but not the round's: 8900 ms here beside 4.9 s
    // above.
    QCOMPARE(round.elapsedMs(), qint64(answerMs)); // the round's time is unchanged
    // A voice that ends after the answer does not restart anything.
    clock.now += 2000;
    // The late end falls between two questions. The next time must run from its own
    // showQuestion(), which gives 1.0 s for 4×2.
    round.questionHeard();
    round.showQuestion();
    clock.now += 1000;
    QCOMPARE(round.answer(8).seconds, 1.0);
}

void DrillTest::standings_data() {
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<int>("expected");
    // All rows use one fact, as only whether the answers were right, their times and their order
    // matter. The oldest answer comes first.
    const Fact f{6, 7};
    const Answer right{f, true, 2.0};
    const Answer wrong{f, false, 2.0};
    const Answer slow{f, true, 5.5};
    const Answer justInTime{f, true, 5.0};
    QTest::newRow("never asked") << QList<Answer>{} << int(Standing::NotAsked);
    // Fewer than three answers are enough for できた when none of them is wrong or slow.
    QTest::newRow("right once") << QList<Answer>{right} << int(Standing::Dekita);
    QTest::newRow("wrong") << QList<Answer>{right, right, wrong} << int(Standing::Nigate);
    QTest::newRow("slow") << QList<Answer>{right, slow} << int(Standing::Nigate);
    // The limit itself still counts as in time; 5.5 s above does not.
    QTest::newRow("5 s is in time") << QList<Answer>{justInTime} << int(Standing::Dekita);
    // The wrong answer is still among the last three, so two right ones do not clear it.
    QTest::newRow("wrong, then two right: still にがて")
        << QList<Answer>{wrong, right, right} << int(Standing::Nigate);
    // The wrong and the slow answer have both moved out of the last three, so they no longer
    // count.
    QTest::newRow("recovered: three right in time")
        << QList<Answer>{wrong, slow, right, right, right} << int(Standing::Dekita);
    // The last three are slow, right, right: a slow answer holds a fact back just as a wrong one
    // does.
    QTest::newRow("slow among the last three")
        << QList<Answer>{right, right, slow, right, right} << int(Standing::Nigate);
}

void DrillTest::standings() {
    QFETCH(QList<Answer>, answers);
    QFETCH(int, expected);
    QCOMPARE(int(standing(answers)), expected);
}

void DrillTest::reviewSequences_data() {
    QTest::addColumn<std::vector<Fact>>("nigate");
    QTest::addColumn<std::vector<Fact>>("known");
    QTest::addColumn<QString>("expected");
    // A draw of 0 swaps the two known facts, so 3×3 leads. The にがて fact is asked twice, with one
    // known fact after the first time and two after the second.
    QTest::newRow("one にがて, two known")
        << std::vector<Fact>{{7, 8}} << std::vector<Fact>{{2, 2}, {3, 3}}
        << u"7×8 3×3 7×8 3×3 2×2"_s;
    // The fifth, 4×8, is left out. The only known fact fills every gap, which makes 4 groups of 5
    // questions.
    QTest::newRow("at most four にがて")
        << std::vector<Fact>{{7, 8}, {6, 7}, {8, 6}, {9, 7}, {4, 8}} << std::vector<Fact>{{1, 1}}
        << u"7×8 1×1 7×8 1×1 1×1 6×7 1×1 6×7 1×1 1×1 8×6 1×1 8×6 1×1 1×1 9×7 1×1 9×7 1×1 1×1"_s;
    // With no known facts the gaps vanish, and each にがて fact is simply asked twice running.
    QTest::newRow("nothing known yet")
        << std::vector<Fact>{{7, 8}, {6, 7}} << std::vector<Fact>{} << u"7×8 7×8 6×7 6×7"_s;
    // Known facts alone make no review.
    QTest::newRow("nothing にがて")
        << std::vector<Fact>{} << std::vector<Fact>{{1, 1}} << QString();
}

void DrillTest::reviewSequences() {
    QFETCH(std::vector<Fact>, nigate);
    QFETCH(std::vector<Fact>, known);
    QFETCH(QString, expected);
    testing::SequenceRandom random({0}); // the known facts, shuffled by draws of 0
    QCOMPARE(text(reviewSequence(nigate, known, random)), expected);
}

void DrillTest::derivedFromTheRecord() {
    QList<RecordedAnswer> rows;
    // Appends one round's rows, an answer every `step` ms. `wrongAt` holds places in the round
    // counted from 0, not factors: 3 means the fourth answer, 7×4. After nine answers the second
    // factor begins at 1 again.
    const auto round = [&rows](const QString& id, qint64 start, int dan, Mode mode,
                               QList<int> wrongAt, int count, qint64 step) {
        for (int k = 0; k < count; ++k) {
            const int j = k % 9 + 1;
            rows.append(
                {id, start, start + (k + 1) * step, Fact{dan, j}, mode, !wrongAt.contains(k), 1.0});
        }
    };
    round(u"a"_s, 0, 7, Mode::Agari, {}, 9, 1000);         // passed in 9 s
    round(u"b"_s, 100'000, 7, Mode::Agari, {}, 9, 800);    // passed in 7.2 s
    round(u"c"_s, 200'000, 7, Mode::Sagari, {3}, 10, 500); // a wrong answer: no stamp
    round(u"d"_s, 300'000, 3, Mode::Barabara, {}, 5, 500); // left half-way: no stamp
    round(u"e"_s, 400'000, 3, Mode::Review, {}, 9, 500);   // a review earns nothing
    // Rounds a and b both pass the same dan and mode, yet give one stamp between them.
    const QList<Stamp> s = stamps(rows);
    QCOMPARE(s, QList<Stamp>{(Stamp{7, Mode::Agari})});
    // The shorter of the two passed rounds, 9 × 800 ms, measured from the round's start to its
    // last answer.
    QCOMPARE(bestTime(rows, 7, Mode::Agari), 7200);
    // -1 stands for no passed round: the only さがり round had a wrong answer.
    QCOMPARE(bestTime(rows, 7, Mode::Sagari), -1);
    // Standings look across rounds: 7×4 was right in a and b, but its latest answer, in c, was
    // wrong.
    QCOMPARE(int(standingOf(rows, Fact{7, 4})), int(Standing::Nigate)); // wrong in round c
    QCOMPARE(int(standingOf(rows, Fact{7, 1})), int(Standing::Dekita));
    QCOMPARE(int(standingOf(rows, Fact{9, 9})), int(Standing::NotAsked));
}

// The drills need no event loop and no application object, so this main makes none.
QTEST_APPLESS_MAIN(DrillTest)
#include "tst_drill.moc"
