/*
 * Cleans up typed text and reads numbers from it. quiz cells pass through trimControlAndSpace(),
 * toHalfWidth() and parseInt32() in that order, because the parser knows ASCII digits only and
 * stops at trailing spaces. The functions keep no state.
 */
#include "TextServices.h"

namespace facts {

// Strips U+0000 to U+0020 at both ends; the ideographic space U+3000 stays. Text made up of such
// characters gives an empty string.
QString trimControlAndSpace(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString toHalfWidth(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The full-width forms run parallel to ASCII 0x21..0x7E, so a fixed shift converts them:
        // U+FF11 becomes 0x31, the digit 1.
        if (u >= 0xFF01 && u <= 0xFF5E)
            out.append(QChar(char16_t(u - 0xFF01 + 0x21)));
        else if (u == 0x3000)
            out.append(QChar(u' '));
        else
            out.append(c);
    }
    return out;
}

// Not an exact inverse of toHalfWidth(): an ASCII space stays as it is and does not become U+3000.
QString toFullWidth(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out.append(u >= 0x21 && u <= 0x7E ? QChar(char16_t(u - 0x21 + 0xFF01)) : c);
    }
    return out;
}

namespace {

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int32_t> parseInt32(QStringView text) {
    qsizetype p = 0;
    const qsizetype n = text.size();
    while (p < n && text[p] == u' ')
        ++p;

    bool negative = false;
    if (p < n && (text[p] == u'+' || text[p] == u'-')) {
        negative = text[p] == u'-';
        ++p;
    }

    bool hex = false;
    if (p < n && (text[p] == u'$' || text[p] == u'x' || text[p] == u'X')) {
        hex = true;
        p += 1;
    } else if (p + 1 < n && text[p] == u'0' && (text[p + 1] == u'x' || text[p + 1] == u'X')) {
        hex = true;
        p += 2;
    }
    // Nothing left after sign and prefix, as in "", "-" or "0x", is no number.
    if (p == n)
        return std::nullopt;

    if (hex) {
        // Eight digits fill 32 bits, so the shifts below lose nothing; leading zeros count towards
        // the eight.
        if (n - p > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (; p < n; ++p) {
            const int d = hexValue(text[p].unicode());
            if (d < 0)
                return std::nullopt;
            pattern = pattern << 4 | static_cast<std::uint32_t>(d);
        }
        // Negated as unsigned, where wrapping is defined. The bits are then read as signed:
        // "$FFFFFFFF" and "-$1" both give -1.
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }

    // Accumulate the magnitude in 64 bits and check the signed range once.
    std::int64_t magnitude = 0;
    for (; p < n; ++p) {
        const char16_t c = text[p].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Lets 2147483648 through because "-2147483648" is valid; without the minus sign the check
        // after the loop refuses it. Testing at each digit also keeps long input from overflowing
        // 64 bits.
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace facts
