#pragma once
// The small text services the quiz check relies on: trimming, the
// full-width-to-half-width mapping and 32-bit integer parsing.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace facts {

// Removes leading and trailing code units of U+0020 or below; U+3000 stays.
QString trimControlAndSpace(QStringView text);

// U+FF01..U+FF5E become U+0021..U+007E and U+3000 becomes U+0020; every other
// character is kept as it is (no compatibility folding: "①" stays "①").
QString toHalfWidth(QStringView text);

// The other way, for what children read: U+0021..U+007E become U+FF01..U+FF5E
// ("7×6=" → "７×６＝"); every other character, the space included, is kept.
QString toFullWidth(QStringView text);

// Optional leading ASCII spaces, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may follow.
// Decimal must fit in 32 bits; hexadecimal of up to eight digits is taken as a
// two's-complement pattern.
std::optional<std::int32_t> parseInt32(QStringView text);

} // namespace facts
