// The order of the log's strings: UTF-16 code units compared one by one,
// as unsigned numbers; no case folding, no normalisation.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Negative, zero or positive as `a` sorts before, with or after `b`.
// Compares four units at a time until they differ: the log's paths share
// long beginnings.
inline int compareUnits(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    for (; i + 4 <= common; i += 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y) break;
    }
    for (; i < common; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

struct UnitsLess {
    bool operator()(std::u16string_view a, std::u16string_view b) const {
        return compareUnits(a, b) < 0;
    }
};
