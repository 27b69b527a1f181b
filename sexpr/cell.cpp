/*
 * Builds cells in a CellPool's arena and answers simple questions about them. Each factory first
 * makes room in pool.cells, then takes arena memory and constructs the cell in place, and the base
 * constructor appends the cell to pool.cells. Text atoms either copy their characters into the
 * arena or refer to the caller's text. The list helpers walk cdr chains and test kind before every
 * cast, returning null for any other shape. asInt64 reads String atoms as clamped decimals.
 */
#include "sexpr/cell.h"

#include <limits>
#include <utility>

namespace tokenizer {

Cell::Cell(CellPool& pool, std::int32_t cellKind) : kind(cellKind) {
    // Cannot fail: create has already ensured one free slot, so this append never allocates.
    pool.cells.pushReserved(this);
}

Cons::Cons(CellPool& pool, Cell* first, Cell* rest)
    : Cell(pool, Pair), car(first), cdr(rest) {}

Token::Token(CellPool& pool, std::int32_t tokenType)
    : CellT<Atom>(pool), type(tokenType) {}

const std::u16string_view& Token::asText() const {
    static constexpr std::u16string_view empty;
    // The function-level static keeps the returned reference valid for atoms of other types.
    return (type == Symbol || type == String) ? text : empty;
}

namespace {

bool isConversionSpace(char16_t ch) {
    // Space plus the control characters from tab through carriage return (tab, line feed, vertical
    // tab, form feed, carriage return).
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r');
}

// The wide-string base-10 conversion: clamps instead of overflowing.
std::int64_t decimalToInt64(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isConversionSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The negative limit is one larger because the int64 minimum has no positive counterpart.
    const std::uint64_t limit = negative
        ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
        : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const unsigned digit = text[i] - u'0';
        // Equivalent to magnitude * 10 + digit > limit, tested without overflow; once clamped the
        // value stays at limit, e.g. "-9999999999999999999" gives the int64 minimum.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    return negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

}  // namespace

std::int64_t Token::asInt64() const {
    if (type == Integer) return value;
    if (type == String) return decimalToInt64(text);
    return 0;
}

namespace {

// Room in the pool first, so that a cell that gets memory is always
// registered and one that does not leaves no trace.
template <class T, class... Args>
T* create(CellPool& pool, Args&&... args) {
    // If the arena allocation below fails, the slot reserved here simply stays free.
    if (!pool.cells.ensureRoom(1)) return nullptr;
    void* place = pool.arena.allocate(sizeof(T), alignof(T));
    if (place == nullptr) return nullptr;
    return new (place) T(pool, std::forward<Args>(args)...);
}

Token* makeTextRef(CellPool& pool, std::int32_t type, std::u16string_view text) {
    Token* token = create<Token>(pool, type);
    if (token != nullptr) token->text = text;
    return token;
}

// The copy first: a token whose text could not be had is not made.
Token* makeTextToken(CellPool& pool, std::int32_t type, const char16_t* chars,
                     std::size_t count) {
    // An empty text needs no arena copy; its view has a null pointer and size 0.
    const char16_t* copy = count == 0 ? nullptr : pool.arena.copy(chars, count);
    if (count != 0 && copy == nullptr) return nullptr;
    return makeTextRef(pool, type, std::u16string_view(copy, count));
}

}  // namespace

Cons* makeCons(CellPool& pool, Cell* car, Cell* cdr) {
    return create<Cons>(pool, car, cdr);
}

Token* makeSymbol(CellPool& pool, const std::u16string& text) {
    return makeTextToken(pool, Symbol, text.data(), text.size());
}

Token* makeSymbol(CellPool& pool, const char16_t* chars, std::size_t count) {
    return makeTextToken(pool, Symbol, chars, count);
}

Token* makeString(CellPool& pool, const std::u16string& text) {
    return makeTextToken(pool, String, text.data(), text.size());
}

Token* makeString(CellPool& pool, const char16_t* chars, std::size_t count) {
    return makeTextToken(pool, String, chars, count);
}

Token* makeSymbolRef(CellPool& pool, std::u16string_view text) {
    return makeTextRef(pool, Symbol, text);
}

Token* makeStringRef(CellPool& pool, std::u16string_view text) {
    return makeTextRef(pool, String, text);
}

Token* makeInteger(CellPool& pool, std::int32_t value) {
    Token* token = create<Token>(pool, Integer);
    if (token != nullptr) token->value = value;
    return token;
}

Token* makeBoolean(CellPool& pool, bool flag) {
    Token* token = create<Token>(pool, Boolean);
    if (token != nullptr) token->value = flag ? 1 : 0;
    return token;
}

Cell* prependEntry(CellPool& pool, Cell* list, const std::u16string& name,
                   Cell* rest) {
    Token* symbol = makeSymbol(pool, name);
    if (symbol == nullptr) return nullptr;
    Cons* entry = makeCons(pool, symbol, rest);
    if (entry == nullptr) return nullptr;
    // For list L, name "x" and rest (1 2) the result is ((x 1 2) . L); cells made before a failure
    // remain in the pool until it is destroyed.
    return makeCons(pool, entry, list);
}

Cell* reverseList(CellPool& pool, Cell* list) {
    Cell* reversed = nullptr;
    for (Cell* cell = list; cell != nullptr && cell->kind == Pair;
         cell = static_cast<Cons*>(cell)->cdr) {
        // Consing each element onto the front reverses the order: (a b c) yields (c b a) after
        // three new pairs.
        reversed = makeCons(pool, static_cast<Cons*>(cell)->car, reversed);
        if (reversed == nullptr) return nullptr;
    }
    return reversed;
}

Cell* cadr(Cell* cell) {
    if (cell == nullptr || cell->kind != Pair) return nullptr;
    Cell* rest = static_cast<Cons*>(cell)->cdr;
    if (rest == nullptr || rest->kind != Pair) return nullptr;
    return static_cast<Cons*>(rest)->car;
}

Token* atomAt(Cell* list, std::size_t index) {
    Cell* cell = list;
    for (std::size_t i = 0; i < index; ++i) {
        if (cell == nullptr || cell->kind != Pair) return nullptr;
        cell = static_cast<Cons*>(cell)->cdr;
    }
    // Example: for (a (b) c), index 2 gives c, while index 1 gives null because (b) is a pair.
    if (cell == nullptr || cell->kind != Pair) return nullptr;
    Cell* element = static_cast<Cons*>(cell)->car;
    if (element == nullptr || element->kind != Atom) return nullptr;
    return static_cast<Token*>(element);
}

}  // namespace tokenizer

CellPool::CellPool() {
    // Enough for files of ordinary size; a pool that cannot reserve still
    // works and grows on demand.
    cells.reserve(30000);
}

// Cells own nothing: their storage goes with the arena's blocks.
CellPool::~CellPool() {
    // Only the array and the message are released here; the arena's blocks go when that member is
    // destroyed after this body, and no cell destructor is run.
    errorText.clear();
    cells.clear();
}

// texts_ starts with one null entry, so sourceText() has an element to return before the first
// keepText.
void CellPool::keepText(SharedText text) { texts_.push_back(std::move(text)); }
