#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::multiByteToWide;
using platform::wideToMultiByte;

std::u16string decode(const std::string& bytes) { return multiByteToWide(bytes.data(), bytes.size()); }
std::string encode(const std::u16string& text) { return wideToMultiByte(text.data(), text.size()); }

TEST(CodePage, IsJapanese) { EXPECT_EQ(platform::ansiCodePage(), 932u); }

struct RoundTrip {
    const char* name;
    std::string bytes;
    std::u16string text;
};

TEST(CodePage, ConvertsBothWaysForRepresentableText) {
    const RoundTrip cases[] = {
        {"empty", "", u""},
        {"ascii", "Hello, [setup] = 1;\r\n", u"Hello, [setup] = 1;\r\n"},
        {"backslash and tilde are ASCII", "C:\\a~b", u"C:\\a~b"},
        {"hiragana", "\x82\xA0\x82\xA2", u"あい"},
        {"kanji", "\x8A\xBF\x8E\x9A", u"漢字"},
        {"half-width katakana", "\xB1\xDF\xA1", u"ｱﾟ｡"},
        {"kanji with 0x5C trail byte", "\x95\x5C\x83\x5C", u"表ソ"},
        {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"horizontal bar", "\x81\x5C", u"\u2015"},
        {"fullwidth tilde", "\x81\x60", u"\uFF5E"},
        {"parallel", "\x81\x61", u"\u2225"},
        {"fullwidth minus", "\x81\x7C", u"\uFF0D"},
        {"fullwidth cent and not", "\x81\x91\x81\xCA", u"\uFFE0\uFFE2"},
        {"NEC row 13", "\x87\x54\x87\x8A", u"Ⅰ㈱"},
        {"IBM extension", "\xFA\x5C\xFA\x40", u"纊ⅰ"},
        {"user-defined area", "\xF0\x40", u"\uE000"},
        {"mixed, long ascii run", "abcdefghijklmnop\x82\xA0qrstuvwxyz0123456789", u"abcdefghijklmnopあqrstuvwxyz0123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.bytes), c.text);
        EXPECT_EQ(encode(c.text), c.bytes);
    }
}

struct Decode {
    const char* name;
    std::string bytes;
    std::u16string text;
};

TEST(CodePage, UndecodableBytesBecomeMiddleDot) {
    const Decode cases[] = {
        {"0x80", "a\x80z", u"a・z"},
        {"0xA0", "\xA0", u"・"},
        {"0xFD to 0xFF", "\xFD\xFE\xFF", u"・・・"},
        {"lead byte at the end", "ab\x82", u"ab・"},
        {"lead byte before a line feed keeps the line feed", "\x82\n", u"・\n"},
        {"lead byte before a quote keeps the quote", "\x88\"x\"", u"・\"x\""},
        {"unmapped pair is one character", "\x85\x40z", u"・z"},
        {"lead byte before 0x7F", "\x82\x7F", u"・\x7F"},
        {"NEC-selected duplicate of IBM extension", "\xED\x40", u"纊"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.bytes), c.text);
    }
}

struct Encode {
    const char* name;
    std::u16string text;
    std::string bytes;
};

TEST(CodePage, UnrepresentableCharactersBecomeOneSpace) {
    const Encode cases[] = {
        {"yen sign has no best fit to backslash", u"\u00A5100", " 100"},
        {"overline has no best fit to tilde", u"a\u203Eb", "a b"},
        {"em dash is not the horizontal bar", u"\u2014", " "},
        {"wave dash is not the fullwidth tilde", u"\u301C", " "},
        {"double vertical line", u"\u2016", " "},
        {"minus sign", u"\u2212", " "},
        {"cent and pound signs", u"\u00A2\u00A3\u00AC", "   "},
        {"latin with accent", u"é", " "},
        {"hangul", u"한", " "},
        {"emoji is one character", u"a\U0001F600b", "a b"},
        {"two emoji", u"\U0001F600\U0001F601", "  "},
        {"lone high surrogate", std::u16string(u"a\xD83Dz"), "a z"},
        {"lone low surrogate", std::u16string(u"\xDE00"), " "},
        {"high surrogate at the end", std::u16string(u"\xD83D"), " "},
        {"private use beyond the user-defined area", u"\uF8F0", " "},
        {"NEC duplicate encodes as the preferred IBM form", u"纊", "\xFA\x5C"},
        {"approximately equal uses row 1, not row 13", u"≒", "\x81\xE0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode(c.text), c.bytes);
    }
}

TEST(CodePage, WholeTableRoundTripsEveryEncodableCharacter) {
    // Every BMP character that encodes to something must decode back to
    // itself: no best fit anywhere in the table.
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char16_t unit = static_cast<char16_t>(c);
        const std::string bytes = wideToMultiByte(&unit, 1);
        if (bytes == " " && unit != u' ') continue;
        ASSERT_EQ(decode(bytes), std::u16string(1, unit)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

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
    EXPECT_EQ(platform::toUtf8(std::u16string(u"a\xD800")), "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::toUtf8(std::u16string(u"\xDC00z")), "\xEF\xBF\xBDz");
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
