/*
 * Checks formatWideArgs, a printf-style writer into a char16_t buffer, against exact expected
 * strings. Most cases go through the format helper, which uses a 256-unit buffer and also checks
 * that the returned count equals the terminated length. The capacity tests call formatWideArgs
 * directly to see how output is cut, when the terminator is written, and what happens to a
 * surrogate pair at the buffer's end.
 */
#include "runtime/wide_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

template <class... Args>
std::u16string format(const char16_t* fmt, Args... args) {
    // 256 units is far above any expected result here, so only the capacity tests below ever cut
    // output.
    char16_t buffer[256];
    const std::size_t length = formatWideArgs(buffer, sizeof buffer / sizeof buffer[0], fmt, args...);
    // Ties the return value to the written terminator: the count excludes the NUL, so a writer
    // returning the wanted length instead of the written one would fail here.
    EXPECT_EQ(std::u16string(buffer).size(), length);
    return std::u16string(buffer, length);
}

TEST(WideFormat, Strings) {
    EXPECT_EQ(format(u"plain text"), u"plain text");
    EXPECT_EQ(format(u"<%s>", u"日本語"), u"<日本語>");
    EXPECT_EQ(format(u"<%ls>", u"wide"), u"<wide>");
    EXPECT_EQ(format(u"<%5s>", u"ab"), u"<   ab>");
    EXPECT_EQ(format(u"<%-5s>", u"ab"), u"<ab   >");
    EXPECT_EQ(format(u"<%.2s>", u"abcdef"), u"<ab>");
    // Precision cuts first, then width pads: "abc" becomes "a", and four blanks bring it to width
    // 5.
    EXPECT_EQ(format(u"<%5.1s>", u"abc"), u"<    a>");
    EXPECT_EQ(format(u"<%*s>", 4, u"x"), u"<   x>");
    EXPECT_EQ(format(u"<%-*s>", 3, u"x"), u"<x  >");
    // A negative width taken from the argument acts as the minus flag: -3 gives width 3,
    // left-justified.
    EXPECT_EQ(format(u"<%*s>", -3, u"x"), u"<x  >");
    EXPECT_EQ(format(u"<%.*s>", 1, u"xyz"), u"<x>");
    EXPECT_EQ(format(u"<%s>", static_cast<const char16_t*>(nullptr)), u"<(null)>");
    // Argument text is never taken as a format.
    EXPECT_EQ(format(u"%s", u"C:/100%/%s%d"), u"C:/100%/%s%d");
}

TEST(WideFormat, PrecisionDoesNotReadPastItsEnd) {
    // No terminator follows the three units, so precision 3 must stop the read after the third
    // one.
    const char16_t unterminated[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(format(u"%.3s", unterminated), u"abc");
}

TEST(WideFormat, Characters) {
    EXPECT_EQ(format(u"%c%c", u'A', u'あ'), u"Aあ");
    EXPECT_EQ(format(u"<%3c>", u'x'), u"<  x>");
    EXPECT_EQ(format(u"<%-3c>", u'x'), u"<x  >");
    EXPECT_EQ(format(u"100%%"), u"100%");
}

TEST(WideFormat, Integers) {
    struct Case {
        std::u16string got;
        std::u16string expected;
    };
    // Among these, zero padding gives way to a precision (%06.3d pads with blanks) and to the
    // minus flag, the sign stays in front of the zeros (-0042), and %#x of zero gets no prefix.
    const Case cases[] = {
        {format(u"%d", 0), u"0"},
        {format(u"%d", -42), u"-42"},
        {format(u"%i", 42), u"42"},
        {format(u"%d", INT_MIN), u"-2147483648"},
        {format(u"%u", 4294967295u), u"4294967295"},
        {format(u"%x", 0xBEEFu), u"beef"},
        {format(u"%X", 0xBEEFu), u"BEEF"},
        {format(u"%#x", 255u), u"0xff"},
        {format(u"%#X", 255u), u"0XFF"},
        {format(u"%#x", 0u), u"0"},
        {format(u"%5d", 42), u"   42"},
        {format(u"%-5d|", 42), u"42   |"},
        {format(u"%05d", 42), u"00042"},
        {format(u"%05d", -42), u"-0042"},
        {format(u"%-05d|", 42), u"42   |"},
        {format(u"%+d", 42), u"+42"},
        {format(u"%+d", -42), u"-42"},
        {format(u"% d", 42), u" 42"},
        {format(u"%+u", 42u), u"42"},
        {format(u"%.3d", 7), u"007"},
        {format(u"%6.3d", -7), u"  -007"},
        {format(u"%06.3d", 7), u"   007"},
        {format(u"%.0d", 0), u""},
        {format(u"%010u", 42u), u"0000000042"},
        {format(u"%08X", 0x1Au), u"0000001A"},
        {format(u"%*d", 4, 1), u"   1"},
        {format(u"%ld", -1234567L), u"-1234567"},
        {format(u"%lu", 1234567UL), u"1234567"},
        {format(u"%lld", LLONG_MIN), u"-9223372036854775808"},
        {format(u"%llu", ULLONG_MAX), u"18446744073709551615"},
        {format(u"%llx", 0x123456789ABCDEFULL), u"123456789abcdef"},
        {format(u"%zu", static_cast<std::size_t>(SIZE_MAX)), u"18446744073709551615"},
        {format(u"%zd", static_cast<std::ptrdiff_t>(-5)), u"-5"},
        {format(u"%d %s %u", -1, u"mid", 2u), u"-1 mid 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(WideFormat, UnknownOrUnfinishedConversionStandsForItself) {
    EXPECT_EQ(format(u"%q and %5k"), u"%q and %5k");
    EXPECT_EQ(format(u"50%"), u"50%");
    // The lone percent left after a finished conversion is copied as is.
    EXPECT_EQ(format(u"%ld%", 3L), u"3%");
}

TEST(WideFormat, CutToCapacity) {
    char16_t buffer[6];
    // Capacity 6 leaves room for 5 units and the terminator; the count returned is what was
    // written (5), not the 8 the text wanted.
    EXPECT_EQ(formatWideArgs(buffer, 6, u"%s", u"abcdefgh"), 5u);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    // Cutting applies to padding too: "%08d" of 1 would be 8 units, and only the first 5 zeros
    // fit.
    EXPECT_EQ(formatWideArgs(buffer, 6, u"%08d", 1), 5u);
    EXPECT_EQ(std::u16string(buffer), u"00000");
    // Capacity 1 holds only the terminator.
    EXPECT_EQ(formatWideArgs(buffer, 1, u"abc"), 0u);
    EXPECT_EQ(buffer[0], u'\0');
}

TEST(WideFormat, HugeWidthIsCutLikeAnyOutput) {
    char16_t buffer[8];
    // Padding comes first, so a width of 2000000000 yields 7 blanks in an 8-unit buffer, and the
    // count stays 7.
    EXPECT_EQ(formatWideArgs(buffer, 8, u"%2000000000d", 5), 7u);
    EXPECT_EQ(std::u16string(buffer), u"       ");
}

TEST(WideFormat, CapacityZeroWritesNothing) {
    char16_t buffer[1] = {u'x'};
    // With no room even for the terminator, the buffer keeps its old content.
    EXPECT_EQ(formatWideArgs(buffer, 0, u"abc"), 0u);
    EXPECT_EQ(buffer[0], u'x');
}

TEST(WideFormat, CutNeverSplitsASurrogatePair) {
    // U+1F600 is two units; only one would fit behind "abc".
    char16_t buffer[5];
    // Capacity 5 leaves 4 units: "abc" plus the high half would fit, but the whole pair is dropped
    // and 3 is returned.
    EXPECT_EQ(formatWideArgs(buffer, 5, u"abc%s", u"\U0001F600"), 3u);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    char16_t wide[6];
    EXPECT_EQ(formatWideArgs(wide, 6, u"abc%s", u"\U0001F600"), 5u);
    EXPECT_EQ(std::u16string(wide), u"abc\U0001F600");
}

}  // namespace
