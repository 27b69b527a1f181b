// The S-expression reader: text to a tree of cells.
//
// Syntax: parenthesised lists, dotted pairs, symbols, double-quoted strings
// without escapes, signed decimal and 0x hexadecimal integers, #t and #f,
// character codes (#\c, #uXXXX), 'symbol for (quote symbol), and comments
// from ";" to the end of the line. Characters outside the syntax are
// skipped; a string that is not closed ends at the end of the text.
#pragma once

#include <cstddef>
#include <string>

#include "sexpr/cell.h"
#include "sexpr/heap_array.h"

namespace tokenizer {

// The flat token list between the two stages; markers are shared cells.
using TokenList = HeapArray<Token*>;

// Longest word the tokenizer collects; a word reaching it is an error.
constexpr std::size_t kMaxWordLength = 3000;
// Longest string accepted.
constexpr std::size_t kMaxStringLength = 2970;

// Reads the text up to its first NUL into `pool`. True: `pool.root` is the
// list of all top-level data in text order (null when there is none).
// False: `pool.root` stays null; `pool.errorText` holds "unbalanced
// parenthesis", "dot must appear inter tokens" or "dot must not appear
// twice or more", or stays empty after a length error (logged at LOG_WARN
// as "識別子が長すぎます(%s...)\n" / "文字列が長すぎます(%s...)\n") or
// when memory ran out. Cells made so far stay in the pool either way.
// The pool keeps the text (`pool.sourceText()`): symbols and strings refer
// to their characters in it. Given a text to keep, the pool shares it and
// copies nothing; given one to look at, it keeps a copy.
bool parseText(CellPool& pool, SharedText text);
bool parseText(CellPool& pool, std::u16string&& text);
bool parseText(CellPool& pool, const char16_t* text);
inline bool parseText(CellPool& pool, const std::u16string& text) {
    return parseText(pool, text.c_str());
}

// Where the tokens begin in the text, for tools that point an author at a
// place; reading is the same with or without it.
struct TokenStarts {
    HeapArray<std::size_t> offsets;  // one per token appended, in order
    std::size_t failedAt = 0;        // after a failed tokenize: where the failing token begins
};

// First stage: appends the tokens of `text[0..length)` to `tokens`, and
// their offsets to `starts` when given; their texts refer into `text`,
// which must live as long as they are used. False after a length error
// (logged) or when memory ran out.
bool tokenize(CellPool& pool, const char16_t* text, std::size_t length,
              TokenList& tokens, TokenStarts* starts = nullptr);

// Second stage: builds nested lists from `tokens`; sets `pool.root`, or
// `pool.errorText` and returns false. After a failure `failedToken` (when
// given) is the index of the token at fault, or tokens.size() when lists
// are still open at the end.
bool buildTree(CellPool& pool, const TokenList& tokens, std::size_t* failedToken = nullptr);

// Whether `ch` may begin (`initial`) or continue a word: letters and
// ! # $ % & * + , - / : < = > ? \ ^ _ { | } ~ @ anywhere; digits and "."
// only after the first character; nothing else.
bool isSymbolChar(char16_t ch, bool initial);

// One optional "+" or "-", then at least one decimal digit, nothing else.
bool isSignedDecimal(const char16_t* word, std::size_t length);
inline bool isSignedDecimal(std::u16string_view word) {
    return isSignedDecimal(word.data(), word.size());
}

}  // namespace tokenizer
