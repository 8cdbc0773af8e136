#include "facts/TextServices.h"
#include "testmain.h"

#include <QTest>

#include <optional>

using namespace facts;
using namespace Qt::Literals::StringLiterals;

class TextServiceTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void trim_data();
    void trim();
    void halfWidth_data();
    void halfWidth();
    void fullWidth_data();
    void fullWidth();
};

void TextServiceTest::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<int>("value");

    QTest::newRow("empty") << u""_s << false << 0;
    QTest::newRow("only spaces") << u"   "_s << false << 0;
    QTest::newRow("zero") << u"0"_s << true << 0;
    QTest::newRow("decimal") << u"12"_s << true << 12;
    QTest::newRow("leading zeros") << u"007"_s << true << 7;
    QTest::newRow("leading spaces skipped") << u"  12"_s << true << 12;
    QTest::newRow("trailing space fails") << u"12 "_s << false << 0;
    QTest::newRow("tab is not a space") << u"\t12"_s << false << 0;
    QTest::newRow("plus") << u"+12"_s << true << 12;
    QTest::newRow("minus") << u"-12"_s << true << -12;
    QTest::newRow("sign alone") << u"+"_s << false << 0;
    QTest::newRow("space after sign") << u"- 5"_s << false << 0;
    QTest::newRow("double sign") << u"+-5"_s << false << 0;
    QTest::newRow("letters after digits") << u"1a"_s << false << 0;
    QTest::newRow("max") << u"2147483647"_s << true << 2147483647;
    QTest::newRow("max plus one") << u"2147483648"_s << false << 0;
    QTest::newRow("min") << u"-2147483648"_s << true << int(-2147483647 - 1);
    QTest::newRow("min minus one") << u"-2147483649"_s << false << 0;
    QTest::newRow("very long") << u"99999999999999999999"_s << false << 0;
    QTest::newRow("dollar hex") << u"$FF"_s << true << 255;
    QTest::newRow("x hex") << u"xff"_s << true << 255;
    QTest::newRow("X hex mixed case") << u"XfF"_s << true << 255;
    QTest::newRow("0x hex") << u"0x10"_s << true << 16;
    QTest::newRow("0X hex") << u"0X10"_s << true << 16;
    QTest::newRow("negative hex") << u"-$10"_s << true << -16;
    QTest::newRow("eight hex digits wrap") << u"$FFFFFFFF"_s << true << -1;
    QTest::newRow("top bit pattern") << u"$80000000"_s << true << int(-2147483647 - 1);
    QTest::newRow("nine hex digits") << u"$100000000"_s << false << 0;
    QTest::newRow("prefix alone") << u"$"_s << false << 0;
    QTest::newRow("0x alone") << u"0x"_s << false << 0;
    QTest::newRow("bad hex digit") << u"0x1g"_s << false << 0;
    QTest::newRow("full-width digits are not parsed") << u"１２"_s << false << 0;
}

void TextServiceTest::parse() {
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(int, value);
    const std::optional<std::int32_t> result = parseInt32(text);
    QCOMPARE(result.has_value(), parses);
    if (parses)
        QCOMPARE(*result, value);
}

void TextServiceTest::trim_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("spaces") << u"  12 "_s << u"12"_s;
    QTest::newRow("controls") << u"\x01\t12\r\n\x1f"_s << u"12"_s;
    QTest::newRow("inner space kept") << u" 1 2 "_s << u"1 2"_s;
    QTest::newRow("ideographic space kept") << u"　12　"_s << u"　12　"_s;
    QTest::newRow("all spaces") << u"   "_s << u""_s;
}

void TextServiceTest::trim() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimControlAndSpace(text), trimmed);
}

void TextServiceTest::halfWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("converted");
    QTest::newRow("digits") << u"１２"_s << u"12"_s;
    QTest::newRow("sign and letters") << u"＋ａＺ＄"_s << u"+aZ$"_s;
    QTest::newRow("range ends") << u"！～"_s << u"!~"_s;
    QTest::newRow("just past the range") << u"｟"_s << u"｟"_s;
    QTest::newRow("ideographic space") << u"　"_s << u" "_s;
    QTest::newRow("circled digit unchanged") << u"①"_s << u"①"_s;
    QTest::newRow("circle unchanged") << u"○"_s << u"○"_s;
    QTest::newRow("ascii unchanged") << u"12 x"_s << u"12 x"_s;
}

void TextServiceTest::halfWidth() {
    QFETCH(QString, text);
    QFETCH(QString, converted);
    QCOMPARE(toHalfWidth(text), converted);
}

void TextServiceTest::fullWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("converted");
    QTest::newRow("a question") << u"7×6="_s << u"７×６＝"_s;
    QTest::newRow("range ends") << u"!~"_s << u"！～"_s;
    QTest::newRow("space kept") << u"1 2"_s << u"１ ２"_s;
    QTest::newRow("kana and full-width kept") << u"のだん１"_s << u"のだん１"_s;
}

void TextServiceTest::fullWidth() {
    QFETCH(QString, text);
    QFETCH(QString, converted);
    QCOMPARE(toFullWidth(text), converted);
    QCOMPARE(toHalfWidth(toFullWidth(text)), toHalfWidth(text)); // the two undo each other
}

int runTextServiceTests(int argc, char** argv) {
    TextServiceTest test;
    return testing::run(test, argc, argv);
}

#include "tst_textservices.moc"
