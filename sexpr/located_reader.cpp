/*
 * Reads a text into the same tree as parseText while remembering where each token begins, so that
 * a failed read can report an offset and the cells of a good tree can be traced back to the text.
 * read runs tokenize, then buildTree, then indexAtoms. Each failure fills errorText and
 * errorOffset from the kept tokens and their offsets. indexAtoms maps every atom cell to its token
 * index, and offsetOf walks from a list down its first elements to such an atom. placeOf and
 * LineIndex then turn offsets into lines and columns.
 */
#include "sexpr/located_reader.h"

#include <algorithm>
#include <new>

namespace tokenizer {

namespace {

constexpr char16_t kCloseWithoutOpen[] =
    u"unbalanced parenthesis: this \")\" closes no list";
constexpr char16_t kNeverClosed[] =
    u"unbalanced parenthesis: the list that begins here is never closed";
constexpr char16_t kStringTooLong[] =
    u"string longer than 2970 characters (文字列が長すぎます); is a closing \" missing?";
constexpr char16_t kWordTooLong[] =
    u"word of 3000 characters or more (識別子が長すぎます)";
constexpr char16_t kOutOfMemory[] = u"out of memory while reading";

bool isMarker(const Token* token) {
    return token->type == OpenParen || token->type == CloseParen || token->type == QuoteMark ||
           token->type == Dot;
}

}  // namespace

TextPlace placeOf(std::u16string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPlace place;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] != u'\n') continue;
        ++place.line;
        lineStart = i + 1;
    }
    place.column = offset - lineStart + 1;
    return place;
}

LineIndex::LineIndex(std::u16string_view text) : size_(text.size()) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') starts_.push_back(i + 1);
    }
}

TextPlace LineIndex::placeOf(std::size_t offset) const {
    offset = std::min(offset, size_);
    // The last line start at or before the offset.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(after - starts_.begin());
    return TextPlace{line, offset - starts_[line - 1] + 1};
}

bool LocatedTree::read(const std::u16string& text) {
    // The length stops at the first NUL, as parseText does. The reserves guess about one token per
    // three units, plus slack.
    const std::size_t length = std::char_traits<char16_t>::length(text.c_str());
    tokens_.reserve(length / 3 + 100);
    starts_.offsets.reserve(length / 3 + 100);
    // Passing starts_ keeps one offset per token, in the same order as tokens_, which every later
    // lookup depends on.
    if (!tokenize(pool, text.c_str(), length, tokens_, &starts_)) {
        locateTokenizeFailure(text);
        return false;
    }
    std::size_t failedToken = 0;
    if (!buildTree(pool, tokens_, &failedToken)) {
        locateBuildFailure(failedToken);
        return false;
    }
    if (!indexAtoms(text)) {
        errorText = kOutOfMemory;
        return false;
    }
    return true;
}

void LocatedTree::locateTokenizeFailure(const std::u16string& text) {
    errorOffset = starts_.failedAt;
    // The reader only logs its length errors; the step that failed began
    // with the string's quote or the word's first character.
    if (errorOffset < text.size() && text[errorOffset] == u'"') {
        errorText = kStringTooLong;
    } else if (errorOffset < text.size()) {
        errorText = kWordTooLong;
    } else {
        errorText = kOutOfMemory;
    }
}

void LocatedTree::locateBuildFailure(std::size_t failedToken) {
    if (failedToken < tokens_.size()) {
        errorOffset = starts_.offsets[failedToken];
        // A ")" at fault has no "(" to close. Any other token keeps the builder's message, and an
        // empty message means memory ran out.
        errorText = tokens_[failedToken]->type == CloseParen ? std::u16string(kCloseWithoutOpen)
                                                             : pool.errorText;
        if (errorText.empty()) errorText = kOutOfMemory;
        return;
    }
    // Lists left open at the end: the innermost "(" that nothing closes.
    std::size_t depth = 0;
    // Scanning from the end, each ")" cancels the next "(" to its left. The first "(" met at depth
    // 0 is closed by nothing after it. For example, "( ( )" skips the second "(" and stops at the
    // first.
    for (std::size_t i = tokens_.size(); i-- > 0;) {
        if (tokens_[i]->type == CloseParen) {
            ++depth;
        } else if (tokens_[i]->type == OpenParen) {
            if (depth == 0) {
                errorOffset = starts_.offsets[i];
                break;
            }
            --depth;
        }
    }
    errorText = kNeverClosed;
}

bool LocatedTree::indexAtoms(const std::u16string& text) {
    try {
        atomTokens_.reserve(tokens_.size());
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            const Token* token = tokens_[i];
            // Markers are single shared cells, so no one place belongs to them.
            if (isMarker(token)) continue;
            // The "quote" of every 'x is one shared symbol with no place of its
            // own; 'x gives "(" "quote" "x" ")", all at the quote mark.
            const std::size_t at = starts_.offsets[i];
            if (token->type == Symbol && text[at] == u'\'' && i > 0 &&
                tokens_[i - 1]->type == OpenParen && starts_.offsets[i - 1] == at) {
                continue;
            }
            // If a cell appears twice, emplace keeps its first index.
            atomTokens_.emplace(token, i);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool LocatedTree::offsetOf(const Cell* cell, std::size_t& offset) const {
    // Down the first elements to an atom; each list on the way opened with
    // one "(" right before the next one's.
    std::size_t depth = 0;
    while (cell != nullptr && cell->kind == Pair) {
        cell = static_cast<const Cons*>(cell)->car;
        ++depth;
    }
    // A list whose chain of first elements ends in the empty list has no atom to measure from.
    const auto found = cell == nullptr ? atomTokens_.end() : atomTokens_.find(cell);
    if (found == atomTokens_.end() || found->second < depth) return false;
    const std::size_t first = found->second - depth;
    for (std::size_t i = first; i < found->second; ++i) {
        // Each list on the way down must have opened with a "(" just before its first element's
        // token. For example, in "(a b)" the atom a is token 1, the depth is 1, and token 0 must
        // be "(".
        if (tokens_[i]->type != OpenParen) return false;
    }
    offset = starts_.offsets[first];
    return true;
}

}  // namespace tokenizer
