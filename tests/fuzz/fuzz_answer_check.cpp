// Any text in a cell: the check never crashes, and marks the cell exactly
// when the text stands for the product, by a reading written apart from the
// program's own.
#include "facts/QuizSheet.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::u16string trimmed(const std::u16string& typed) {
    std::size_t b = 0, e = typed.size();
    while (b < e && typed[b] <= 0x20)
        ++b;
    while (e > b && typed[e - 1] <= 0x20)
        --e;
    return typed.substr(b, e - b);
}

// The typed text as the check should read it, or nothing when it cannot.
std::optional<long long> referenceValue(const std::u16string& typed) {
    std::string ascii;
    for (char16_t c : trimmed(typed)) {
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = char16_t(c - 0xFEE0);
        else if (c == 0x3000)
            c = u' ';
        if (c >= 0x80)
            return std::nullopt;
        ascii += char(c);
    }
    std::size_t p = ascii.find_first_not_of(' ');
    if (p == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (ascii[p] == '+' || ascii[p] == '-')
        negative = ascii[p++] == '-';
    const std::string rest = ascii.substr(p);
    int base = 10;
    std::string digits = rest;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        digits = rest.substr(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        digits = rest.substr(2);
    }
    if (digits.empty())
        return std::nullopt;
    for (char c : digits)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c))
                         : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    if (base == 16) {
        if (digits.size() > 8)
            return std::nullopt;
        const auto pattern = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    errno = 0;
    const long long magnitude = std::strtoll(digits.c_str(), nullptr, 10);
    const long long value = negative ? -magnitude : magnitude;
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    facts::QuizSheet sheet;
    for (int col = 1; col <= 9; ++col)
        for (int row = 1; row <= 9; ++row)
            sheet.setCell(col, row, facts::markedText());
    sheet.setCell(3, 4, typed);

    const bool complete = facts::checkAnswers(sheet);
    const std::u16string text(reinterpret_cast<const char16_t*>(typed.utf16()),
                              std::size_t(typed.size()));
    const bool circle = trimmed(text) == u"○";
    const bool mark = !circle && referenceValue(text) == 12;

    if (circle) {
        if (sheet.cell(3, 4) != typed || !complete)
            std::abort();
    } else if (mark) {
        if (sheet.cell(3, 4) != facts::markedText() || !complete)
            std::abort();
    } else if (sheet.cell(3, 4) != typed || complete) {
        std::abort();
    }
    return 0;
}
