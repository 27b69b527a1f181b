/*
 * Turns runs of decimal or hex digits into 32-bit integers. Both conversions collect digits into a
 * 64-bit magnitude that saturates at a limit, apply the sign by unsigned wraparound, and keep the
 * low 32 bits.
 */
#include "sexpr/number_text.h"

namespace tokenizer {

namespace {

// The largest signed 64-bit value; a negative decimal may reach one more than this.
constexpr std::uint64_t kLongMax = 0x7FFFFFFFFFFFFFFFull;

int hexDigit(char16_t ch) {
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
    return -1;
}

bool isScanSpace(char16_t ch) {
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r');
}

// Digits from `i` on in `base`, saturating at `limit`; `overflow` tells
// whether the limit was passed.
std::uint64_t accumulate(const char16_t* chars, std::size_t count, std::size_t i,
                         unsigned base, std::uint64_t limit, bool& overflow) {
    std::uint64_t magnitude = 0;
    overflow = false;
    for (; i < count; ++i) {
        const int digit = hexDigit(chars[i]);
        if (digit < 0 || unsigned(digit) >= base) break;
        // After saturating, the remaining digits are still consumed but no longer change the
        // value.
        if (overflow) continue;
        // This tests magnitude*base+digit > limit without overflowing. For example, with base 10
        // and limit 99, magnitude 9 and digit 9 pass because (99-9)/10 = 9, while magnitude 10
        // saturates.
        if (magnitude > (limit - unsigned(digit)) / base) {
            overflow = true;
            magnitude = limit;
        } else {
            magnitude = magnitude * base + unsigned(digit);
        }
    }
    return magnitude;
}

}  // namespace

std::int32_t convertDecimal(const char16_t* chars, std::size_t count) {
    std::size_t i = 0;
    bool negative = false;
    if (i < count && (chars[i] == u'+' || chars[i] == u'-')) {
        negative = chars[i] == u'-';
        ++i;
    }
    bool overflow = false;
    const std::uint64_t magnitude =
        accumulate(chars, count, i, 10, negative ? kLongMax + 1 : kLongMax, overflow);
    // Unsigned 0 - magnitude gives the two's-complement bits. A saturated negative, 2^63, has low
    // 32 bits of 0.
    const std::uint64_t asLong = negative ? 0 - magnitude : magnitude;
    return std::int32_t(std::uint32_t(asLong));
}

std::int32_t convertHex(const char16_t* chars, std::size_t count) {
    std::size_t i = 0;
    while (i < count && isScanSpace(chars[i])) ++i;
    bool negative = false;
    if (i < count && (chars[i] == u'+' || chars[i] == u'-')) {
        negative = chars[i] == u'-';
        ++i;
    }
    if (i + 1 < count && chars[i] == u'0' && (chars[i + 1] == u'x' || chars[i + 1] == u'X')) {
        i += 2;
    }
    bool overflow = false;
    std::uint64_t magnitude = accumulate(chars, count, i, 16, ~0ull, overflow);
    // A negative that saturated keeps all bits set, so its low 32 bits read as -1.
    if (negative && !overflow) magnitude = 0 - magnitude;
    return std::int32_t(std::uint32_t(magnitude));
}

}  // namespace tokenizer
