/*
 * Tests formatLogLine, which writes the level-name and tick prefix and then the formatted message
 * into a caller's buffer of the given capacity in char16_t units, returns the length written and
 * always ends it with a NUL. The line helper fills the buffer with '#' first, so a missing
 * terminator or a length that does not match the text shows. The cases cover each level, the
 * ten-digit tick, percent signs in arguments, cutting to the buffer and buffers too small for the
 * prefix.
 */
#include "runtime/log_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string line(std::size_t capacity, LogLevel level, std::uint32_t tick,
                    const char16_t* format, ...) {
    // Prefilled with '#', so any unit the formatter did not write stands out.
    std::vector<char16_t> buffer(capacity, u'#');
    va_list args;
    va_start(args, format);
    const std::size_t length = formatLogLine(buffer.data(), capacity, level, tick, format, args);
    va_end(args);
    // The returned length counts the text only; the unit at that index must be the NUL.
    EXPECT_EQ(buffer[length], u'\0');
    return std::u16string(buffer.data(), length);
}

TEST(LogLine, PrefixPerLevel) {
    struct Case {
        LogLevel level;
        const char16_t* expected;
    };
    const Case cases[] = {
        {LOG_TRACE, u"[TRACE] [0000000042] msg\n"},
        {LOG_DEBUG, u"[DEBUG] [0000000042] msg\n"},
        {LOG_WARN, u"[WARN ] [0000000042] msg\n"},
        {LOG_ERROR, u"[ERROR] [0000000042] msg\n"},
        {LOG_FATAL, u"[FATAL] [0000000042] msg\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(kLogLineCapacity, c.level, 42, u"msg\n"), c.expected);
    }
}

TEST(LogLine, TickIsAlwaysTenDigits) {
    struct Case {
        std::uint32_t tick;
        const char16_t* field;
    };
    const Case cases[] = {
        {0, u"0000000000"},
        {42, u"0000000042"},
        {4294967295u, u"4294967295"},
        {1234567890, u"1234567890"},
    };
    for (const Case& c : cases) {
        // With an empty format the line is the prefix alone; the tick field is at 9 to 18, and the
        // largest 32-bit value, 4294967295, fills all ten digits with no padding.
        const std::u16string got = line(kLogLineCapacity, LOG_ERROR, c.tick, u"");
        ASSERT_EQ(got.size(), kLogPrefixLength);
        EXPECT_EQ(got.substr(9, 10), c.field);
    }
}

TEST(LogLine, ArgumentsWithPercentAreKept) {
    EXPECT_EQ(line(kLogLineCapacity, LOG_WARN, 7, u"open %s failed (%d)\n", u"C:/50%off/%s.ini", 5),
              u"[WARN ] [0000000007] open C:/50%off/%s.ini failed (5)\n");
}

TEST(LogLine, OverlongMessageIsCutToTheBuffer) {
    const std::u16string big(20000, u'x');
    const std::u16string got = line(kLogLineCapacity, LOG_FATAL, 1, u"%s\n", big.c_str());
    // Cut to capacity - 1 units, leaving the last unit for the NUL; the line break is cut off with
    // the rest.
    EXPECT_EQ(got.size(), kLogLineCapacity - 1);
    EXPECT_EQ(got.substr(0, kLogPrefixLength), u"[FATAL] [0000000001] ");
    EXPECT_EQ(got.find_first_not_of(u'x', kLogPrefixLength), std::u16string::npos);
}

TEST(LogLine, MessageOfExactlyTheRoomFits) {
    // A message of capacity - 1 - kLogPrefixLength units fills the buffer exactly and loses
    // nothing.
    const std::u16string exact(kLogLineCapacity - 1 - kLogPrefixLength, u'y');
    const std::u16string got = line(kLogLineCapacity, LOG_ERROR, 1, u"%s", exact.c_str());
    EXPECT_EQ(got.substr(kLogPrefixLength), exact);
}

TEST(LogLine, SmallBufferGetsTheWholePrefixOrNothing) {
    // With room for the prefix plus three, two message units fit before the NUL; with room for the
    // prefix alone the NUL would not fit, and the result is empty rather than a partial prefix.
    EXPECT_EQ(line(kLogPrefixLength + 3, LOG_ERROR, 5, u"abcdef"), u"[ERROR] [0000000005] ab");
    EXPECT_EQ(line(kLogPrefixLength, LOG_ERROR, 5, u"abc"), u"");
}

TEST(LogLine, UnknownLevelName) {
    // A value that names no level gets five question marks, as wide as the other names.
    EXPECT_EQ(std::u16string(logLevelName(static_cast<LogLevel>(3))), u"?????");
}

}  // namespace
