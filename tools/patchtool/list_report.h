// Findings about the file list, each placed at the text of the cell it
// concerns.
#pragma once

#include <cstdint>
#include <string>

#include "sexpr/located_reader.h"
#include "tools/patchtool/findings.h"

class ListReport {
public:
    ListReport(const tokenizer::LocatedTree& tree, const std::u16string& text,
               const std::u16string& file, Findings& findings)
        : tree_(tree), text_(text), lines_(text), file_(file), findings_(findings) {}

    // Adds a finding at the place of `cell`, or of `fallback` when `cell`
    // has none (the empty list); without either, with no place.
    void add(Severity severity, const tokenizer::Cell* cell, const tokenizer::Cell* fallback,
             const char16_t* code, const std::u16string& message);
    void error(const tokenizer::Cell* cell, const tokenizer::Cell* fallback, const char16_t* code,
               const std::u16string& message) {
        add(Severity::Error, cell, fallback, code, message);
    }

    // Adds a finding at a place already known.
    void addAt(Severity severity, std::size_t line, std::size_t column, const char16_t* code,
               const std::u16string& message) {
        findings_.add(severity, file_, line, column, code, message);
    }

    // Where `cell` (else `fallback`) begins; line 0 when neither has a place.
    tokenizer::TextPlace place(const tokenizer::Cell* cell, const tokenizer::Cell* fallback) const;

    // Whether the integer `token` as written fits 32 bits; `value` is what
    // was written (see integer_literal.h).
    bool fits(const tokenizer::Token* token, std::int64_t& value) const;

    // The text of `cell` as the updater's printer writes it, cut to 60
    // characters, for messages.
    std::u16string shown(const tokenizer::Cell* cell) const;

private:
    const tokenizer::LocatedTree& tree_;
    const std::u16string& text_;
    tokenizer::LineIndex lines_;
    const std::u16string& file_;
    Findings& findings_;
};
