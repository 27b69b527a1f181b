#include "updater/unit_sort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sexpr/heap_array.h"
#include "updater/unit_order.h"

namespace {

// A string with its next eight units from the round's depth on, four to a
// number, the first unit highest; units past the end count as 0.
struct Keyed {
    std::uint64_t high;
    std::uint64_t low;
    const char16_t* units;
    std::uint32_t size;
    std::uint32_t repeat;  // 1: equal to the string sorted before it
};

constexpr std::size_t kUnitsPerKey = 8;
// Longer strings are left to plain comparisons (never so in a log).
constexpr std::size_t kLongest = 0xFFFFFFFFu;

std::u16string_view textOf(const Keyed& k) { return std::u16string_view(k.units, k.size); }

std::uint64_t pack(const Keyed& k, std::size_t from) {
    if (from + 4 <= k.size) {
        const char16_t* units = k.units + from;
        return std::uint64_t{units[0]} << 48 | std::uint64_t{units[1]} << 32 |
               std::uint64_t{units[2]} << 16 | units[3];
    }
    std::uint64_t key = 0;
    for (std::size_t i = from; i < from + 4; ++i) key = key << 16 | (i < k.size ? k.units[i] : 0);
    return key;
}

bool sameKey(const Keyed& a, const Keyed& b) { return a.high == b.high && a.low == b.low; }

// How far from `depth` on all strings of the group agree.
std::size_t commonLength(const Keyed* first, const Keyed* last, std::size_t depth) {
    const std::u16string_view lead = textOf(*first);
    std::size_t common = lead.size();
    for (const Keyed* k = first + 1; k < last && common > depth; ++k) {
        const std::u16string_view text = textOf(*k);
        const std::size_t end = std::min(common, text.size());
        const std::size_t from = std::min(depth, end);
        if (compareUnits(lead.substr(from, end - from), text.substr(from, end - from)) == 0) {
            common = end;
            continue;
        }
        std::size_t i = from;
        while (lead[i] == text[i]) ++i;
        common = i;
    }
    return std::max(common, depth);
}

void sortGroup(Keyed* first, Keyed* last, std::size_t depth);

// Strings tied on their key: those that end within it come first, shorter
// before longer (each is the other's beginning), equal lengths being the
// same string; the rest go deeper.
void sortTies(Keyed* first, Keyed* last, std::size_t next) {
    Keyed* const continuing =
        std::partition(first, last, [next](const Keyed& k) { return k.size <= next; });
    std::sort(first, continuing, [](const Keyed& a, const Keyed& b) { return a.size < b.size; });
    for (Keyed* k = first + 1; k < continuing; ++k) k->repeat = k->size == (k - 1)->size;
    sortGroup(continuing, last, next);
}

void sortGroup(Keyed* first, Keyed* last, std::size_t depth) {
    if (last - first < 2) return;
    depth = commonLength(first, last, depth);
    for (Keyed* k = first; k < last; ++k) {
        k->high = pack(*k, depth);
        k->low = pack(*k, depth + 4);
    }
    std::sort(first, last, [](const Keyed& a, const Keyed& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    const std::size_t next = depth + kUnitsPerKey;
    for (Keyed* run = first; run < last;) {
        Keyed* end = run + 1;
        while (end < last && sameKey(*end, *run)) ++end;
        if (end - run > 1) sortTies(run, end, next);
        run = end;
    }
}

std::u16string_view* sortByComparisons(std::u16string_view* first, std::u16string_view* last) {
    std::sort(first, last, UnitsLess());
    return std::unique(first, last);
}

}  // namespace

std::u16string_view* sortUniqueUnitStrings(std::u16string_view* first, std::u16string_view* last) {
    const std::size_t count = static_cast<std::size_t>(last - first);
    HeapArray<Keyed> keyed;
    if (!keyed.reserve(count)) return sortByComparisons(first, last);
    for (const std::u16string_view* text = first; text < last; ++text) {
        if (text->size() > kLongest) return sortByComparisons(first, last);
        keyed.pushReserved({0, 0, text->data(), static_cast<std::uint32_t>(text->size()), 0});
    }
    sortGroup(keyed.begin(), keyed.end(), 0);
    std::u16string_view* out = first;
    for (const Keyed& k : keyed) {
        if (k.repeat == 0) *out++ = textOf(k);
    }
    return out;
}
