// What the grown-ups see, from the rows: children's names, the periods,
// answers per day, each 段, best times over the days, にがて with its last
// answers, and the CSV. Days are local; the suite runs in Japan's time.
#include "progress/Children.h"
#include "progress/Csv.h"
#include "progress/NameSearch.h"
#include "progress/Report.h"

#include <QBuffer>
#include <QDateTime>
#include <QTest>

#include <cmath>

using namespace progress;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate Today(2026, 12, 15);

qint64 at(QDate day, int hour = 17, int minute = 0) {
    return QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch();
}

RecordedAnswer row(QDate day, int i, int j, bool right, double seconds = 2.0,
                   const QString& round = u"r"_s, Mode mode = Mode::Agari) {
    return {round, at(day), at(day) + 1000, Fact{i, j}, mode, right, seconds};
}

// A passed round of 9 answers on `day`, taking `ms` in all.
void passedRound(QList<RecordedAnswer>& rows, const QString& id, QDate day, int hour, int dan,
                 Mode mode, qint64 ms) {
    const qint64 start = at(day, hour);
    for (int j = 1; j <= 9; ++j)
        rows.append({id, start, start + ms * j / 9, Fact{dan, j}, mode, true, 1.0});
}

} // namespace

class ProgressTest : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void romaji_data();
    void romaji();
    void typedStart_data();
    void typedStart();
    void periods_data();
    void periods();
    void periodStarts();
    void scales_data();
    void scales();
    void dayTicks_data();
    void dayTicks();
    void perDayFillsEveryDay();
    void perDanShareAndMedian();
    void bestTimesOverTheDays();
    void nigateWithItsLastThreeAnswers();
    void cards();
    void csvRoundTrip();
    void csvWithoutAnswersIsTheHeaderAlone();
};

void ProgressTest::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("refused"); // the character named back to the grown-up
    const QStringList family{u"たろう"_s, u"Hana"_s};
    QTest::newRow("hiragana") << u"じろう"_s << family << int(NameProblem::None) << QString();
    QTest::newRow("katakana with ー")
        << u"ルーシー"_s << family << int(NameProblem::None) << QString();
    QTest::newRow("kanji with 々") << u"佐々木"_s << family << int(NameProblem::None) << QString();
    QTest::newRow("latin") << u"Ken"_s << family << int(NameProblem::None) << QString();
    QTest::newRow("full-width latin")
        << u"Ｋｅｎ"_s << family << int(NameProblem::None) << QString();
    QTest::newRow("spaces around are dropped")
        << u"　じろう "_s << family << int(NameProblem::None) << QString();
    QTest::newRow("ten letters") << u"あいうえおかきくけこ"_s << family << int(NameProblem::None)
                                 << QString();
    QTest::newRow("eleven letters")
        << u"あいうえおかきくけこさ"_s << family << int(NameProblem::TooLong) << QString();
    QTest::newRow("empty") << QString() << family << int(NameProblem::Empty) << QString();
    QTest::newRow("only spaces") << u"　 "_s << family << int(NameProblem::Empty) << QString();
    QTest::newRow("digits") << u"たろう2"_s << family << int(NameProblem::NotLetters) << u"2"_s;
    QTest::newRow("a space inside")
        << u"た ろう"_s << family << int(NameProblem::SpaceInside) << u" "_s;
    QTest::newRow("a school list's full-width space")
        << u"山田　花子"_s << family << int(NameProblem::SpaceInside) << u"　"_s;
    QTest::newRow("a path") << u"../etc"_s << family << int(NameProblem::NotLetters) << u"."_s;
    QTest::newRow("a formula") << u"=cmd"_s << family << int(NameProblem::NotLetters) << u"="_s;
    QTest::newRow("emoji") << u"た😀"_s << family << int(NameProblem::NotLetters) << u"😀"_s;
    QTest::newRow("taken") << u"たろう"_s << family << int(NameProblem::Taken) << QString();
    QTest::newRow("taken, other case")
        << u"hana"_s << family << int(NameProblem::Taken) << QString();
}

void ProgressTest::names() {
    QFETCH(QString, name);
    QFETCH(QStringList, others);
    QFETCH(int, problem);
    QFETCH(QString, refused);
    QCOMPARE(int(checkName(name, others)), problem);
    QCOMPARE(refusedLetter(name), refused);
    QCOMPARE(problemText(NameProblem(problem)).isEmpty(), problem == int(NameProblem::None));
}

void ProgressTest::romaji_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kana"); // letters still waiting stay Latin
    QTest::newRow("vowels and rows") << u"hanako"_s << u"はなこ"_s;
    QTest::newRow("shi chi tsu fu ji") << u"shichitsufuji"_s << u"しちつふじ"_s;
    QTest::newRow("small ya yu yo") << u"kyoushuu"_s << u"きょうしゅう"_s;
    QTest::newRow("a doubled consonant") << u"kitte"_s << u"きって"_s;
    QTest::newRow("n before a consonant") << u"kenta"_s << u"けんた"_s;
    QTest::newRow("nn and n'") << u"shinnyuu"_s + u"ken'ichi"_s << u"しんにゅうけんいち"_s;
    QTest::newRow("n before n and a vowel") << u"konnakonnnichi"_s << u"こんなこんにち"_s;
    QTest::newRow("nn at the end") << u"kenn"_s << u"けん"_s;
    QTest::newRow("n at the end waits") << u"ken"_s << u"けn"_s;
    QTest::newRow("a consonant waits") << u"ts"_s << u"ts"_s;
    QTest::newRow("capitals") << u"TARO"_s << u"たろ"_s;
    QTest::newRow("kana among letters") << u"やma"_s << u"やま"_s;
    QTest::newRow("a letter that starts nothing") << u"xa"_s << u"あ"_s;
}

void ProgressTest::romaji() {
    QFETCH(QString, typed);
    QTEST(kanaFromRomaji(typed), "kana");
}

void ProgressTest::typedStart_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("matches");
    QTest::newRow("kana of the name") << QStringList{u"た"_s} << u"たろう"_s << QString() << true;
    QTest::newRow("katakana for hiragana")
        << QStringList{u"タ"_s, u"ロ"_s} << u"たろう"_s << QString() << true;
    QTest::newRow("the reading of a kanji name")
        << QStringList{u"や"_s, u"ま"_s} << u"山田花子"_s << u"ヤマダ　ハナコ"_s << true;
    QTest::newRow("the kanji itself") << QStringList{u"山"_s} << u"山田花子"_s << QString() << true;
    QTest::newRow("another start")
        << QStringList{u"は"_s} << u"山田花子"_s << u"やまだ　はなこ"_s << false;
    QTest::newRow("romaji") << QStringList{u"y"_s, u"a"_s} << u"山田"_s << u"やまだ"_s << true;
    QTest::newRow("romaji not yet kana") << QStringList{u"y"_s} << u"たろう"_s << QString() << true;
    QTest::newRow("Latin name by its letters")
        << QStringList{u"k"_s, u"e"_s} << u"Ken"_s << QString() << true;
    QTest::newRow("no start from a mark")
        << QStringList{u"1"_s, u"た"_s} << u"たろう"_s << QString() << true;
}

void ProgressTest::typedStart() {
    QFETCH(QStringList, keys);
    QFETCH(QString, name);
    QFETCH(QString, reading);
    TypedStart typed;
    for (const QString& key : keys)
        typed.add(key);
    QTEST(typed.matches({1, name, reading, 0}), "matches");
    QVERIFY(!typed.add(u"1"_s)); // digits and marks are nothing to search by
}

void ProgressTest::periods_data() {
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("kept");
    // Answers 0, 6, 7, 29, 30 and 400 days ago, and one tomorrow (a clock set back).
    QTest::newRow("7 days: today and the six before") << int(Period::Week) << 2;
    QTest::newRow("30 days") << int(Period::Month) << 4;
    QTest::newRow("everything up to today") << int(Period::All) << 6;
}

void ProgressTest::periods() {
    QFETCH(int, period);
    QFETCH(int, kept);
    QList<RecordedAnswer> rows;
    for (int daysAgo : {0, 6, 7, 29, 30, 400, -1})
        rows << row(Today.addDays(-daysAgo), 2, 3, true);
    QCOMPARE(within(rows, Period(period), Today).size(), kept);
}

void ProgressTest::periodStarts() {
    const QList<RecordedAnswer> rows{row(Today.addDays(-40), 2, 3, true),
                                     row(Today.addDays(-2), 2, 3, true)};
    QCOMPARE(periodStart(rows, Period::Week, Today), Today.addDays(-6));
    QCOMPARE(periodStart(rows, Period::Month, Today), Today.addDays(-29));
    QCOMPARE(periodStart(rows, Period::All, Today), Today.addDays(-40));
    QCOMPARE(periodStart({}, Period::All, Today), Today);
}

void ProgressTest::scales_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("step");
    // What the best-time axis once labelled 0, 6, 13, 19, 26.
    QTest::newRow("26 seconds") << 26.0 << 30.0 << 5.0;
    QTest::newRow("9 answers") << 9.0 << 10.0 << 2.0;
    QTest::newRow("exactly on a line") << 10.0 << 10.0 << 2.0;
    QTest::newRow("under a second: whole seconds") << 0.8 << 1.0 << 1.0;
    QTest::newRow("nothing") << 0.0 << 1.0 << 1.0;
    QTest::newRow("41 answers") << 41.0 << 50.0 << 10.0;
    QTest::newRow("130 answers") << 130.0 << 150.0 << 50.0;
    QTest::newRow("1000 answers") << 1000.0 << 1000.0 << 200.0;
    QTest::newRow("3.5 seconds") << 3.5 << 4.0 << 1.0;
}

void ProgressTest::scales() {
    QFETCH(double, largest);
    QFETCH(double, top);
    QFETCH(double, step);
    const Scale s = niceScale(largest);
    QCOMPARE(s.top, top);
    QCOMPARE(s.step, step);
    QVERIFY(s.top >= largest);
    QVERIFY(s.top / s.step <= 6 + 1e-9);
    // Whole lines: every label is the value of its line.
    QCOMPARE(std::fmod(s.top, s.step), 0.0);
}

void ProgressTest::dayTicks_data() {
    QTest::addColumn<int>("span"); // days from the first to the last
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::newRow("a week: every day") << 6 << 7 << 1;
    QTest::newRow("30 days: every fifth") << 29 << 6 << 5;
    QTest::newRow("one day") << 0 << 1 << 1;
    QTest::newRow("a year") << 365 << 7 << 53;
}

void ProgressTest::dayTicks() {
    QFETCH(int, span);
    QFETCH(int, count);
    QFETCH(int, step);
    const QList<QDate> ticks = progress::dayTicks(Today.addDays(-span), Today);
    QCOMPARE(ticks.size(), count);
    QCOMPARE(ticks.back(), Today); // today is always labelled
    QVERIFY(ticks.front() >= Today.addDays(-span));
    for (qsizetype k = 1; k < ticks.size(); ++k)
        QCOMPARE(ticks[k - 1].daysTo(ticks[k]), step);
}

void ProgressTest::perDayFillsEveryDay() {
    QList<RecordedAnswer> rows{row(Today, 2, 3, true), row(Today, 2, 4, false),
                               row(Today, 2, 5, true), row(Today.addDays(-3), 7, 8, false),
                               row(Today.addDays(-20), 1, 1, true)};
    // Just before midnight is still that day, in local time.
    rows.append({u"late"_s, at(Today.addDays(-1), 23, 59), at(Today.addDays(-1), 23, 59),
                 Fact{3, 3}, Mode::Agari, true, 1.0});
    const QList<DayCount> week = perDay(rows, Period::Week, Today);
    QCOMPARE(week.size(), 7);
    QCOMPARE(week.front().day, Today.addDays(-6));
    QCOMPARE(week.back(), (DayCount{Today, 2, 1}));
    QCOMPARE(week[5], (DayCount{Today.addDays(-1), 1, 0}));
    QCOMPARE(week[3], (DayCount{Today.addDays(-3), 0, 1}));
    QCOMPARE(week[0], (DayCount{Today.addDays(-6), 0, 0}));
    const QList<DayCount> all = perDay(rows, Period::All, Today);
    QCOMPARE(all.size(), 21);
    QCOMPARE(all.front(), (DayCount{Today.addDays(-20), 1, 0}));
    QCOMPARE(perDay(rows, Period::Month, Today).size(), 30);
    QVERIFY(perDay({}, Period::All, Today).isEmpty());
    QCOMPARE(perDay({}, Period::Week, Today).size(), 7);
}

void ProgressTest::perDanShareAndMedian() {
    const QList<RecordedAnswer> rows{row(Today, 7, 1, true, 1.0), row(Today, 7, 2, false, 9.0),
                                     row(Today, 7, 3, true, 3.0), row(Today, 7, 4, true, 2.0),
                                     row(Today, 3, 3, true, 4.5)};
    const auto dans = perDan(rows);
    QCOMPARE(dans[7].answers, 4);
    QCOMPARE(dans[7].right, 3);
    QCOMPARE(dans[7].shareRight(), 0.75);
    QCOMPARE(dans[7].medianSeconds, 2.5); // even count: the mean of the middle two
    QCOMPARE(dans[3].medianSeconds, 4.5);
    QCOMPARE(dans[5].answers, 0);
    QCOMPARE(dans[5].medianSeconds, -1.0);
    QCOMPARE(dans[5].shareRight(), 0.0);
}

void ProgressTest::bestTimesOverTheDays() {
    QList<RecordedAnswer> rows;
    passedRound(rows, u"a"_s, Today.addDays(-2), 16, 7, Mode::Agari, 30'000);
    passedRound(rows, u"b"_s, Today, 9, 7, Mode::Agari, 25'000);
    passedRound(rows, u"c"_s, Today, 18, 7, Mode::Agari, 21'500);   // the day's best
    passedRound(rows, u"d"_s, Today, 19, 7, Mode::Sagari, 20'000);  // another mode
    passedRound(rows, u"e"_s, Today, 20, 6, Mode::Agari, 10'000);   // another 段
    rows.append(row(Today, 7, 1, false, 1.0, u"f"_s, Mode::Agari)); // not passed
    const QList<BestPoint> expected{{Today.addDays(-2), 30.0}, {Today, 21.5}};
    QCOMPARE(bestTimes(rows, 7, Mode::Agari), expected);
    QCOMPARE(bestTimes(rows, 7, Mode::Sagari), (QList<BestPoint>{{Today, 20.0}}));
    QVERIFY(bestTimes(rows, 7, Mode::Barabara).isEmpty());
}

void ProgressTest::nigateWithItsLastThreeAnswers() {
    QList<RecordedAnswer> rows;
    for (double s : {1.0, 2.0, 6.5, 1.5}) // slow among the last three
        rows << row(Today, 8, 7, true, s);
    rows << row(Today, 6, 7, false) << row(Today, 2, 2, true);
    const QList<NigateFact> n = nigateFacts(rows);
    QCOMPARE(n.size(), 2);
    QCOMPARE(n[0].fact, (Fact{6, 7})); // table order
    QCOMPARE(n[0].lastThree.size(), 1);
    QCOMPARE(n[1].fact, (Fact{8, 7}));
    QCOMPARE(n[1].lastThree.size(), 3);
    QCOMPARE(n[1].lastThree[0].seconds, 2.0);
    QCOMPARE(n[1].lastThree[2].seconds, 1.5);
    // Why each is にがて.
    QVERIFY(n[0].wrong() && !n[0].slow());
    QVERIFY(!n[1].wrong() && n[1].slow());
}

void ProgressTest::cards() {
    QList<RecordedAnswer> rows;
    for (Mode m : {Mode::Agari, Mode::Sagari, Mode::Barabara})
        passedRound(rows, u"3"_s + drill::modeKey(m), Today, 10 + int(m), 3, m, 40'000);
    passedRound(rows, u"3 again"_s, Today, 15, 3, Mode::Agari, 35'500);
    passedRound(rows, u"5"_s, Today, 16, 5, Mode::Sagari, 50'000);
    passedRound(rows, u"review"_s, Today, 17, 6, Mode::Review, 20'000); // earns nothing
    Card card = cardFor(u"たろう"_s, rows, Today);
    QCOMPARE(card.name, u"たろう"_s);
    QCOMPARE(card.date, Today);
    QVERIFY(card.dans[3].hanamaru());
    QCOMPARE(card.dans[3].bestMs[0], 35'500);
    QCOMPARE(card.dans[3].bestMs[1], 40'000);
    QVERIFY(!card.dans[5].hanamaru());
    QCOMPARE(card.dans[5].stamps, (std::array<bool, 3>{false, true, false}));
    QCOMPARE(card.dans[5].bestMs[0], -1);
    QCOMPARE(card.dans[6].stamps, (std::array<bool, 3>{}));
    QVERIFY(!card.meijin());
    QCOMPARE(secondsText(35'500), u"35.5びょう"_s);
    QCOMPARE(adultSecondsText(35'500), u"35.5秒"_s);
    QCOMPARE(adultSecondsText(-1), u"―"_s);
    QCOMPARE(secondsText(-1), u"―"_s);
    for (int dan = 1; dan <= 9; ++dan)
        for (Mode m : {Mode::Agari, Mode::Sagari, Mode::Barabara})
            passedRound(rows, u"%1%2"_s.arg(dan).arg(int(m)), Today, 20, dan, m, 30'000);
    card = cardFor(u"たろう"_s, rows, Today);
    QVERIFY(card.meijin());
}

void ProgressTest::csvRoundTrip() {
    // Rounds numbered per child in the order started, whatever their ids.
    QList<RecordedAnswer> taro{row(Today, 7, 8, true, 2.25, u"zz-second"_s),
                               row(Today, 7, 9, false, 3.5, u"zz-second"_s)};
    taro.prepend(
        {u"aa-first"_s, at(Today, 9), at(Today, 9) + 4000, Fact{2, 2}, Mode::Sagari, true, 1.0});
    QList<ChildRows> children{
        {u"たろう"_s, taro},
        {u"Hana"_s, {row(Today.addDays(-1), 3, 4, false, 6.0, u"say \"hi\""_s, Mode::Barabara)}}};
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(writeCsv(buffer, children));
    const QByteArray bytes = buffer.data();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(parseCsvLine(lines[0]), csvHeader());
    // A local date and time a spreadsheet reads as one, the offset beside it.
    QCOMPARE(parseCsvLine(lines[1]),
             (QStringList{u"たろう"_s, u"2026-12-15 09:00:04"_s, u"UTC+09:00"_s, u"1"_s,
                          u"さがり"_s, u"2"_s, u"2"_s, u"せいかい"_s, u"1.00"_s}));
    QCOMPARE(parseCsvLine(lines[2]),
             (QStringList{u"たろう"_s, u"2026-12-15 17:00:01"_s, u"UTC+09:00"_s, u"2"_s,
                          u"あがり"_s, u"7"_s, u"8"_s, u"せいかい"_s, u"2.25"_s}));
    QCOMPARE(parseCsvLine(lines[4])[3], u"1"_s); // Hana's own first round
    // Read back and written again, every line is the same.
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const std::optional<CsvAnswer> a = csvAnswer(parseCsvLine(lines[k]));
        QVERIFY2(a, qPrintable(lines[k]));
        QCOMPARE(csvFields(*a), parseCsvLine(lines[k]));
    }
    const CsvAnswer first = *csvAnswer(parseCsvLine(lines[2]));
    QCOMPARE(first.at.toMSecsSinceEpoch(), (at(Today) + 1000) / 1000 * 1000);
    QCOMPARE(first.fact, (Fact{7, 8}));
    QVERIFY(first.right);
    QCOMPARE(first.seconds, 2.25);
    // What is not a line of ours.
    QVERIFY(!csvAnswer(csvHeader()));
    QVERIFY(!csvAnswer({u"a"_s}));
    QStringList badOffset = parseCsvLine(lines[2]);
    badOffset[2] = u"9h"_s;
    QVERIFY(!csvAnswer(badOffset));
}

void ProgressTest::csvWithoutAnswersIsTheHeaderAlone() {
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(writeCsv(buffer, {}));
    QCOMPARE(buffer.data(), "\xEF\xBB\xBF" + (csvHeader().join(u',') + u"\r\n"_s).toUtf8());
    QBuffer closed; // a device that takes nothing
    QVERIFY(!writeCsv(closed, {{u"たろう"_s, {row(Today, 1, 1, true)}}}));
}

QTEST_GUILESS_MAIN(ProgressTest)
#include "tst_progress.moc"
