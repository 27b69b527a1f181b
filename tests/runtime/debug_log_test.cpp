/*
 * Tests debugLog, captured from standard output with the test framework's capture. Each written
 * line starts with a 21-character prefix checked by expectLine: a bracketed five-character level
 * name and an opening bracket in the first 9 characters, ten digits, then "] ", with the formatted
 * message after it. Only WARN, ERROR and FATAL write; the tests also cover percent signs in
 * arguments, lines without a line break, messages cut to the line buffer and two threads writing
 * at once.
 */
#include "runtime/debug_log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs write and returns everything it printed to standard output.
std::string captured(void (*write)()) {
    testing::internal::CaptureStdout();
    write();
    return testing::internal::GetCapturedStdout();
}

// "[NAME ] [dddddddddd] " followed by `message`.
void expectLine(const std::string& line, const std::string& name, const std::string& message) {
    // Positions 0 to 8 hold "[NAME ] [", 9 to 18 the ten digits and 19 to 20 "] ", so the message
    // starts at 21.
    ASSERT_GE(line.size(), 21u) << line;
    EXPECT_EQ(line.substr(0, 9), "[" + name + "] [");
    for (std::size_t i = 9; i < 19; ++i) {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[i]))) << line;
    }
    EXPECT_EQ(line.substr(19, 2), "] ");
    EXPECT_EQ(line.substr(21), message);
}

TEST(DebugLog, EnabledLevelsWriteOneLineEach) {
    struct Case {
        LogLevel level;
        const char* name;
    };
    const Case cases[] = {{LOG_WARN, "WARN "}, {LOG_ERROR, "ERROR"}, {LOG_FATAL, "FATAL"}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        // %s takes a char16_t string here, and the non-ASCII argument must come out intact.
        debugLog(c.level, u"value %d of %s\n", 3, u"設定");
        expectLine(testing::internal::GetCapturedStdout(), c.name, "value 3 of 設定\n");
    }
}

TEST(DebugLog, TraceAndDebugWriteNothing) {
    // TRACE and DEBUG write nothing at all, not even a prefix.
    EXPECT_EQ(captured([] {
                  debugLog(LOG_TRACE, u"trace %s\n", u"x");
                  debugLog(LOG_DEBUG, u"debug %s\n", u"x");
              }),
              "");
}

TEST(DebugLog, PercentInArgumentsIsWrittenUnchanged) {
    // Percent signs inside an argument are copied, not read again as formats.
    const std::string out = captured([] { debugLog(LOG_ERROR, u"open %s\n", u"C:/100%/%s%d%%.ini"); });
    expectLine(out, "ERROR", "open C:/100%/%s%d%%.ini\n");
}

TEST(DebugLog, LinesWithoutLineBreakRunTogether) {
    const std::string out = captured([] {
        debugLog(LOG_WARN, u"a");
        debugLog(LOG_WARN, u"b");
    });
    // No line break is added: two 21-character prefixes plus one character each make 44.
    ASSERT_EQ(out.size(), 44u);
    expectLine(out.substr(0, 22), "WARN ", "a");
    expectLine(out.substr(22), "WARN ", "b");
}

// The trailing line break is cut off with the rest of the second argument, so the expected message
// ends in 'z'.
TEST(DebugLog, OverlongMessageIsCutToTheLineBuffer) {
    const std::string out = captured([] {
        const std::u16string big(30000, u'z');
        debugLog(LOG_FATAL, u"%s%s\n", big.c_str(), big.c_str());
    });
    // 10,240 units with the NUL: 21 for the prefix, 10,218 for the message.
    expectLine(out, "FATAL", std::string(10218, 'z'));
}

// Two threads write 200 lines each; all 400 must read back whole, each message starting with one
// thread's word, so no line is mixed into another.
TEST(DebugLog, EachThreadBuildsItsOwnLines) {
    const std::string out = captured([] {
        auto writer = [](const char16_t* word) {
            for (int i = 0; i < 200; ++i) debugLog(LOG_ERROR, u"%s %d\n", word, i);
        };
        std::thread first(writer, u"first");
        std::thread second(writer, u"second");
        first.join();
        second.join();
    });
    std::istringstream lines(out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_GE(line.size(), 21u);
        const std::string message = line.substr(21);
        EXPECT_TRUE(message.rfind("first ", 0) == 0 || message.rfind("second ", 0) == 0) << line;
    }
    EXPECT_EQ(count, 400);
}

}  // namespace
