// Reading with places, for tools that tell an author where a data file is
// at fault. The tree is exactly the one parseText reads; on top of it the
// reader's failures get the place of the token at fault, and the atoms and
// lists of the tree the place where they begin in the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sexpr/cell.h"
#include "sexpr/reader.h"

namespace tokenizer {

// A place in a text: line and column, both from 1; columns count UTF-16
// units, lines end at LF.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The place of `offset` (clamped to the text's end) in `text`.
TextPlace placeOf(std::u16string_view text, std::size_t offset);

// Places in one text for many offsets: the line starts are found once, each
// place then by a binary search.
class LineIndex {
public:
    explicit LineIndex(std::u16string_view text);
    // As placeOf(text, offset).
    TextPlace placeOf(std::size_t offset) const;

private:
    std::vector<std::size_t> starts_;  // offset of each line's first unit
    std::size_t size_;
};

class LocatedTree {
public:
    CellPool pool;
    // After a failed read: what is wrong, and where in the text.
    std::u16string errorText;
    std::size_t errorOffset = 0;

    LocatedTree() = default;
    LocatedTree(const LocatedTree&) = delete;
    LocatedTree& operator=(const LocatedTree&) = delete;

    // Reads `text` up to its first NUL as parseText does. False: the tree
    // is unusable; errorText holds the reader's message (a length error,
    // which the reader only logs, gets a text of its own) with a hint of
    // what to look for, and errorOffset the beginning of the token at
    // fault (for lists left open: the innermost unclosed "(").
    bool read(const std::u16string& text);

    // Where `cell` begins: an atom's first character, a list's "(". False
    // for the null list, for cells the reader shares between places (the
    // markers, the "quote" of 'x) and for lists whose place cannot be told
    // (one whose first element is the empty list).
    bool offsetOf(const Cell* cell, std::size_t& offset) const;

private:
    void locateTokenizeFailure(const std::u16string& text);
    void locateBuildFailure(std::size_t failedToken);
    bool indexAtoms(const std::u16string& text);

    TokenList tokens_;  // markers and all, as the builder took them
    TokenStarts starts_;
    std::unordered_map<const Cell*, std::size_t> atomTokens_;  // atom -> its token's index
};

}  // namespace tokenizer
