// Reading with places: the same tree as parseText, failures at the token
// at fault, atoms and lists at the place where they begin.
#include <gtest/gtest.h>

#include <string>

#include "sexpr/located_reader.h"
#include "tests/sexpr/tree_text.h"

using tokenizer::LocatedTree;
using tokenizer::placeOf;

namespace {

// "line:column", or "-" when the cell has no place.
std::string placeText(const LocatedTree& tree, const std::u16string& text,
                      const tokenizer::Cell* cell) {
    std::size_t offset = 0;
    if (!tree.offsetOf(cell, offset)) return "-";
    const tokenizer::TextPlace at = placeOf(text, offset);
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

// Follows index cdrs and returns that element, or null when the list ends first; every cell walked
// is treated as a pair.
tokenizer::Cell* nth(tokenizer::Cell* list, int index) {
    for (; index > 0 && list != nullptr; --index) list = static_cast<tokenizer::Cons*>(list)->cdr;
    return list == nullptr ? nullptr : static_cast<tokenizer::Cons*>(list)->car;
}

TEST(LocatedReader, ReadsTheTreeParseTextReads) {
    // The texts cover dotted pairs, quote, '#' forms, a hex-looking word and a string spanning a
    // newline, so both readers must agree on each token form.
    for (const char* text : {"", "a b", "((file (\"x\")) (dir))", "(a . b) 'q #\\a #u0041 0x1F",
                             "; c\n(1 \"s\n t\" #t)", "(a b . c)"}) {
        const std::u16string wide = widen(text);
        CellPool plain;
        ASSERT_TRUE(tokenizer::parseText(plain, wide));
        LocatedTree located;
        ASSERT_TRUE(located.read(wide)) << text;
        EXPECT_EQ(treeText(located.pool.root), treeText(plain.root)) << text;
    }
}

TEST(LocatedReader, FailuresAtTheTokenAtFault) {
    struct Case {
        std::string text;
        const char* place;
        std::string error;
    };
    // An unclosed list is reported at the innermost open one: in "(a (b) (c" that is "(c" at
    // column 8, and in the first case "(0" at 2:3. An overlong string is reported at its opening
    // quote mark (1:4), and an overlong word after a quote is reported at the quote (1:1).
    const Case cases[] = {
        {"(file\n  (0 (\"a\" 1 2 3)", "2:3", "the list that begins here is never closed"},
        {"(a (b) (c", "1:8", "the list that begins here is never closed"},
        {"(a))\n", "1:4", "this \")\" closes no list"},
        {"(\n. a)", "2:1", "dot must appear inter tokens"},
        {"(a . b . c)", "1:8", "dot must not appear twice or more"},
        {"(a \"" + std::string(2971, 'x') + "\")", "1:4", "string longer than 2970 characters"},
        {"\n  (" + std::string(3000, 'w') + ")", "2:4", "word of 3000 characters or more"},
        {"'" + std::string(3000, 'q'), "1:1", "word of 3000 characters or more"},
    };
    for (const Case& c : cases) {
        const std::u16string text = widen(c.text);
        LocatedTree tree;
        ASSERT_FALSE(tree.read(text)) << c.text.substr(0, 20);
        // errorOffset counts char16_t units into the text; placeOf turns it into a 1-based line
        // and column.
        const tokenizer::TextPlace at = placeOf(text, tree.errorOffset);
        EXPECT_EQ(std::to_string(at.line) + ":" + std::to_string(at.column), c.place) << c.text.substr(0, 20);
        EXPECT_NE(narrow(tree.errorText).find(c.error), std::string::npos) << narrow(tree.errorText);
    }
}

TEST(LocatedReader, PlacesOfAtomsAndLists) {
    const std::u16string text = widen("; list\n(file\n (0 (\"a.dat\" 3 \"1\" 0)\n  ((x) y) (() z) 'q))");
    LocatedTree tree;
    ASSERT_TRUE(tree.read(text));
    tokenizer::Cell* file = nth(tree.pool.root, 0);
    tokenizer::Cell* group = nth(file, 1);
    tokenizer::Cell* entry = nth(group, 1);
    EXPECT_EQ(placeText(tree, text, file), "2:1");
    EXPECT_EQ(placeText(tree, text, nth(file, 0)), "2:2");
    EXPECT_EQ(placeText(tree, text, group), "3:2");
    EXPECT_EQ(placeText(tree, text, entry), "3:5");
    EXPECT_EQ(placeText(tree, text, nth(entry, 2)), "3:16");
    EXPECT_EQ(placeText(tree, text, nth(group, 2)), "4:3");  // ((x) y): down its first elements
    EXPECT_EQ(placeText(tree, text, nth(group, 3)), "-");    // (() z): no atom to find it by
    EXPECT_EQ(placeText(tree, text, nth(nth(group, 4), 0)), "-");  // the shared "quote"
    EXPECT_EQ(placeText(tree, text, nth(nth(group, 4), 1)), "4:18");
    EXPECT_EQ(placeText(tree, text, nullptr), "-");
}

TEST(LocatedReader, PlaceOfAnOffset) {
    const std::u16string text = u"ab\ncd\r\n\nx";
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "1:1"}, {2, "1:3"}, {3, "2:1"}, {5, "2:3"}, {7, "3:1"}, {8, "4:1"}, {99, "4:2"}};
    // The precomputed LineIndex must agree with placeOf for every offset.
    const tokenizer::LineIndex lines(text);
    for (const auto& [offset, place] : cases) {
        for (const tokenizer::TextPlace at : {placeOf(text, offset), lines.placeOf(offset)}) {
            EXPECT_EQ(std::to_string(at.line) + ":" + std::to_string(at.column), place) << offset;
        }
    }
}

}  // namespace
