// Small pieces of patchtool's text: arguments, times, integers as written,
// JSON strings.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/utf8.h"
#include "tools/patchtool/command_line.h"
#include "tools/patchtool/integer_literal.h"
#include "tools/patchtool/json_text.h"
#include "tools/patchtool/text_format.h"

namespace {

// Checks patchtool's small text helpers on literal tables: argument parsing, UTC time and decimal
// text, integer literals with a flag for whether they fit in 32 bits, and JSON string quoting;
// words turns a brace list of UTF-16 literals into the vector the parser takes.
std::vector<std::u16string> words(std::initializer_list<const char16_t*> list) {
    return std::vector<std::u16string>(list.begin(), list.end());
}

TEST(CommandLine, OperandsAndOptionsAnywhere) {
    const CommandSyntax syntax{{u"IN", u"OUT"}, {{u"--compress"}, {u"--title", true}}};
    Arguments parsed;
    std::u16string error;
    // Options sit before and between operands, "--title=a=b" splits at the first "=", and after
    // "--" the word "-out" is an operand.
    ASSERT_TRUE(parseArguments(syntax, words({u"--title=a=b", u"in", u"--compress", u"--", u"-out"}),
                               parsed, error));
    EXPECT_EQ(parsed.operands, words({u"in", u"-out"}));
    EXPECT_TRUE(parsed.has(u"--compress"));
    EXPECT_EQ(parsed.value(u"--title", u"none"), u"a=b");
    EXPECT_EQ(parsed.value(u"--other", u"none"), u"none");

    // Each row must fail with exactly this error text; a fresh Arguments per row keeps one parse
    // from leaking into the next.
    const std::pair<std::vector<std::u16string>, const char16_t*> wrong[] = {
        {words({u"in"}), u"missing OUT"},
        {words({u"in", u"out", u"more"}), u"unexpected argument more"},
        {words({u"in", u"out", u"--title"}), u"--title needs a value"},
        {words({u"in", u"out", u"--compress=yes"}), u"--compress takes no value"},
        {words({u"in", u"out", u"--compress", u"--compress"}), u"--compress is given twice"},
        {words({u"in", u"out", u"--fast"}), u"unknown option --fast"},
    };
    for (const auto& [args, message] : wrong) {
        Arguments again;
        EXPECT_FALSE(parseArguments(syntax, args, again, error));
        EXPECT_EQ(error, message);
    }
    Arguments help;
    // -h succeeds although both operands are missing, and sets help instead.
    EXPECT_TRUE(parseArguments(syntax, words({u"-h"}), help, error));
    EXPECT_TRUE(help.help);
}

TEST(TextFormat, TimesInUtc) {
    // Zero, one second before it, both ends of the signed 32-bit range, a leap day and a value
    // beyond 32 bits.
    const std::pair<long long, const char*> cases[] = {
        {0, "1970-01-01 00:00:00 UTC"},          {1765800000, "2025-12-15 12:00:00 UTC"},
        {-1, "1969-12-31 23:59:59 UTC"},         {2147483647, "2038-01-19 03:14:07 UTC"},
        {-2147483648LL, "1901-12-13 20:45:52 UTC"}, {951782400, "2000-02-29 00:00:00 UTC"},
        {4102444800LL, "2100-01-01 00:00:00 UTC"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(platform::toUtf8(utcTimeText(seconds)), text);
    // The smallest 64-bit value cannot be negated, so its exact text shows decimal prints it
    // without overflow.
    EXPECT_EQ(decimal(-9223372036854775807LL - 1), u"-9223372036854775808");
}

TEST(IntegerLiteral, WhatTheTextSaysBeforeTheReaderWrapsIt) {
    struct Case {
        const char16_t* text;
        bool fits;
        long long value;
    };
    // value holds the number as written even when fits is false: decimal to the signed 32-bit
    // range, hex to 0xFFFFFFFF with leading zeros ignored, reading stops at ")", text that is no
    // number gives 0, and too many digits stop at the 64-bit maximum.
    const Case cases[] = {
        {u"2147483647", true, 2147483647},     {u"2147483648", false, 2147483648LL},
        {u"-2147483648", true, -2147483648LL}, {u"-2147483649", false, -2147483649LL},
        {u"+7", true, 7},                      {u"4102444800)", false, 4102444800LL},
        {u"0xFFFFFFFF", true, 4294967295LL},   {u"0x100000000", false, 4294967296LL},
        {u"0x000000001", true, 1},             {u"#\\a", true, 0},
        {u"99999999999999999999999", false, 9223372036854775807LL},
    };
    for (const Case& c : cases) {
        std::int64_t value = 0;
        EXPECT_EQ(integerFits(c.text, 0, value), c.fits) << platform::toUtf8(c.text);
        EXPECT_EQ(value, c.value) << platform::toUtf8(c.text);
    }
}

TEST(JsonText, EscapesWhatJsonNeeds) {
    EXPECT_EQ(jsonString(u"a\"b\\c\nd\te\x01 日本"), u"\"a\\\"b\\\\c\\nd\\te\\u0001 日本\"");
}

}  // namespace
