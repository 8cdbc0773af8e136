#include "facts/QuizSheet.h"
#include "facts/RandomSource.h"
#include "sequence.h"
#include "testmain.h"

#include <QTest>

#include <vector>

using namespace facts;
using namespace Qt::Literals::StringLiterals;

namespace {

using testing::SequenceRandom;

QuizSheet solvedSheet() {
    QuizSheet sheet;
    setUpHeaders(sheet);
    for (int col = 1; col <= 9; ++col)
        for (int row = 1; row <= 9; ++row)
            sheet.setCell(col, row, markedText());
    return sheet;
}

} // namespace

class QuizSheetTest : public QObject {
    Q_OBJECT
private slots:
    void headers();
    void givenTexts_data();
    void givenTexts();
    void problemDrawsColumnByColumn();
    void problemKeepsHeadersAndDiscardsAnswers();
    void aboutSixtyOnePercentGiven();
    void checkOneCell_data();
    void checkOneCell();
    void freshProblemMarksOnlyGivenCells();
    void correctedAnswerIsMarkedOnRecheck();
    void solvedSheetStaysSolved();
};

void QuizSheetTest::headers() {
    QuizSheet sheet;
    setUpHeaders(sheet);
    QCOMPARE(sheet.cell(0, 0), QString());
    for (int n = 1; n <= 9; ++n) {
        QCOMPARE(sheet.cell(0, n), u"  "_s + QString::number(n));
        QCOMPARE(sheet.cell(n, 0), u"  "_s + QString::number(n));
    }
    QCOMPARE(sheet.cell(1, 1), QString()); // answer cells untouched
}

void QuizSheetTest::givenTexts_data() {
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << u"  1 "_s;
    QTest::newRow("9") << 9 << u"  9 "_s;
    QTest::newRow("10") << 10 << u" 10 "_s;
    QTest::newRow("81") << 81 << u" 81 "_s;
}

void QuizSheetTest::givenTexts() {
    QFETCH(int, product);
    QFETCH(QString, text);
    QCOMPARE(givenText(product), text);
}

void QuizSheetTest::problemDrawsColumnByColumn() {
    // Draw k decides cell (k / 9 + 1, k % 9 + 1); 60 is the last value that gives.
    std::vector<int> values;
    for (int k = 0; k < 81; ++k)
        values.push_back(k % 3 == 0 ? 60 : (k % 3 == 1 ? 61 : (k * 7) % 100));
    SequenceRandom random(values);
    QuizSheet sheet;
    makeProblem(sheet, random);

    QCOMPARE(random.drawn(), std::size_t(81));
    for (int k = 0; k < 81; ++k) {
        const int col = k / 9 + 1;
        const int row = k % 9 + 1;
        const QString expected = values[std::size_t(k)] <= 60 ? givenText(col * row) : u" "_s;
        QVERIFY2(sheet.cell(col, row) == expected,
                 qPrintable(u"cell (%1, %2): '%3'"_s.arg(col).arg(row).arg(sheet.cell(col, row))));
    }
}

void QuizSheetTest::problemKeepsHeadersAndDiscardsAnswers() {
    QuizSheet sheet = solvedSheet();
    sheet.setCell(3, 4, u"99"_s);
    SequenceRandom allBlank({99});
    makeProblem(sheet, allBlank);
    for (int n = 1; n <= 9; ++n) {
        QCOMPARE(sheet.cell(0, n), headerText(n));
        QCOMPARE(sheet.cell(n, 0), headerText(n));
    }
    for (int col = 1; col <= 9; ++col)
        for (int row = 1; row <= 9; ++row)
            QCOMPARE(sheet.cell(col, row), u" "_s);
}

void QuizSheetTest::aboutSixtyOnePercentGiven() {
    ClockRandom random;
    random.seed(20261215);
    QuizSheet sheet;
    int given = 0;
    const int problems = 2000;
    for (int p = 0; p < problems; ++p) {
        makeProblem(sheet, random);
        for (int col = 1; col <= 9; ++col)
            for (int row = 1; row <= 9; ++row)
                given += sheet.cell(col, row) != blankText();
    }
    const double share = double(given) / (problems * 81.0);
    QVERIFY2(share > 0.60 && share < 0.62, qPrintable(QString::number(share)));
}

void QuizSheetTest::checkOneCell_data() {
    // Cell (3, 4) expects 12; every other cell is already solved.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("complete");

    const QString marked = markedText();
    QTest::newRow("blank stays blank") << u" "_s << u" "_s << false;
    QTest::newRow("empty stays empty") << u""_s << u""_s << false;
    QTest::newRow("given text") << u" 12 "_s << marked << true;
    QTest::newRow("ascii") << u"12"_s << marked << true;
    QTest::newRow("plus sign") << u"+12"_s << marked << true;
    QTest::newRow("spaces around") << u" 12 "_s << marked << true;
    QTest::newRow("tab and newline around") << u"\t12\n"_s << marked << true;
    QTest::newRow("full-width digits") << u"１２"_s << marked << true;
    QTest::newRow("full-width sign") << u"＋１２"_s << marked << true;
    QTest::newRow("ideographic space before") << u"　12"_s << marked << true;
    QTest::newRow("ideographic space after") << u"12　"_s << u"12　"_s << false;
    QTest::newRow("hexadecimal") << u"$C"_s << marked << true;
    QTest::newRow("circle typed") << u"○"_s << u"○"_s << true;
    QTest::newRow("circle with spaces") << u"  ○ "_s << u"  ○ "_s << true;
    QTest::newRow("zero") << u"0"_s << u"0"_s << false;
    QTest::newRow("wrong number") << u"13"_s << u"13"_s << false;
    QTest::newRow("negative") << u"-12"_s << u"-12"_s << false;
    QTest::newRow("letters") << u"twelve"_s << u"twelve"_s << false;
    QTest::newRow("circled digits are not digits") << u"①②"_s << u"①②"_s << false;
    QTest::newRow("space inside") << u"1 2"_s << u"1 2"_s << false;
}

void QuizSheetTest::checkOneCell() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, complete);

    QuizSheet sheet = solvedSheet();
    sheet.setCell(3, 4, typed);
    QCOMPARE(checkAnswers(sheet), complete);
    QCOMPARE(sheet.cell(3, 4), after);
    QCOMPARE(sheet.cell(4, 3), markedText());
}

void QuizSheetTest::freshProblemMarksOnlyGivenCells() {
    std::vector<int> values;
    for (int k = 0; k < 81; ++k)
        values.push_back((k * 37) % 100);
    SequenceRandom random(values);
    QuizSheet sheet;
    setUpHeaders(sheet);
    makeProblem(sheet, random);
    const QuizSheet before = sheet;

    QCOMPARE(checkAnswers(sheet), false);
    for (int col = 1; col <= 9; ++col) {
        for (int row = 1; row <= 9; ++row) {
            const QString expected =
                before.cell(col, row) == blankText() ? blankText() : markedText();
            QCOMPARE(sheet.cell(col, row), expected);
        }
    }
    QCOMPARE(sheet.cell(0, 5), headerText(5));
}

void QuizSheetTest::correctedAnswerIsMarkedOnRecheck() {
    QuizSheet sheet = solvedSheet();
    sheet.setCell(9, 9, u"80"_s);
    sheet.setCell(1, 1, u" "_s);
    QCOMPARE(checkAnswers(sheet), false);
    QCOMPARE(sheet.cell(9, 9), u"80"_s);

    sheet.setCell(9, 9, u"８１"_s);
    QCOMPARE(checkAnswers(sheet), false); // (1, 1) is still blank
    QCOMPARE(sheet.cell(9, 9), markedText());

    sheet.setCell(1, 1, u"1"_s);
    QCOMPARE(checkAnswers(sheet), true);
    QCOMPARE(sheet.cell(1, 1), markedText());
}

void QuizSheetTest::solvedSheetStaysSolved() {
    QuizSheet sheet = solvedSheet();
    QVERIFY(checkAnswers(sheet));
    QVERIFY(checkAnswers(sheet));
    for (int col = 1; col <= 9; ++col)
        for (int row = 1; row <= 9; ++row)
            QCOMPARE(sheet.cell(col, row), markedText());
}

int runQuizSheetTests(int argc, char** argv) {
    QuizSheetTest test;
    return testing::run(test, argc, argv);
}

#include "tst_quizsheet.moc"
