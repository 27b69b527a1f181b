// Test notation of cell trees that tells every atom type apart: symbols as
// they are, strings in double quotes, integers as <5>, booleans as <#t>,
// reader markers as <mark N>; lists in parentheses, "()" for null.
#pragma once

#include <string>

#include "platform/posix/utf8.h"
#include "sexpr/cell.h"

using tokenizer::Cell;
using tokenizer::Cons;
using tokenizer::Token;

inline std::string narrow(std::u16string_view text) { return platform::toUtf8(std::u16string(text)); }
inline std::u16string widen(const std::string& utf8) { return platform::fromUtf8(utf8); }

inline std::string atomText(const Token& token) {
    switch (token.type) {
    case tokenizer::Symbol: return narrow(token.text);
    case tokenizer::String: return "\"" + narrow(token.text) + "\"";
    case tokenizer::Integer: return "<" + std::to_string(token.value) + ">";
    case tokenizer::Boolean: return token.value ? "<#t>" : "<#f>";
    default: return "<mark " + std::to_string(token.type) + ">";
    }
}

inline std::string treeText(const Cell* cell) {
    if (cell == nullptr) return "()";
    if (cell->kind != tokenizer::Pair) return atomText(*static_cast<const Token*>(cell));
    std::string text = "(";
    const Cell* rest = cell;
    while (rest != nullptr && rest->kind == tokenizer::Pair) {
        const Cons* pair = static_cast<const Cons*>(rest);
        if (rest != cell) text += ' ';
        text += treeText(pair->car);
        rest = pair->cdr;
    }
    if (rest != nullptr) text += " . " + treeText(rest);
    return text + ")";
}
