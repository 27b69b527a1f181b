/*
 * Checks whether an integer as written in a data file's text fits the reader's signed 32 bits, and
 * recovers the value that was written. digitsAt reads the digits with clamping and counts the
 * significant ones. integerFits then picks the form: a character code, 0x hexadecimal (judged by
 * its digit count), or signed decimal (judged by its range).
 */
#include "tools/patchtool/integer_literal.h"

#include <algorithm>
#include <limits>

namespace {

// Returns -1 both for a character that is not a digit at all and for one too large for the base;
// for example 'a' in base 10 gives 10, which is not below 10, so -1.
int digitValue(char16_t ch, int base) {
    int digit = -1;
    if (ch >= u'0' && ch <= u'9') digit = ch - u'0';
    if (ch >= u'a' && ch <= u'f') digit = ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F') digit = ch - u'A' + 10;
    return digit < base ? digit : -1;
}

// Digits from `i` on, clamped; `count` receives the number of digits
// after leading zeros.
std::uint64_t digitsAt(std::u16string_view text, std::size_t i, int base, std::size_t& count) {
    // Once value reaches max/16, later digits stop being added, so value * base + digit (base at
    // most 16) can never overflow; a very long number just keeps a large clamped value.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / 16;
    std::uint64_t value = 0;
    count = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0) break;
        // Leading zeros are not counted, so "0x00000001" counts 1 digit and still fits, while
        // "0x100000000" counts 9.
        if (value != 0 || digit != 0) ++count;
        if (value < limit) value = value * base + digit;
    }
    return value;
}

}  // namespace

bool integerFits(std::u16string_view text, std::size_t offset, std::int64_t& value) {
    value = 0;
    // Text starting with '#' is a character code (#\c, #uXXXX), which always fits; value stays 0.
    if (offset >= text.size() || text[offset] == u'#') return true;
    std::size_t count = 0;
    if (text.substr(offset, 2) == u"0x") {
        const std::uint64_t magnitude = digitsAt(text, offset + 2, 16, count);
        value = static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, INT64_MAX));
        // Hexadecimal fits on its digit count alone, so 0xFFFFFFFF (8 digits, value 4294967295)
        // fits, because the reader keeps those bits as a negative 32-bit number.
        return count <= 8;
    }
    const bool negative = text[offset] == u'-';
    if (negative || text[offset] == u'+') ++offset;
    // The magnitude is clamped to INT64_MAX before any negation, so negating it cannot overflow.
    const std::uint64_t magnitude = std::min<std::uint64_t>(digitsAt(text, offset, 10, count), INT64_MAX);
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}
