/*
 * Checks the UTF-16 to UTF-8 conversions both ways, including a four-byte character that is a
 * surrogate pair in UTF-16. Malformed input on either side must turn into U+FFFD rather than fail.
 */
#include "platform/posix/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Decode {
    const char* name;
    std::string bytes;
    std::u16string text;
};

struct Utf8Case {
    const char* name;
    std::u16string text;
    std::string utf8;
};

TEST(CodePage, Utf8BothWays) {
    const Utf8Case cases[] = {
        {"ascii", u"abc/def", "abc/def"},
        {"japanese", u"状態：完了", "\xE7\x8A\xB6\xE6\x85\x8B\xEF\xBC\x9A\xE5\xAE\x8C\xE4\xBA\x86"},
        {"two-byte", u"é", "\xC3\xA9"},
        {"emoji", u"\U0001F600", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::toUtf8(c.text), c.utf8);
        EXPECT_EQ(platform::fromUtf8(c.utf8), c.text);
    }
}

TEST(CodePage, InvalidUtf8AndSurrogatesBecomeReplacementCharacter) {
    // A lone high or lone low surrogate has no code point, so toUtf8 writes the replacement
    // character for it and keeps its neighbours.
    EXPECT_EQ(platform::toUtf8(std::u16string(u"a\xD800")), "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::toUtf8(std::u16string(u"\xDC00z")), "\xEF\xBF\xBDz");
    // The overlong pair gives two replacements, but a cut-short, encoded-surrogate or out-of-range
    // sequence gives one. An ASCII byte after a cut-short sequence is still decoded on its own.
    const Decode cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"cut short", "\xE7\x8A", u"\uFFFD"},
        {"cut short before ascii", "\xE7\x8Az", u"\uFFFDz"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::fromUtf8(c.bytes), c.text);
    }
}

}  // namespace
