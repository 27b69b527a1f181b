// A lead byte followed by a byte that cannot be its trail byte: this
// backend loses only the lead byte, so that a line feed or a quote after it
// keeps its meaning for the reader. (Wine takes both bytes as one unmapped
// character; which of the two Windows does is not known here.)
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace {

TEST(CodePageLeadByte, OnlyTheLeadByteIsLost) {
    const struct {
        const char* name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"before a line feed", "\x82\n", u"・\n"},
        {"before a quote", "\x88\"x\"", u"・\"x\""},
        {"before 0x7F", "\x82\x7F", u"・\x7F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::multiByteToWide(c.bytes.data(), c.bytes.size()), c.text);
    }
}

}  // namespace
