/*
 * Checks the reader that turns UTF-16 text into a pool of cells: the tree for every kind of input,
 * error messages, atom token types, and how atoms refer to the pool's copy of the text. It also
 * covers character classes, length limits that log warnings, and deep nesting. Trees are compared
 * in the test notation, where the root is always a list of all data read, so empty input gives
 * "()".
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "sexpr/reader.h"
#include "tests/sexpr/tree_text.h"

using tokenizer::parseText;

namespace {

struct ReadCase {
    const char* text;      // UTF-8 of the input
    const char* expected;  // treeText of the root
};

// Reads `text` and gives the root in test notation, or "error: ..." with
// the error text.
std::string readText(const std::u16string& text) {
    CellPool pool;
    if (!parseText(pool, text)) {
        // A failed read leaves no root, only the message in errorText.
        EXPECT_EQ(pool.root, nullptr);
        return "error: " + narrow(pool.errorText);
    }
    return treeText(pool.root);
}

const ReadCase kReadCases[] = {
    // Empty texts, white space, comments.
    {"", "()"},
    {" \t\r\n ", "()"},
    {"  ; only a comment", "()"},
    {"; one\n; two\r", "()"},
    {"a;note\nb", "(a b)"},
    {"a;note\rb", "(a b)"},
    {"#;x\ny", "(y)"},
    // Lists and dotted pairs.
    {"(a b c)", "((a b c))"},
    {"x y", "(x y)"},
    {"(a . b)", "((a . b))"},
    {"(a . (b c))", "((a b c))"},
    {"(a . ())", "((a))"},
    {"()", "(())"},
    {"(() a)", "((() a))"},
    {"((a) (b (c)))", "(((a) (b (c))))"},
    {"a . b", "(a b)"},
    // Dotted forms other than one datum on each side: the last two data.
    {"(a b . c)", "((b . c))"},
    {"(a . b c)", "((b . c))"},
    {"(a .)", "((() . a))"},
    {"(a b c . (d))", "((c d))"},
    {"(a b .)", "((a . b))"},
    {"(() . a)", "((() . a))"},
    // Quote forms.
    {"'x", "((quote x))"},
    {"'abc.d", "((quote abc.d))"},
    {"'(a b)", "((a b))"},
    {"'5", "(<5>)"},
    {"'#t", "((quote #t))"},
    {"'\"s\"", "(\"s\")"},
    {"'", "()"},
    {"(a 'b)", "((a (quote b)))"},
    // Booleans and the number sign.
    {"#t #f", "(<#t> <#f>)"},
    {"##t", "(<#t>)"},
    {"#true", "(#true)"},
    {"#", "(#)"},
    {"###", "(##)"},
    {"#abc", "(abc)"},
    {"#12", "(<12>)"},
    {"#(a)", "((a))"},
    {"#\\a", "(<97>)"},
    {"#\\ ", "(<32>)"},
    {"#\\(", "(<40>)"},
    {"#\\", "(\\)"},
    {"#u0041", "(<65>)"},
    {"#u0041x", "(<65> x)"},
    {"#uffff", "(<65535>)"},
    {"#u00", "(u00)"},
    {"#u", "(u)"},
    {"#u 041", "(<65>)"},
    {"#u  41ab", "(<65> ab)"},  // only the four characters are converted
    {"#u0x41", "(<65>)"},
    {"#u-001", "(<-1>)"},
    {"#uzzzz", "(<0>)"},
    {"#u00zz", "(<0>)"},
    // Numbers.
    {"-5 +7 0", "(<-5> <7> <0>)"},
    {"- +", "(- +)"},
    {"+12x", "(+12x)"},
    {"1.5", "(<1> <5>)"},
    {"123abc", "(<123> abc)"},
    {"0x1F 0xff", "(<31> <255>)"},
    {"0xFFFFFFFF", "(<-1>)"},
    {"0x7fffffff", "(<2147483647>)"},
    {"0x", "(<0>)"},
    {"0xg", "(<0> g)"},
    {"0X1", "(<0> X1)"},
    {"0x0x1", "(<0> x1)"},
    {"2147483647 -2147483648", "(<2147483647> <-2147483648>)"},
    // Outside the 32-bit range: the low 32 bits of a clamped 64-bit value.
    {"2147483648", "(<-2147483648>)"},
    {"4294967297", "(<1>)"},
    {"-2147483649", "(<2147483647>)"},
    {"99999999999999999999", "(<-1>)"},
    {"-99999999999999999999", "(<0>)"},
    {"0x123456789", "(<591751049>)"},
    {"0xFFFFFFFFFFFFFFFFFFFF", "(<-1>)"},
    // Strings.
    {"\"a b\"", "(\"a b\")"},
    {"\"\"", "(\"\")"},
    {"\"a\\\"", "(\"a\\\")"},
    {"(a \"x) ;y\")", "((a \"x) ;y\"))"},
    {"\"line\nend\"", "(\"line\nend\")"},
    {"a \"open", "(a \"open\")"},
    {"\"x\"\"y\"", "(\"x\" \"y\")"},
    // Characters outside the syntax.
    {"[a] `b", "(a b)"},
    {"a\x7f" "b", "(a b)"},
    {"a\xc3\xa9" "b", "(a b)"},
    {"\"\xc3\xa9\xe6\x97\xa5\"", "(\"\xc3\xa9\xe6\x97\xa5\")"},
    {"a.b", "(a.b)"},
    {"a@b!$%&*+,-/:<=>?\\^_{|}~", "(a@b!$%&*+,-/:<=>?\\^_{|}~)"},
    // Structural errors.
    {"(a", "error: unbalanced parenthesis"},
    {"a)", "error: unbalanced parenthesis"},
    {")", "error: unbalanced parenthesis"},
    {"((a)", "error: unbalanced parenthesis"},
    {"(. a)", "error: dot must appear inter tokens"},
    {". a", "error: dot must appear inter tokens"},
    {"(a . b . c)", "error: dot must not appear twice or more"},
    {"a . b . c", "error: dot must not appear twice or more"},
    {"(a ..)", "error: dot must not appear twice or more"},
};

TEST(ReaderTest, ReadsEveryForm) {
    for (const ReadCase& c : kReadCases) {
        EXPECT_EQ(readText(widen(c.text)), c.expected) << "text: " << c.text;
    }
}

TEST(ReaderTest, TextEndsAtTheFirstNul) {
    // The explicit length of 3 keeps the NUL inside the string, so the reader itself has to stop
    // there and never sees b.
    const std::u16string text(u"a\0b", 3);
    EXPECT_EQ(readText(text), "(a)");
}

TEST(ReaderTest, TokenTypesOfAtoms) {
    CellPool pool;
    // Each atom kind in order, read back as elements 0 to 3 of the root list by atomAt.
    ASSERT_TRUE(parseText(pool, u"sym \"str\" 7 #t"));
    const int expected[] = {tokenizer::Symbol, tokenizer::String, tokenizer::Integer,
                            tokenizer::Boolean};
    for (std::size_t i = 0; i < 4; ++i) {
        Token* token = tokenizer::atomAt(pool.root, i);
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->type, expected[i]);
    }
}

TEST(ReaderTest, QuotedFormsShareOneQuoteSymbol) {
    CellPool pool;
    ASSERT_TRUE(parseText(pool, u"'a 'b"));
    // The first element of both (quote x) forms is one and the same token object, not one per
    // form.
    Token* first = tokenizer::atomAt(static_cast<Cons*>(pool.root)->car, 0);
    Token* second = tokenizer::atomAt(tokenizer::cadr(pool.root), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->text, u"quote");
}

// Atoms refer to their characters in the text the pool keeps: a text
// handed over is kept as it is, one only lent is copied once.
TEST(ReaderTest, AtomsReferToTheTextThePoolKeeps) {
    std::u16string lent = u"(\"a string\" symbol)";
    CellPool pool;
    ASSERT_TRUE(parseText(pool, lent));
    // sourceText is the text the pool holds; for a lent text it is a copy at another address.
    const std::u16string& kept = *pool.sourceText();
    EXPECT_NE(kept.data(), lent.data());
    const Token* string = tokenizer::atomAt(static_cast<Cons*>(pool.root)->car, 0);
    ASSERT_NE(string, nullptr);
    // The string token's characters start two units in, after "(" and the opening quote, so its
    // text leaves out the quotes and points into the kept copy.
    EXPECT_EQ(string->text.data(), kept.data() + 2);
    // Overwriting the lent text changes nothing, since no atom points into it.
    lent.assign(lent.size(), u'x');
    EXPECT_EQ(treeText(pool.root), "((\"a string\" symbol))");

    std::u16string given = u"(\"handed over whole\")";
    const char16_t* const units = given.data();
    CellPool other;
    ASSERT_TRUE(parseText(other, std::move(given)));
    // A moved-in text keeps its buffer, so no copy is made.
    EXPECT_EQ(other.sourceText()->data(), units);
    EXPECT_EQ(treeText(other.root), "((\"handed over whole\"))");
}

TEST(ReaderTest, FailedReadKeepsItsCellsInThePool) {
    CellPool pool;
    EXPECT_FALSE(parseText(pool, u"(a b c"));
    EXPECT_EQ(pool.root, nullptr);
    // The cells made before the error stay in the pool and go with it, while root is cleared.
    EXPECT_GT(pool.cells.size(), 5u);
}

struct ClassCase {
    char16_t ch;
    bool begins;
    bool continues;
};

// The second argument says whether the character would begin a symbol. Digits and '.' may only
// continue one, and the delimiters, DEL and non-ASCII characters tested here may do neither.
TEST(ReaderTest, SymbolCharacterClasses) {
    const ClassCase cases[] = {
        {u'a', true, true},   {u'Z', true, true},   {u'#', true, true},
        {u'\\', true, true},  {u'@', true, true},   {u'|', true, true},
        {u'~', true, true},   {u',', true, true},   {u'0', false, true},
        {u'9', false, true},  {u'.', false, true},  {u' ', false, false},
        {u'"', false, false}, {u'\'', false, false}, {u'(', false, false},
        {u';', false, false}, {u'[', false, false}, {u'`', false, false},
        {0x7f, false, false}, {0xe9, false, false}, {0x3042, false, false},
        {0, false, false},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(tokenizer::isSymbolChar(c.ch, true), c.begins) << int(c.ch);
        EXPECT_EQ(tokenizer::isSymbolChar(c.ch, false), c.continues) << int(c.ch);
    }
}

TEST(ReaderTest, SignedDecimalWords) {
    // A signed decimal is at most one sign followed by one or more digits and nothing else.
    EXPECT_TRUE(tokenizer::isSignedDecimal(u"12"));
    EXPECT_TRUE(tokenizer::isSignedDecimal(u"-0"));
    EXPECT_TRUE(tokenizer::isSignedDecimal(u"+7"));
    EXPECT_FALSE(tokenizer::isSignedDecimal(u""));
    EXPECT_FALSE(tokenizer::isSignedDecimal(u"-"));
    EXPECT_FALSE(tokenizer::isSignedDecimal(u"+-1"));
    EXPECT_FALSE(tokenizer::isSignedDecimal(u"1a"));
    EXPECT_FALSE(tokenizer::isSignedDecimal(u"1.0"));
}

// Length limits: the read result, and the warning line when one is due.
struct LimitCase {
    const char* name;
    std::u16string text;
    const char* expected;     // treeText of the root, or "" for a failure
    std::string logged;       // part of the warning line, or "" for none
};

// Runs a read with stdout captured, since warnings go there, and returns what was printed. root
// receives the tree, or "" when the read fails.
std::string captureRead(const std::u16string& text, std::string& root) {
    testing::internal::CaptureStdout();
    CellPool pool;
    const bool ok = parseText(pool, text);
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    root = ok ? treeText(pool.root) : "";
    if (!ok) {
        // Limit failures report only through the warning line and leave errorText empty.
        EXPECT_TRUE(pool.errorText.empty());
    }
    return output;
}

TEST(ReaderTest, LengthLimits) {
    const std::u16string word2999(2999, u'w');
    const std::u16string word3000(3000, u'w');
    const std::u16string str2970(2970, u's');
    const std::u16string str2971(2971, u's');
    const std::string w30(30, 'w');
    const std::string s30(30, 's');
    // A word of 3000 characters fails while 2999 reads. A string reads with 2970 characters inside
    // its quotes, an unclosed one of 2971 fails, and each warning shows the first 30 characters
    // followed by "...".
    const LimitCase cases[] = {
        {"word of 2999", word2999, nullptr, ""},
        {"word of 3000", word3000, "", "識別子が長すぎます(" + w30 + "...)"},
        {"quoted word of 3000", u"'" + word3000, "", "識別子が長すぎます(" + w30 + "...)"},
        {"string of 2970", u"\"" + str2970 + u"\"", nullptr, ""},
        {"unclosed string of 2971", u"\"" + str2971, "", "文字列が長すぎます(" + s30 + "...)"},
        {"long string", u"\"" + std::u16string(100000, u's') + u"\"", "",
         "文字列が長すぎます(" + s30 + "...)"},
    };
    for (const LimitCase& c : cases) {
        std::string root;
        const std::string output = captureRead(c.text, root);
        // A null expected value means any successful read with no output.
        if (c.expected == nullptr) {
            EXPECT_NE(root, "") << c.name;
            EXPECT_EQ(output, "") << c.name;
        } else {
            EXPECT_EQ(root, c.expected) << c.name;
            EXPECT_NE(output.find("[WARN ]"), std::string::npos) << c.name << ": " << output;
            EXPECT_NE(output.find(c.logged), std::string::npos) << c.name << ": " << output;
        }
    }
}

TEST(ReaderTest, LongNumbersSplitAtTheLimit) {
    std::string root;
    // The first 3000 digits form one token, too large and clamped so that its low 32 bits give -1;
    // the remaining digit reads as 1.
    captureRead(std::u16string(3001, u'1'), root);
    EXPECT_EQ(root, "(<-1> <1>)");
    // Here the first 3000 characters are 0x and 2998 zeros, value 0, and the last two characters
    // start a new number, 12.
    captureRead(u"0x" + std::u16string(2998, u'0') + u"12", root);
    EXPECT_EQ(root, "(<0> <12>)");
}

TEST(ReaderTest, DeepNestingReadsWithoutRecursion) {
    const std::size_t depth = 200000;
    // 200000 nested empty lists, enough to exhaust the stack of a recursive reader.
    const std::u16string text = std::u16string(depth, u'(') + std::u16string(depth, u')');
    CellPool pool;
    ASSERT_TRUE(parseText(pool, text));
    std::size_t levels = 0;
    // The walk follows the first element down; the innermost () is null, which ends it.
    for (Cell* cell = pool.root; cell != nullptr; cell = static_cast<Cons*>(cell)->car) ++levels;
    EXPECT_EQ(levels, depth);  // the root list, then depth - 1 nested lists
}

}  // namespace
