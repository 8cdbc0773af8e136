/*
 * Holds the spoken reading of each fact and builds the captions, file names and control names that
 * belong to a fact. Everything is computed from i and j on demand, with no state beyond the
 * constant table. Names also work backwards: factFromName() recovers the fact from what
 * labelName() or buttonName() produced, so the three must agree on the layout.
 */
#include "Facts.h"

namespace facts {

// Three parts separated by U+3000: first factor, second factor, product. drill::questionReading()
// splits on that character, so an ordinary space would break it. The second part ends in が just
// where the product has one digit.
const std::array<const char16_t*, 81> Readings = {
    // i = 1
    u"いち　いちが　いち",
    u"いち　にが　に",
    u"いち　さんが　さん",
    u"いち　しが　し",
    u"いち　ごが　ご",
    u"いち　ろくが　ろく",
    u"いち　しちが　しち",
    u"いち　はちが　はち",
    u"いち　くが　く",
    // i = 2
    u"に　いちが　に",
    u"に　にんが　し",
    u"に　さんが　ろく",
    u"に　しが　はち",
    u"に　ご　じゅう",
    u"に　ろく　じゅうに",
    u"に　しち　じゅうし",
    u"に　はち　じゅうろく",
    u"に　く　じゅうはち",
    // i = 3
    u"さん　いちが　さん",
    u"さん　にが　ろく",
    u"さ　ざんが　く",
    u"さん　し　じゅうに",
    u"さん　ご　じゅうご",
    u"さぶ　ろく　じゅうはち",
    u"さん　しち　にじゅういち",
    u"さん　ぱ　にじゅうし",
    u"さん　く　にじゅうしち",
    // i = 4
    u"し　いちが　し",
    u"し　にが　はち",
    u"し　さん　じゅうに",
    u"し　し　じゅうろく",
    u"し　ご　にじゅう",
    u"し　ろく　にじゅうし",
    u"し　しち　にじゅうはち",
    u"し　は　さんじゅうに",
    u"し　く　さんじゅうろく",
    // i = 5
    u"ご　いちが　ご",
    u"ご　に　じゅう",
    u"ご　さん　じゅうご",
    u"ご　し　にじゅう",
    u"ご　ご　にじゅうご",
    u"ご　ろく　さんじゅう",
    u"ご　しち　さんじゅうご",
    u"ご　は　しじゅう",
    u"ごっ　く　しじゅうご",
    // i = 6
    u"ろく　いちが　ろく",
    u"ろく　に　じゅうに",
    u"ろく　さん　じゅうはち",
    u"ろく　し　にじゅうし",
    u"ろく　ご　さんじゅう",
    u"ろく　ろく　さんじゅうろく",
    u"ろく　しち　しじゅうに",
    u"ろく　は　しじゅうはち",
    u"ろっ　く　ごじゅうし",
    // i = 7
    u"しち　いちが　しち",
    u"しち　に　じゅうし",
    u"しち　さん　にじゅういち",
    u"しち　し　にじゅうはち",
    u"しち　ご　さんじゅうご",
    u"しち　ろく　しじゅうに",
    u"しち　しち　しじゅうく",
    u"しち　は　ごじゅうろく",
    u"しち　く　ろくじゅうさん",
    // i = 8
    u"はち　いちが　はち",
    u"はち　に　じゅうろく",
    u"はち　さん　にじゅうし",
    u"はち　し　さんじゅうに",
    u"はち　ご　しじゅう",
    u"はち　ろく　しじゅうはち",
    u"はち　しち　ごじゅうろく",
    u"はっ　ぱ　ろくじゅうし",
    u"はっ　く　しちじゅうに",
    // i = 9
    u"く　いちが　く",
    u"く　に　じゅうはち",
    u"く　さん　にじゅうしち",
    u"く　し　さんじゅうろく",
    u"く　ご　しじゅうご",
    u"く　ろく　ごじゅうし",
    u"く　しち　ろくじゅうさん",
    u"く　は　ななじゅうに",
    u"く　く　はちじゅういち",
};

// Both factors must be 1..9. For 7 × 6 the index is 6 * 9 + 5 = 59.
QString reading(int i, int j) {
    return QString::fromUtf16(Readings[static_cast<std::size_t>((i - 1) * 9 + (j - 1))]);
}

QString tableCaption(int i, int j) {
    // "%d×%d= %2d": the product right-aligned in two characters.
    return QStringLiteral("%1×%2= %3").arg(i).arg(j).arg(product(i, j), 2);
}

QString practiceCaption(int i, int j) {
    return QStringLiteral("%1×%2=").arg(i).arg(j);
}

QString explanationLine(int i, int j) {
    return practiceCaption(i, j) + u' ' + QString::number(product(i, j)) + QStringLiteral(" ( ") +
           reading(i, j) + QStringLiteral(" )");
}

QString voiceFileName(int i, int j) {
    return QStringLiteral("#%1_%2.wav").arg(i).arg(j);
}

QString labelName(int i, int j) {
    return QStringLiteral("LBl%1%2").arg(i).arg(j);
}

QString buttonName(int i, int j) {
    return QStringLiteral("Btn%1%2").arg(i).arg(j);
}

// Needs at least five characters. "Btn34" has its digits at indexes 3 and 4 and gives {3, 4}; a
// character that is no digit gives -1.
Fact factFromName(QStringView name) {
    return {name.at(3).digitValue(), name.at(4).digitValue()};
}

} // namespace facts
