// What the program hands the Japanese voice: its own words in kana, Latin
// words in katakana, decimal points and days said; what is not its own (a
// child's name) left as it is.
#include "speech/Readings.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Each test function runs once for each row of the _data function of the same name, and the
// reading must match to the last space.
class ReadingsTest : public QObject {
    Q_OBJECT
private slots:
    void readAloud_data();
    void readAloud();
    void characterName_data();
    void characterName();
    void keyName_data();
    void keyName();
};

void ReadingsTest::readAloud_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("said");
    // The 7 and the day sign are read together as one word, and the full-width spaces stay where
    // they were.
    QTest::newRow("words of the views") << u"期間　過去7日間"_s << u"きかん　かこ　なのかかん"_s;
    QTest::newRow("the longer word first") << u"子どもの名前"_s << u"こどものなまえ"_s;
    QTest::newRow("a kanji inside a longer word")
        << u"マスをクリックしてから数字の"_s << u"マスをクリックしてからすうじの"_s;
    QTest::newRow("one pupil") << u"にがての子　1人"_s << u"にがてのこ　ひとり"_s;
    // The text ends in the same two characters as the row above, but the digit before them makes
    // it another number, so the digits stay and only the counter turns into kana.
    QTest::newRow("not the 1 of 21") << u"21人"_s << u"21にん"_s;
    // The point is spoken as a word with a full-width space on each side; the digits are left for
    // the voice.
    QTest::newRow("a decimal point") << u"56.3びょう"_s << u"56　てん　3びょう"_s;
    // No digit follows this period, so it stays a period.
    QTest::newRow("a period that ends a word") << u"ver. 1"_s << u"バージョン. 1"_s;
    // PDF touches kana on its right and is still replaced: only Latin neighbours make a word part
    // of a longer one.
    QTest::newRow("Latin words") << u"Enter で　つぎへ　PDFに保存"_s
                                 << u"エンター で　つぎへ　ピーディーエフにほぞん"_s;
    QTest::newRow("a Latin word inside another is a name") << u"Kenter"_s << u"Kenter"_s;
    // Only the word for "name" is the program's own, so the kanji before it must come through
    // unchanged.
    QTest::newRow("a name in kanji, spoken as written") << u"龍之介の名前"_s << u"龍之介のなまえ"_s;
    QTest::newRow("days of the month") << u"12月9日"_s << u"12がつここのか"_s;
    // The day is split into 10 and the special reading of the 4th, with a space to keep them
    // apart.
    QTest::newRow("the 14th") << u"14日"_s << u"10　よっか"_s;
    QTest::newRow("the 20th") << u"20日"_s << u"はつか"_s;
    // The 1 at the end must not get the reading of the 1st; the number stays whole and takes the
    // regular ending.
    QTest::newRow("the 31st") << u"31日"_s << u"31にち"_s;
    // Text already in kana must pass through without change.
    QTest::newRow("kana untouched") << u"いち　いちが　いち"_s << u"いち　いちが　いち"_s;
}

void ReadingsTest::readAloud() {
    QFETCH(QString, shown);
    QFETCH(QString, said);
    QCOMPARE(speech::readAloud(shown), said);
}

void ReadingsTest::characterName_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("said");
    QTest::newRow("a digit") << u"7"_s << u"すうじの　7"_s;
    QTest::newRow("a mark with a name") << u"＠"_s << u"アットマーク"_s;
    QTest::newRow("a space, which is no silence") << u" "_s << u"スペース"_s;
    // A character without a name of its own gets the general word for a mark, so the result is
    // never empty.
    QTest::newRow("a mark with none of ours") << u"¤"_s << u"きごう"_s;
    // One character on the screen, but two QChars in a QString. It must still give a single word.
    QTest::newRow("an emoji") << u"😀"_s << u"きごう"_s;
}

void ReadingsTest::characterName() {
    QFETCH(QString, character);
    QFETCH(QString, said);
    QCOMPARE(speech::characterName(character), said);
}

void ReadingsTest::keyName_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("said");
    QTest::newRow("a letter") << u"Q"_s << u"キュー"_s;
    // The letter is named and the digit stays a digit.
    QTest::newRow("a function key") << u"F7"_s << u"エフ7"_s;
    QTest::newRow("a word") << u"Esc"_s << u"エスケープ"_s;
    // The modifier is already in kana and is kept; the key after the full-width space is named as
    // it would be alone.
    QTest::newRow("with a modifier in words") << u"コントロール　Q"_s << u"コントロール　キュー"_s;
}

void ReadingsTest::keyName() {
    QFETCH(QString, key);
    QFETCH(QString, said);
    QCOMPARE(speech::keyName(key), said);
}

QTEST_GUILESS_MAIN(ReadingsTest)
#include "tst_readings.moc"
