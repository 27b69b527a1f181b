// Numbers, times and sizes as text for patchtool's output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// `value` in decimal, "-" before negative values.
template <class Integer>
std::u16string decimal(Integer value) {
    static_assert(std::is_integral_v<Integer>);
    std::u16string digits;
    const bool negative = value < 0;
    // In unsigned arithmetic, so that the most negative value works too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? u"-" + digits : digits;
}

// Seconds since 1970-01-01 UTC as "2025-12-15 12:00:00 UTC".
std::u16string utcTimeText(std::int64_t seconds);

// ASCII text as UTF-16 (messages built from C strings).
std::u16string ascii(const char* text);

// `text` with a-z as A-Z, as Windows compares names (other letters aside).
std::u16string asciiUpper(std::u16string text);

// The first line of one of the updater's messages, in double quotes, for
// telling in one line what the updater would show.
std::u16string quotedFirstLine(std::u16string_view message);
