// Second stage of the reader: tokens to nested lists. Each open list is
// built in text order by linking new pairs behind its last one, so that
// building is linear in the number of tokens and makes one pair an element.
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "runtime/debug_log.h"
#include "sexpr/reader.h"
#include "sexpr/unit_scan.h"

namespace tokenizer {

namespace {

constexpr char16_t kUnbalanced[] = u"unbalanced parenthesis";
constexpr char16_t kDotFirst[] = u"dot must appear inter tokens";
constexpr char16_t kDotTwice[] = u"dot must not appear twice or more";

// A list being read: its first and last pair, the pair before the last
// (for a dotted ending) and whether a dot was met.
struct OpenList {
    Cons* first;
    Cons* last;
    Cons* beforeLast;
    bool dotted;
};

class TreeBuilder {
public:
    explicit TreeBuilder(CellPool& pool) : pool_(pool) {}

    bool run(const TokenList& tokens, std::size_t* failedToken);

private:
    bool take(Token* token);
    bool open();
    bool close();
    bool dot();
    bool append(Cell* element);
    // The value of the list on top of the stack.
    bool finish(Cell*& value);
    bool fail(const char16_t* message);
    bool outOfMemory();

    CellPool& pool_;
    HeapArray<OpenList> lists_;  // the top level first
};

bool TreeBuilder::run(const TokenList& tokens, std::size_t* failedToken) {
    if (!open()) return false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (take(tokens[i])) continue;
        if (failedToken != nullptr) *failedToken = i;
        return false;
    }
    if (lists_.size() > 1) {
        if (failedToken != nullptr) *failedToken = tokens.size();
        return fail(kUnbalanced);
    }
    pool_.root = lists_[0].first;
    return true;
}

bool TreeBuilder::take(Token* token) {
    switch (token->type) {
    case OpenParen: return open();
    case CloseParen: return close();
    case Dot: return dot();
    case QuoteMark: return true;  // a quote before anything but a symbol
    default: return append(token);
    }
}

bool TreeBuilder::open() {
    if (!lists_.push(OpenList{nullptr, nullptr, nullptr, false})) return outOfMemory();
    return true;
}

bool TreeBuilder::close() {
    if (lists_.size() == 1) return fail(kUnbalanced);
    Cell* value = nullptr;
    if (!finish(value)) return false;
    lists_.pop();
    return append(value);
}

// A dotted list becomes one pair of its last two data: the one before the
// last (null when there is none) and the last. Earlier data are dropped;
// with one datum on each side that is the ordinary dotted pair.
bool TreeBuilder::finish(Cell*& value) {
    const OpenList& top = lists_.back();
    if (!top.dotted) {
        value = top.first;
        return true;
    }
    Cell* before = top.beforeLast != nullptr ? top.beforeLast->car : nullptr;
    value = makeCons(pool_, before, top.last->car);  // a dot needs a datum first
    return value != nullptr || outOfMemory();
}

bool TreeBuilder::dot() {
    OpenList& top = lists_.back();
    if (top.first == nullptr) return fail(kDotFirst);
    if (top.dotted) return fail(kDotTwice);
    top.dotted = true;
    return true;
}

bool TreeBuilder::append(Cell* element) {
    Cons* pair = makeCons(pool_, element, nullptr);
    if (pair == nullptr) return outOfMemory();
    OpenList& top = lists_.back();
    if (top.last != nullptr) {
        top.last->cdr = pair;
    } else {
        top.first = pair;
    }
    top.beforeLast = top.last;
    top.last = pair;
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

bool parseKept(CellPool& pool, const std::u16string& text) {
    TokenList tokens;
    // Ordinary files need no regrowth; a failed reservation only means
    // the list grows as it goes.
    tokens.reserve(text.size() / 3 + 100);
    // The text ends at its first NUL.
    const std::size_t length = findUnit(text.c_str(), 0, text.size(), u'\0');
    if (!tokenize(pool, text.c_str(), length, tokens)) return false;
    // Building makes at most one pair a token: room for all of them at
    // once (or, failing that, as it goes).
    pool.cells.reserve(pool.cells.size() + tokens.size());
    return buildTree(pool, tokens);
}

}  // namespace

bool buildTree(CellPool& pool, const TokenList& tokens, std::size_t* failedToken) {
    return TreeBuilder(pool).run(tokens, failedToken);
}

bool parseText(CellPool& pool, SharedText text) {
    if (text == nullptr) return parseText(pool, u"");
    try {
        pool.keepText(text);
    } catch (const std::bad_alloc&) {
        debugLog(LOG_ERROR, u"out of memory while reading\n");
        return false;
    }
    return parseKept(pool, *text);
}

bool parseText(CellPool& pool, std::u16string&& text) {
    SharedText kept;
    try {
        kept = std::make_shared<const std::u16string>(std::move(text));
    } catch (const std::bad_alloc&) {
        debugLog(LOG_ERROR, u"out of memory while reading\n");
        return false;
    }
    return parseText(pool, std::move(kept));
}

bool parseText(CellPool& pool, const char16_t* text) {
    try {
        return parseText(pool, std::u16string(text == nullptr ? u"" : text));
    } catch (const std::bad_alloc&) {
        debugLog(LOG_ERROR, u"out of memory while reading\n");
        return false;
    }
}

}  // namespace tokenizer
