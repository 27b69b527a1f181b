// Reading trees of cells: a cell as a pair or as a token of one type, or
// null when it is something else.
#pragma once

#include <cstdint>

#include "sexpr/cell.h"

inline tokenizer::Cons* asPair(tokenizer::Cell* cell) {
    return cell != nullptr && cell->kind == tokenizer::Pair ? static_cast<tokenizer::Cons*>(cell)
                                                            : nullptr;
}

inline const tokenizer::Cons* asPair(const tokenizer::Cell* cell) {
    return asPair(const_cast<tokenizer::Cell*>(cell));
}

inline const tokenizer::Token* asToken(const tokenizer::Cell* cell, std::int32_t type) {
    if (cell == nullptr || cell->kind != tokenizer::Atom) return nullptr;
    const auto* token = static_cast<const tokenizer::Token*>(cell);
    return token->type == type ? token : nullptr;
}
