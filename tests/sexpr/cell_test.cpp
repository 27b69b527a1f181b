/*
 * Tests the cell factories, the CellPool that records every cell made, and the list helpers built
 * on them. Each factory takes the pool and registers its new Token or Cons in pool.cells in
 * creation order. The tests then read fields directly or compare a list's rendering through
 * treeText. asText and asInt64 are checked for each token type, and asInt64's parsing of strings
 * is checked for signs, blanks, junk and saturation.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sexpr/cell.h"
#include "tests/sexpr/tree_text.h"

using namespace tokenizer;

namespace {

TEST(CellTest, FactoriesSetKindTypeAndFields) {
    CellPool pool;
    Token* symbol = makeSymbol(pool, u"name");
    // The count 3 takes only the first three units of "abcdef".
    Token* counted = makeString(pool, u"abcdef", 3);
    Token* number = makeInteger(pool, -42);
    Token* yes = makeBoolean(pool, true);
    Token* no = makeBoolean(pool, false);
    Cons* pair = makeCons(pool, symbol, number);
    ASSERT_TRUE(symbol && counted && number && yes && no && pair);
    EXPECT_EQ(symbol->kind, Atom);
    EXPECT_EQ(symbol->type, Symbol);
    EXPECT_EQ(symbol->text, u"name");
    EXPECT_EQ(counted->type, String);
    EXPECT_EQ(counted->text, u"abc");
    EXPECT_EQ(number->type, Integer);
    EXPECT_EQ(number->value, -42);
    EXPECT_EQ(yes->value, 1);
    EXPECT_EQ(no->value, 0);
    EXPECT_EQ(pair->kind, Pair);
    EXPECT_EQ(pair->car, symbol);
    EXPECT_EQ(pair->cdr, number);
}

// The Ref factories point at the caller's text; the others keep a copy.
TEST(CellTest, RefFactoriesReferOthersCopy) {
    CellPool pool;
    std::u16string text = u"path";
    Token* string = makeStringRef(pool, text);
    Token* symbol = makeSymbolRef(pool, text);
    Token* copy = makeString(pool, text);
    ASSERT_TRUE(string && symbol && copy);
    EXPECT_EQ(string->type, String);
    EXPECT_EQ(symbol->type, Symbol);
    // Same buffer address: the string token holds a view of text, so the caller's text must stay
    // alive and unchanged while the token is used.
    EXPECT_EQ(string->text.data(), text.data());
    text[0] = u'b';
    EXPECT_EQ(symbol->text, u"bath");
    EXPECT_EQ(copy->text, u"path");
}

TEST(CellTest, PoolRegistersCellsInCreationOrder) {
    CellPool pool;
    EXPECT_EQ(pool.root, nullptr);
    EXPECT_TRUE(pool.errorText.empty());
    // The pool reserves room for at least 30000 cells up front.
    EXPECT_GE(pool.cells.capacity(), 30000u);
    Token* a = makeSymbol(pool, u"a");
    Cons* b = makeCons(pool, a, nullptr);
    ASSERT_EQ(pool.cells.size(), 2u);
    EXPECT_EQ(pool.cells[0], a);
    EXPECT_EQ(pool.cells[1], b);
}

TEST(CellTest, PoolGrowsBeyondItsReservation) {
    CellPool pool;
    Cell* list = nullptr;
    // Each pass adds two cells, an integer and a pair, so 70000 passes give 140000. Since each
    // pair goes in front, the head holds 69999.
    for (int i = 0; i < 70000; ++i) list = makeCons(pool, makeInteger(pool, i), list);
    EXPECT_EQ(pool.cells.size(), 140000u);
    EXPECT_EQ(atomAt(list, 0)->value, 69999);
}

TEST(CellTest, EmptyPoolIsDestroyedCleanly) {
    CellPool pool;
    EXPECT_EQ(pool.cells.size(), 0u);
}

TEST(CellTest, PrependEntryBuildsEntryListsInFront) {
    CellPool pool;
    Cell* rest = makeCons(pool, makeString(pool, u"x"),
                          makeCons(pool, makeString(pool, u"y"), nullptr));
    // Each call puts (name . rest) in front: "file" with the two strings, then "dir" with nothing,
    // giving ((dir) (file "x" "y")).
    Cell* list = prependEntry(pool, nullptr, u"file", rest);
    list = prependEntry(pool, list, u"dir", nullptr);
    EXPECT_EQ(treeText(list), "((dir) (file \"x\" \"y\"))");
}

TEST(CellTest, ReverseListMakesNewPairsAndSharesElements) {
    CellPool pool;
    Token* a = makeSymbol(pool, u"a");
    Cell* list = makeCons(pool, a, makeCons(pool, nullptr, makeCons(pool, makeInteger(pool, 3), nullptr)));
    // treeText draws integers as <n> and the empty element as (). The reversed list has new pairs
    // but the same atoms, and the input list is left unchanged.
    Cell* reversed = reverseList(pool, list);
    EXPECT_EQ(treeText(reversed), "(<3> () a)");
    EXPECT_EQ(atomAt(reversed, 2), a);
    EXPECT_NE(reversed, list);
    EXPECT_EQ(treeText(list), "(a () <3>)");
    EXPECT_EQ(reverseList(pool, nullptr), nullptr);
}

TEST(CellTest, CadrIsTheSecondElementOrNull) {
    CellPool pool;
    Token* a = makeSymbol(pool, u"a");
    Token* b = makeSymbol(pool, u"b");
    Cell* two = makeCons(pool, a, makeCons(pool, b, nullptr));
    EXPECT_EQ(cadr(two), b);
    EXPECT_EQ(cadr(makeCons(pool, a, nullptr)), nullptr);
    EXPECT_EQ(cadr(a), nullptr);
    EXPECT_EQ(cadr(nullptr), nullptr);
    // An improper pair (a . b) has no second element, since its cdr is not a pair.
    EXPECT_EQ(cadr(makeCons(pool, a, b)), nullptr);
}

TEST(CellTest, AtomAtGivesAtomsOnly) {
    CellPool pool;
    Token* s = makeString(pool, u"a");
    Token* b = makeSymbol(pool, u"b");
    Cell* inner = makeCons(pool, b, nullptr);
    Cell* list = makeCons(pool, s, makeCons(pool, inner, nullptr));  // ("a" (b))
    EXPECT_EQ(atomAt(list, 0), s);
    EXPECT_EQ(atomAt(list, 1), nullptr);
    EXPECT_EQ(atomAt(list, 2), nullptr);
    EXPECT_EQ(atomAt(list, 5), nullptr);
    EXPECT_EQ(atomAt(nullptr, 0), nullptr);
    EXPECT_EQ(atomAt(s, 0), nullptr);
    // In (() "a" . b) the walk stops at the atom tail, so index 2 gives null rather than b.
    Cell* withEmpty = makeCons(pool, nullptr, makeCons(pool, s, b));  // (() "a" . b)
    EXPECT_EQ(atomAt(withEmpty, 0), nullptr);
    EXPECT_EQ(atomAt(withEmpty, 1), s);
    EXPECT_EQ(atomAt(withEmpty, 2), nullptr);
}

TEST(CellTest, AsTextOfEachType) {
    CellPool pool;
    EXPECT_EQ(makeSymbol(pool, u"sym")->asText(), u"sym");
    EXPECT_EQ(makeString(pool, u"str")->asText(), u"str");
    EXPECT_EQ(makeInteger(pool, 5)->asText(), u"");
    EXPECT_EQ(makeBoolean(pool, true)->asText(), u"");
    // Tokens without text share one empty string, so both references have the same address.
    EXPECT_EQ(&makeInteger(pool, 1)->asText(), &makeBoolean(pool, false)->asText());
}

struct Int64Case {
    const char16_t* text;
    std::int64_t expected;
};

TEST(CellTest, AsInt64OfStrings) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // Leading blanks and a sign are skipped, digits are read up to the first other unit, and
    // values beyond the int64 range saturate at its limits. A blank after the sign gives 0, and
    // "0x10" gives 0 because the x ends the number.
    const Int64Case cases[] = {
        {u"-12abc", -12},
        {u"abc", 0},
        {u"", 0},
        {u"  \t+42", 42},
        {u"99999999999999999999", max},
        {u"9223372036854775807", max},
        {u"-9223372036854775808", min},
        {u"-99999999999999999999", min},
        {u"- 5", 0},
        {u"0x10", 0},
    };
    CellPool pool;
    for (const Int64Case& c : cases) {
        EXPECT_EQ(makeString(pool, c.text)->asInt64(), c.expected) << narrow(c.text);
    }
}

TEST(CellTest, AsInt64OfOtherTypes) {
    CellPool pool;
    // Integers give their stored value; symbols give 0 even when their text is digits, and
    // booleans also give 0.
    EXPECT_EQ(makeInteger(pool, -2147483647 - 1)->asInt64(), -2147483648LL);
    EXPECT_EQ(makeSymbol(pool, u"12")->asInt64(), 0);
    EXPECT_EQ(makeBoolean(pool, true)->asInt64(), 0);
}

}  // namespace
