// Second stage of the reader: tokens to nested lists. Each open list is
// held newest element first and reversed once when it closes, so building
// is linear in the number of tokens.
#include <cstdint>
#include <string>

#include "runtime/debug_log.h"
#include "sexpr/reader.h"

namespace tokenizer {

namespace {

constexpr char16_t kUnbalanced[] = u"unbalanced parenthesis";
constexpr char16_t kDotFirst[] = u"dot must appear inter tokens";
constexpr char16_t kDotTwice[] = u"dot must not appear twice or more";

class TreeBuilder {
public:
    explicit TreeBuilder(CellPool& pool) : pool_(pool) {}

    bool run(const TokenList& tokens, std::size_t* failedToken);

private:
    bool take(Token* token);
    bool open();
    bool close();
    bool dot();
    bool prepend(Cell* element);
    // The value of the list on top of the stack, in text order.
    bool finish(Cell*& value);
    bool fail(const char16_t* message);
    bool outOfMemory();

    CellPool& pool_;
    HeapArray<Cell*> lists_;             // open lists, newest element first
    HeapArray<std::uint8_t> dotFlags_;   // one per open list
};

bool TreeBuilder::run(const TokenList& tokens, std::size_t* failedToken) {
    if (!lists_.push(nullptr) || !dotFlags_.push(0)) return outOfMemory();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (take(tokens[i])) continue;
        if (failedToken != nullptr) *failedToken = i;
        return false;
    }
    if (lists_.size() > 1) {
        if (failedToken != nullptr) *failedToken = tokens.size();
        return fail(kUnbalanced);
    }
    Cell* top = lists_[0];
    Cell* root = reverseList(pool_, top);
    if (top != nullptr && root == nullptr) return outOfMemory();
    pool_.root = root;
    return true;
}

bool TreeBuilder::take(Token* token) {
    switch (token->type) {
    case OpenParen: return open();
    case CloseParen: return close();
    case Dot: return dot();
    case QuoteMark: return true;  // a quote before anything but a symbol
    default: return prepend(token);
    }
}

bool TreeBuilder::open() {
    if (!lists_.push(nullptr)) return outOfMemory();
    if (!dotFlags_.push(0)) return outOfMemory();
    return true;
}

bool TreeBuilder::close() {
    if (lists_.size() == 1) return fail(kUnbalanced);
    Cell* value = nullptr;
    if (!finish(value)) return false;
    lists_.pop();
    dotFlags_.pop();
    return prepend(value);
}

// A dotted list becomes one pair of its last two data: the one before the
// last (null when there is none) and the last. Earlier data are dropped;
// with one datum on each side that is the ordinary dotted pair.
bool TreeBuilder::finish(Cell*& value) {
    Cell* top = lists_.back();
    if (dotFlags_.back() == 0) {
        value = reverseList(pool_, top);
        return top == nullptr || value != nullptr || outOfMemory();
    }
    Cons* newest = static_cast<Cons*>(top);  // a dot needs a datum first
    Cell* before = nullptr;
    if (newest->cdr != nullptr && newest->cdr->kind == Pair) {
        before = static_cast<Cons*>(newest->cdr)->car;
    }
    value = makeCons(pool_, before, newest->car);
    return value != nullptr || outOfMemory();
}

bool TreeBuilder::dot() {
    if (lists_.back() == nullptr) return fail(kDotFirst);
    if (dotFlags_.back() != 0) return fail(kDotTwice);
    dotFlags_.back() = 1;
    return true;
}

bool TreeBuilder::prepend(Cell* element) {
    Cons* pair = makeCons(pool_, element, lists_.back());
    if (pair == nullptr) return outOfMemory();
    lists_.back() = pair;
    return true;
}

bool TreeBuilder::fail(const char16_t* message) {
    pool_.errorText = message;
    return false;
}

bool TreeBuilder::outOfMemory() {
    debugLog(LOG_ERROR, u"out of memory while reading\n");
    return false;
}

}  // namespace

bool buildTree(CellPool& pool, const TokenList& tokens, std::size_t* failedToken) {
    return TreeBuilder(pool).run(tokens, failedToken);
}

bool parseText(CellPool& pool, const char16_t* text) {
    const std::size_t length = text == nullptr ? 0 : std::char_traits<char16_t>::length(text);
    TokenList tokens;
    // Ordinary files need no regrowth; a failed reservation only means
    // the list grows as it goes.
    tokens.reserve(length / 3 + 100);
    if (!tokenize(pool, text, length, tokens)) return false;
    return buildTree(pool, tokens);
}

}  // namespace tokenizer
