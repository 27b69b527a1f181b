// S-expression values and their owner.
//
// A text in memory is a tree of cells: pairs (`Cons`) chained into lists and
// atoms (`Token`) holding a symbol, string, integer or boolean. The null
// pointer is the empty list; no cell stands for it. Every cell belongs to
// exactly one `CellPool`, which frees all of its cells at once when it is
// destroyed; no cell is ever freed on its own. Trees never contain cycles,
// but one cell may be shared by several places.
//
// Cells and the texts of atoms lie in the pool's large blocks (one heap
// call for thousands of cells); the atoms that the reader makes refer to
// the text that was read, which the pool keeps, instead of copying it.
//
// Readers of a tree test `kind` before touching `car`/`cdr` (pairs) or
// `type`/`text`/`value` (atoms), and test `type` before `text`/`value`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/private_arena.h"
#include "sexpr/heap_array.h"

class CellPool;

namespace tokenizer {

class MyOStream;

enum CellKind : std::int32_t {
    Pair = 1,
    Atom = 2,
};

enum TokenType : std::int32_t {
    OpenParen = 0,   // reader marker, never in a tree
    CloseParen = 1,  // reader marker, never in a tree
    Symbol = 2,      // `text`
    Integer = 3,     // `value`
    String = 4,      // `text`, without its quotes
    Boolean = 5,     // `value`: 1 true, 0 false
    QuoteMark = 7,   // reader marker, never in a tree
    Dot = 8,         // reader marker, never in a tree
};

// Base of every value. Cells live in their pool's blocks: create them only
// through the factories below (plain `new` does not compile), which give
// null when the private heap is exhausted. A cell owns nothing, so the
// pool releases its storage without destroying each one.
class Cell {
public:
    std::int32_t kind;

    virtual ~Cell() = default;
    // Writes the cell as S-expression text to `out.buf` (see printer.h).
    virtual void print(MyOStream& out) const = 0;

    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*) noexcept {}  // the pool frees the storage

protected:
    // Registers the new cell in `pool.cells`; the factory has made room.
    Cell(CellPool& pool, std::int32_t cellKind);
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
};

// A pair. `car` and `cdr` may be null (the empty list).
class Cons : public Cell {
public:
    Cell* car;
    Cell* cdr;

    Cons(CellPool& pool, Cell* first, Cell* rest);
    void print(MyOStream& out) const override;
};

// A cell whose constructor stores the kind `K`; `CellT<2>` is the atom base.
template <int K>
class CellT : public Cell {
protected:
    explicit CellT(CellPool& pool) : Cell(pool, K) {}
};

// An atom. Fields a type does not use are empty (`text`) or meaningless
// (`value`). `text` lies in storage that lives as long as the pool.
class Token : public CellT<Atom> {
public:
    std::int32_t type;
    std::u16string_view text;
    std::int32_t value = 0;

    Token(CellPool& pool, std::int32_t tokenType);
    void print(MyOStream& out) const override;

    // `text` for Symbol and String; a shared empty text for other types.
    const std::u16string_view& asText() const;
    // Integer: `value` sign-extended. String: `text` as a signed decimal
    // (leading white space skipped, optional sign, digits up to the first
    // other character, 0 without digits, clamped to the 64-bit range).
    // Every other type: 0.
    std::int64_t asInt64() const;
};

}  // namespace tokenizer

// A text that atoms refer to, shared by everyone who keeps such atoms' texts.
using SharedText = std::shared_ptr<const std::u16string>;

// The only owner of its cells. A local object of one load or save: nothing
// of its tree may be used after it is destroyed, except the texts of the
// atoms that the reader made, for whoever keeps a share of `sourceText()`.
class CellPool {
public:
    // Every cell created for this pool, in creation order (30000 reserved).
    HeapArray<tokenizer::Cell*> cells;
    // The tree the reader read; null after construction.
    tokenizer::Cell* root = nullptr;
    // The reader's structural error message; empty after construction.
    std::u16string errorText;
    // Storage of the cells and of the texts the factories copy.
    PrivateArena arena;

    CellPool();
    // Releases the cells' storage and the array.
    ~CellPool();
    CellPool(const CellPool&) = delete;
    CellPool& operator=(const CellPool&) = delete;

    // Keeps `text` as long as the pool lives, so that atoms may refer into it.
    void keepText(SharedText text);
    // The text kept last (the one the reader read); null when there is none.
    const SharedText& sourceText() const { return texts_.back(); }

private:
    std::vector<SharedText> texts_{SharedText()};
};

namespace tokenizer {

// Factories: allocate from the private heap and register the cell in
// `pool`. Null (and nothing registered) when memory runs out.
Cons* makeCons(CellPool& pool, Cell* car, Cell* cdr);
Token* makeSymbol(CellPool& pool, const std::u16string& text);
Token* makeSymbol(CellPool& pool, const char16_t* chars, std::size_t count);
Token* makeString(CellPool& pool, const std::u16string& text);
Token* makeString(CellPool& pool, const char16_t* chars, std::size_t count);
Token* makeInteger(CellPool& pool, std::int32_t value);
Token* makeBoolean(CellPool& pool, bool flag);
// Like makeSymbol and makeString, but referring to `text` instead of
// copying it: the caller keeps `text` unchanged while the pool lives.
Token* makeSymbolRef(CellPool& pool, std::u16string_view text);
Token* makeStringRef(CellPool& pool, std::u16string_view text);

// `list` with one new element in front: the list of the symbol `name`
// followed by the elements of `rest`. Makes the symbol, then the pair
// (name . rest), then the pair (entry . list). Never null except when
// memory runs out (then null; the caller must treat that as a failure).
Cell* prependEntry(CellPool& pool, Cell* list, const std::u16string& name,
                   Cell* rest);

// A new proper list of the elements of the proper list `list` in reverse
// order, sharing the elements. Null for an empty `list`; for a non-empty
// `list` null means memory ran out. Stops at the first non-pair `cdr`.
Cell* reverseList(CellPool& pool, Cell* list);

// The second element of a list: car of cdr when `cell` and its cdr are
// pairs; otherwise null.
Cell* cadr(Cell* cell);

// The element at `index` (0 = the first) when it is an atom; null when the
// list is shorter, is improper before it, or the element is a list.
Token* atomAt(Cell* list, std::size_t index);

}  // namespace tokenizer
