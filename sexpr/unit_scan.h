// Finding one UTF-16 unit in a long text, four units at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The position of the first `unit` in text[from, end), or `end`.
inline std::size_t findUnit(const char16_t* text, std::size_t from, std::size_t end, char16_t unit) {
    constexpr std::uint64_t kOnes = 0x0001000100010001ULL;
    constexpr std::uint64_t kHighs = 0x8000800080008000ULL;
    const std::uint64_t pattern = kOnes * unit;
    std::size_t i = from;
    for (; i + 4 <= end; i += 4) {
        std::uint64_t units;
        std::memcpy(&units, text + i, sizeof units);
        const std::uint64_t zeroWhereFound = units ^ pattern;
        // Some lane is zero exactly when this is not.
        if (((zeroWhereFound - kOnes) & ~zeroWhereFound & kHighs) != 0) break;
    }
    while (i < end && text[i] != unit) ++i;
    return i;
}
