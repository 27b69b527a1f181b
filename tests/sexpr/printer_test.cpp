/*
 * Checks how cell trees print as text through a stream whose heap buffer collects UTF-16, and how
 * that buffer grows, fails and hands out its contents. Trees are built with the pool's make
 * functions and the local list helper, printed, then narrowed to UTF-8 for comparison. The last
 * test feeds printed text back to the reader to show that the two agree.
 */
#include <gtest/gtest.h>

#include "sexpr/printer.h"
#include "sexpr/reader.h"
#include "tests/sexpr/tree_text.h"

using namespace tokenizer;
using TokenizerSupportUtil::MyHeapStreamBuf;
using TokenizerSupportUtil::MyOStringStream;

namespace {

// Prints into a fresh stream, then converts the buffer's UTF-16 contents to UTF-8 so that expected
// values can be plain string literals.
std::string printed(const Cell* cell) {
    MyOStringStream stream;
    cell->print(stream);
    return narrow(stream.heapBuf.contents());
}

// Builds the list back to front, consing each element onto what follows it. For example, {a, b}
// with tail c gives (a . (b . c)), printed "(a b . c)"; with no elements the tail itself is
// returned.
Cell* list(CellPool& pool, std::initializer_list<Cell*> elements, Cell* tail = nullptr) {
    Cell* result = tail;
    for (auto it = elements.end(); it != elements.begin();) result = makeCons(pool, *--it, result);
    return result;
}

TEST(PrinterTest, PrintsEveryForm) {
    CellPool pool;
    Token* a = makeSymbol(pool, u"a");
    Token* b = makeSymbol(pool, u"b");
    Token* c = makeSymbol(pool, u"c");
    Token* marker = makeInteger(pool, 0);
    // An integer token retyped as an open-paren marker prints as nothing, whether alone or as the
    // only element of a list.
    marker->type = OpenParen;
    Token* truth = makeBoolean(pool, true);
    // A boolean whose value is 2 still prints #t, so any nonzero value counts as true.
    truth->value = 2;
    Cell* rest = list(pool, {makeString(pool, u"x"), makeString(pool, u"y")});
    // Strings print their raw text between quotes, with no escaping. INT_MIN is written as
    // -2147483647 - 1 because 2147483648 does not fit in an int.
    const struct {
        const Cell* cell;
        const char* expected;
    } cases[] = {
        {list(pool, {nullptr, a}), "(() a)"},
        {list(pool, {nullptr}), "(())"},
        {makeCons(pool, a, b), "(a . b)"},
        {list(pool, {a, b}, c), "(a b . c)"},
        {list(pool, {list(pool, {a, list(pool, {b})}), c}), "((a (b)) c)"},
        {static_cast<Cons*>(prependEntry(pool, nullptr, u"file", rest))->car, "(file \"x\" \"y\")"},
        {static_cast<Cons*>(prependEntry(pool, nullptr, u"file", nullptr))->car, "(file)"},
        {list(pool, {makeSymbol(pool, u"quote"), a}), "(quote a)"},
        {makeInteger(pool, 0), "0"},
        {makeInteger(pool, -5), "-5"},
        {makeInteger(pool, 2147483647), "2147483647"},
        {makeInteger(pool, -2147483647 - 1), "-2147483648"},
        {makeString(pool, u"say \"hi\"\\"), "\"say \"hi\"\\\""},
        {makeString(pool, u""), "\"\""},
        {makeSymbol(pool, u"日本"), "日本"},
        {truth, "#t"},
        {makeBoolean(pool, false), "#f"},
        {marker, ""},
        {list(pool, {marker}), "()"},
    };
    for (const auto& c : cases) EXPECT_EQ(printed(c.cell), c.expected) << c.expected;
}

TEST(PrinterTest, DeepNestingPrintsWithoutRecursion) {
    CellPool pool;
    const std::size_t depth = 200000;
    // The innermost pair holds null and prints "(())". Each of the other depth - 1 pairs wraps it
    // in one more pair of parentheses, so the text has 200000 opening ones before "()".
    Cell* cell = makeCons(pool, nullptr, nullptr);
    for (std::size_t i = 1; i < depth; ++i) cell = makeCons(pool, cell, nullptr);
    const std::string expected = std::string(depth, '(') + "()" + std::string(depth, ')');
    EXPECT_EQ(printed(cell), expected);
}

TEST(PrinterTest, BufferStartsAtTwoMebibytes) {
    MyHeapStreamBuf buf;
    EXPECT_TRUE(buf.good());
    // Capacity and used count bytes, not characters: 2097152 bytes hold 1048576 UTF-16 units.
    EXPECT_EQ(buf.capacity, 2097152u);
    EXPECT_EQ(buf.used, 0u);
    EXPECT_TRUE(buf.changed);
    EXPECT_EQ(buf.contents(), u"");
    EXPECT_FALSE(buf.changed);
}

TEST(PrinterTest, ContentsCopiesOnlyAfterAppends) {
    MyHeapStreamBuf buf;
    buf.putString(u"ab");
    buf.putChar(u'c');
    const std::u16string* first = &buf.contents();
    EXPECT_EQ(*first, u"abc");
    EXPECT_FALSE(buf.changed);
    buf.putChars(u"x", 0);
    buf.putString(u"");
    EXPECT_FALSE(buf.changed);  // empty appends do nothing at all
    EXPECT_EQ(&buf.contents(), first);
    buf.putChars(u"de", 2);
    EXPECT_TRUE(buf.changed);
    EXPECT_EQ(buf.contents(), u"abcde");
    // Five characters of two bytes each.
    EXPECT_EQ(buf.used, 10u);
}

TEST(PrinterTest, FullBufferRoughlyTriples) {
    MyHeapStreamBuf buf;
    // 1048568 characters fill 2097136 bytes, leaving 16.
    const std::u16string chunk((2097152 - 16) / 2, u'a');
    buf.putString(chunk);
    EXPECT_EQ(buf.capacity, 2097152u);  // exactly 16 bytes to spare: no growth
    buf.putChar(u'b');
    // Growth adds twice the old capacity to the bytes in use before the append: 2097136 + 4194304
    // = 6291440.
    EXPECT_EQ(buf.capacity, buf.used - 2 + 2 * 2097152u);
    EXPECT_EQ(buf.contents().size(), chunk.size() + 1);
}

TEST(PrinterTest, OneLargeAppendGrowsInOneStep) {
    MyHeapStreamBuf buf;
    const std::u16string big(3 * 1048576, u'z');  // 6 MiB of text
    buf.putString(big);
    // 3145728 characters need 6291456 bytes, more than the buffer holds, so it is sized at once to
    // exactly that plus 16 spare bytes: 6291472.
    EXPECT_EQ(buf.capacity, 2 * big.size() + 16);
    EXPECT_EQ(buf.contents(), big);
}

// An append the buffer cannot take is dropped, and so is everything after
// it, so that a text with a hole is never taken for the whole text.
TEST(PrinterTest, BufferThatCannotGrowStaysFailed) {
    MyHeapStreamBuf buf;
    buf.putString(u"ab");
    const char16_t* never = u"x";  // not read: the count alone is refused
    // Half of SIZE_MAX characters would need more bytes than a size_t can count, so the append is
    // refused before any character is read.
    buf.putChars(never, static_cast<std::size_t>(-1) / 2);
    EXPECT_FALSE(buf.good());
    buf.putChar(u'c');
    EXPECT_EQ(buf.contents(), u"ab");
}

// Trees whose symbols and strings keep to the readable forms print to text
// that reads back into an equal tree.
TEST(PrinterTest, RoundTripsThroughTheReader) {
    const char* texts[] = {
        "(a b c)",
        "((file (\"a/b.txt\") (\"c d\")) (dir (\"x\")) (reg (HKEY_LOCAL_MACHINE \"s\" \"n\")))",
        "(a . b) (a b . c) (() ()) ((()))",
        "(-5 0 2147483647 -2147483648 #t #f \"\" \"日本語\" x.y a->b)",
        "(quote x) (1 . (2 . (3 . ())))",
    };
    for (const char* text : texts) {
        CellPool first;
        ASSERT_TRUE(parseText(first, widen(text))) << text;
        const std::string once = printed(first.root);
        CellPool second;
        ASSERT_TRUE(parseText(second, widen(once))) << once;
        // The root list of all data prints as one list, which reads back as
        // the only datum of the second text.
        ASSERT_NE(second.root, nullptr);
        EXPECT_EQ(static_cast<Cons*>(second.root)->cdr, nullptr);
        // Comparing through the test notation tells atom types apart, so a symbol that came back
        // as a string or an integer would show as a difference.
        EXPECT_EQ(treeText(static_cast<Cons*>(second.root)->car), treeText(first.root)) << text;
    }
}

}  // namespace
