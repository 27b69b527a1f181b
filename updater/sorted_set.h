// A set in ascending order without duplicates, made for many additions at
// once: they are gathered and sorted in together when the set is settled
// (or next read), one sort instead of a search each. Additions that come
// in order (or in reverse order, or all equal) need no sort at all, so
// settling a sorted list is linear; a few additions to a large settled set
// cost a search each and one pass of moves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "sexpr/heap_array.h"
#include "updater/unit_order.h"
#include "updater/unit_sort.h"

// Sorts [first, last) by `less` and drops repeated values; returns the end
// of what is left. Strings by a sort made for them.
template <class T, class Less>
T* sortUnique(T* first, T* last, Less less) {
    const auto same = [&less](const T& a, const T& b) { return !less(a, b) && !less(b, a); };
    if (!std::is_sorted(first, last, less)) {
        const auto after = [&less](const T& a, const T& b) { return less(b, a); };
        if (!std::is_sorted(first, last, after)) {
            std::sort(first, last, less);
            return std::unique(first, last, same);
        }
        std::reverse(first, last);
    }
    return std::unique(first, last, same);
}

// One pass tells a sorted run, with or without repeats, from one that
// needs sorting; the common case of a log written by the updater.
inline std::u16string_view* sortUnique(std::u16string_view* first, std::u16string_view* last,
                                       UnitsLess) {
    bool repeats = false;
    for (std::u16string_view* at = first; at + 1 < last; ++at) {
        const int order = compareUnits(at[0], at[1]);
        if (order > 0) {
            const auto after = [](std::u16string_view a, std::u16string_view b) {
                return compareUnits(b, a) < 0;
            };
            if (!std::is_sorted(first, last, after)) return sortUniqueUnitStrings(first, last);
            std::reverse(first, last);
            return std::unique(first, last);
        }
        repeats = repeats || order == 0;
    }
    return repeats ? std::unique(first, last) : last;
}

template <class T, class Less>
class SortedSet {
public:
    using const_iterator = const T*;

    // Adds `value`; one that is already present changes nothing. False
    // (and nothing added) when memory ran out.
    bool add(const T& value) { return items_.push(value); }

    // Sorts in what was added.
    void settle() const;

    // Reading settles first.
    const T* begin() const {
        settle();
        return items_.begin();
    }
    const T* end() const {
        settle();
        return items_.end();
    }
    std::size_t size() const {
        settle();
        return items_.size();
    }
    bool empty() const { return items_.empty(); }

private:
    // Merges the sorted additions [added, last), without duplicates, into
    // the settled values before them, dropping those already there;
    // returns the new end, or null (and nothing changed) when memory for
    // the merge ran out.
    T* mergeAdditions(T* added, T* last) const;

    mutable HeapArray<T> items_;
    // The first `settled_` items are in order, without duplicates.
    mutable std::size_t settled_ = 0;
};

template <class T, class Less>
void SortedSet<T, Less>::settle() const {
    if (settled_ == items_.size()) return;
    T* const first = items_.begin();
    T* const added = first + settled_;
    T* last = items_.end();
    // Many additions: sorting them with the rest costs no more than merging.
    if (settled_ == 0 || static_cast<std::size_t>(last - added) > settled_ / 8) {
        last = sortUnique(first, last, Less());
    } else {
        last = sortUnique(added, last, Less());
        T* const merged = mergeAdditions(added, last);
        last = merged != nullptr ? merged : sortUnique(first, last, Less());
    }
    items_.truncate(static_cast<std::size_t>(last - first));
    settled_ = items_.size();
}

// Each addition is found by a search among the settled values, which then
// move up in blocks, from the last block down: one pass of moves and a few
// comparisons, however many values are settled.
template <class T, class Less>
T* SortedSet<T, Less>::mergeAdditions(T* added, T* last) const {
    const Less less;
    T* const first = items_.begin();
    const std::size_t count = static_cast<std::size_t>(last - added);
    HeapArray<T> additions;
    HeapArray<std::size_t> places;
    if (!additions.reserve(count) || !places.reserve(count)) return nullptr;
    T* from = first;
    for (const T* value = added; value < last; ++value) {
        from = std::lower_bound(from, added, *value, less);
        if (from != added && !less(*value, *from)) continue;  // there already
        additions.pushReserved(*value);
        places.pushReserved(static_cast<std::size_t>(from - first));
    }
    T* const end = added + additions.size();
    T* write = end;
    T* read = added;
    for (std::size_t j = additions.size(); j-- > 0;) {
        T* const place = first + places[j];
        write = std::move_backward(place, read, write);
        read = place;
        *--write = additions[j];
    }
    return end;
}
