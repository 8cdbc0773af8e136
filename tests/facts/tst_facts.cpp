/*
 * Checks the texts and names derived from a multiplication fact. Chosen facts are compared with
 * their full captions, readings and file names, while two loops over all 81 facts check rules that
 * hold for the whole table. runFactTableTests() hands the class to testing::run(), which skips it
 * when the command line names only functions of other classes.
 */
#include "facts/Facts.h"
#include "testmain.h"

#include <QTest>

using namespace facts;
using namespace Qt::Literals::StringLiterals;

class FactTableTest : public QObject {
    Q_OBJECT
private slots:
    void derivedTexts_data();
    void derivedTexts();
    void readingsHaveThreeParts();
    void controlNamesGiveTheFactBack();
};

void FactTableTest::derivedTexts_data() {
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("practice");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("button");

    // The table caption pads the product to three places, so the numbers line up in a column; the
    // explanation puts a single space before it.
    QTest::newRow("first fact") << 1 << 1 << u"1×1=  1"_s << u"1×1="_s
                                << u"1×1= 1 ( いち　いちが　いち )"_s << u"#1_1.wav"_s << u"LBl11"_s
                                << u"Btn11"_s;
    QTest::newRow("single digit, two spaces")
        << 2 << 3 << u"2×3=  6"_s << u"2×3="_s << u"2×3= 6 ( に　さんが　ろく )"_s << u"#2_3.wav"_s
        << u"LBl23"_s << u"Btn23"_s;
    QTest::newRow("ten fills the field")
        << 2 << 5 << u"2×5= 10"_s << u"2×5="_s << u"2×5= 10 ( に　ご　じゅう )"_s << u"#2_5.wav"_s
        << u"LBl25"_s << u"Btn25"_s;
    // Two different factors show a swap that the product, 12 either way, would hide.
    QTest::newRow("column before row")
        << 3 << 4 << u"3×4= 12"_s << u"3×4="_s << u"3×4= 12 ( さん　し　じゅうに )"_s
        << u"#3_4.wav"_s << u"LBl34"_s << u"Btn34"_s;
    QTest::newRow("sound change さざん")
        << 3 << 3 << u"3×3=  9"_s << u"3×3="_s << u"3×3= 9 ( さ　ざんが　く )"_s << u"#3_3.wav"_s
        << u"LBl33"_s << u"Btn33"_s;
    // Here the first factor's reading changes as well, はっ for はち, so readings cannot be joined
    // from fixed number names.
    QTest::newRow("sound change はっぱ")
        << 8 << 8 << u"8×8= 64"_s << u"8×8="_s << u"8×8= 64 ( はっ　ぱ　ろくじゅうし )"_s
        << u"#8_8.wav"_s << u"LBl88"_s << u"Btn88"_s;
    QTest::newRow("seven eights") << 7 << 8 << u"7×8= 56"_s << u"7×8="_s
                                  << u"7×8= 56 ( しち　は　ごじゅうろく )"_s << u"#7_8.wav"_s
                                  << u"LBl78"_s << u"Btn78"_s;
    QTest::newRow("nine eights") << 9 << 8 << u"9×8= 72"_s << u"9×8="_s
                                 << u"9×8= 72 ( く　は　ななじゅうに )"_s << u"#9_8.wav"_s
                                 << u"LBl98"_s << u"Btn98"_s;
    QTest::newRow("last fact") << 9 << 9 << u"9×9= 81"_s << u"9×9="_s
                               << u"9×9= 81 ( く　く　はちじゅういち )"_s << u"#9_9.wav"_s
                               << u"LBl99"_s << u"Btn99"_s;
}

void FactTableTest::derivedTexts() {
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(QString, table);
    QFETCH(QString, practice);
    QFETCH(QString, explanation);
    QFETCH(QString, voice);
    QFETCH(QString, label);
    QFETCH(QString, button);

    QCOMPARE(product(i, j), i * j);
    QCOMPARE(tableCaption(i, j), table);
    QCOMPARE(practiceCaption(i, j), practice);
    QCOMPARE(explanationLine(i, j), explanation);
    QCOMPARE(voiceFileName(i, j), voice);
    QCOMPARE(labelName(i, j), label);
    QCOMPARE(buttonName(i, j), button);
}

// Catches a typo in any of the 81 readings without restating the table.
void FactTableTest::readingsHaveThreeParts() {
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            const QString text = reading(i, j);
            const QString where = u"(%1, %2) %3"_s.arg(i).arg(j).arg(text);
            // U+3000 is the full-width space between the parts. split() keeps empty parts, so a
            // doubled space fails the count of three.
            const QStringList parts = text.split(QChar(0x3000));
            QVERIFY2(parts.size() == 3, qPrintable(where));
            for (const QString& part : parts) {
                QVERIFY2(!part.isEmpty(), qPrintable(where));
                for (QChar c : part) // hiragana only: no stray ASCII or full-width space
                    QVERIFY2(c.unicode() >= 0x3041 && c.unicode() <= 0x309F, qPrintable(where));
            }
            // The second part ends in が exactly when the product has one digit: 2×3 = 6 has さんが,
            // 2×5 = 10 has plain ご.
            const bool particle = parts[1].endsWith(u'が');
            QVERIFY2(particle == (i * j < 10), qPrintable(where));
        }
    }
}

void FactTableTest::controlNamesGiveTheFactBack() {
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            // The factors are read back out of a control's name, so both kinds of name must
            // survive the round trip for every fact.
            QCOMPARE(factFromName(labelName(i, j)), (Fact{i, j}));
            QCOMPARE(factFromName(buttonName(i, j)), (Fact{i, j}));
            // Three letters and two digits, as in LBl23; the length stays fixed because both
            // factors are single digits.
            QCOMPARE(labelName(i, j).size(), 5);
        }
    }
}

// The class is local to this source, so the executable's main reaches it through this function.
int runFactTableTests(int argc, char** argv) {
    FactTableTest test;
    return testing::run(test, argc, argv);
}

#include "tst_facts.moc"
