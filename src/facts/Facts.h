#pragma once
// The 81 facts of the 9×9 table: readings, column colours and the texts and
// names derived from a fact (i, j). i is the first factor and always the column.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace facts {

struct Fact {
    int i = 0;
    int j = 0;
    friend bool operator==(const Fact&, const Fact&) = default;
};

// Stored in the order (1,1), (1,2) … (9,9); use reading() to index by fact.
extern const std::array<const char16_t*, 81> Readings;

// Background colour of each column as 0xRRGGBB, column 1 first.
inline constexpr std::array<std::uint32_t, 9> ColumnColors = {
    0x999999, 0xCCCCCC, 0xCC66CC, 0x6666CC, 0x66CCCC, 0x66CC66, 0xCCCC66, 0xCC6666, 0xEEEEEE,
};

inline int product(int i, int j) {
    return i * j;
}

QString reading(int i, int j);
QString tableCaption(int i, int j);    // "3×4= 12", "2×3=  6"
QString practiceCaption(int i, int j); // "3×4="
QString explanationLine(int i, int j); // "3×4= 12 ( さん　し　じゅうに )"
QString voiceFileName(int i, int j);   // "#3_4.wav"
QString labelName(int i, int j);       // "LBl34"
QString buttonName(int i, int j);      // "Btn34"

// Characters 4 and 5 of a fact control name are the digits of i and j.
Fact factFromName(QStringView name);

} // namespace facts
