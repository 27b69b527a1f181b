// Both backends must convert alike: this file runs in the test programs of
// each.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::multiByteToWide;
using platform::wideToMultiByte;

// Passing the pointer and the size, rather than a C string, lets cases with embedded NUL bytes
// convert in full.
std::u16string decode(const std::string& bytes) { return multiByteToWide(bytes.data(), bytes.size()); }
std::string encode(const std::u16string& text) { return wideToMultiByte(text.data(), text.size()); }

// Each backend must report code page 932.
TEST(CodePage, IsJapanese) { EXPECT_EQ(platform::ansiCodePage(), 932u); }

// Each entry maps exactly in both directions: the bytes decode to the text, and the text encodes
// back to the same bytes.
struct RoundTrip {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// The cases cover trail bytes equal to 0x5C, which must not be read as backslashes, and the
// code-932-specific choices such as 0x81 0x5C for U+2015. They also cover single bytes at the
// table's edges and an embedded NUL.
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
        {"single bytes of Microsoft's table", "\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
        {"mixed, long ascii run", "abcdefghijklmnop\x82\xA0qrstuvwxyz0123456789", u"abcdefghijklmnopあqrstuvwxyz0123456789"},
    };
    // SCOPED_TRACE tags any failure with the case name, so one failing case does not hide the
    // others.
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

// Decoding never fails. A lead byte cut off at the end becomes one middle dot, while an unmapped
// two-byte pair becomes a single dot and not two.
TEST(CodePage, UndecodableBytesBecomeMiddleDot) {
    const Decode cases[] = {
        {"lead byte at the end", "ab\x82", u"ab・"},
        {"unmapped pair is one character", "\x85\x40z", u"・z"},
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

// Each UTF-16 unit without a mapping becomes exactly one space, with no best-fit substitute. For
// example, u"a\U0001F600b" is a, two surrogate units and b, so it encodes to "a  b".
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
        {"emoji is two units", u"a\U0001F600b", "a  b"},
        {"two emoji", u"\U0001F600\U0001F601", "    "},
        {"lone high surrogate", std::u16string(u"a\xD83Dz"), "a z"},
        {"lone low surrogate", std::u16string(u"\xDE00"), " "},
        {"high surrogate at the end", std::u16string(u"\xD83D"), " "},
        {"private use beyond Microsoft's bytes", u"\uF8F4", " "},
        {"NEC duplicate encodes as the preferred IBM form", u"纊", "\xFA\x5C"},
        {"approximately equal uses row 1, not row 13", u"≒", "\x81\xE0"},
    };
    // Only encoding is checked here, since a space cannot decode back to the character it
    // replaced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode(c.text), c.bytes);
    }
}

TEST(CodePage, WholeTableRoundTripsEveryEncodableCharacter) {
    // Every BMP character that encodes to something must decode back to
    // itself: no best fit anywhere in the table.
    for (char32_t c = 1; c < 0x10000; ++c) {
        // Surrogates are skipped because a lone surrogate unit is not a character on its own.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char16_t unit = static_cast<char16_t>(c);
        const std::string bytes = wideToMultiByte(&unit, 1);
        // A result of a single space means the character is not representable, except for the
        // space itself, which encodes to that byte.
        if (bytes == " " && unit != u' ') continue;
        // ASSERT stops at the first mismatch and prints its code point in hex, so the output names
        // the offending character.
        ASSERT_EQ(decode(bytes), std::u16string(1, unit)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
