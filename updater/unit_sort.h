// Sorting many strings in code-unit order (compareUnits) when they share
// long beginnings, as the paths of a log do.
#pragma once

#include <string_view>

// Sorts [first, last) by compareUnits and drops repeated strings; returns
// the end of what is left. Each round skips the beginning that a group of
// strings has in common, packs their next units into numbers kept beside
// each string and sorts by those, so that the strings themselves are read
// once a round instead of at every comparison; only the strings those
// numbers leave tied go on to another round. Needs 32 bytes a string for
// the rounds; without that memory it sorts by plain comparisons.
std::u16string_view* sortUniqueUnitStrings(std::u16string_view* first, std::u16string_view* last);
