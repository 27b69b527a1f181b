/*
 * Tests IniParser::load and getValue on files written into a scratch directory. Each case of the
 * table is written as raw bytes, loaded by a ProbeParser that counts validate calls, and then
 * queried. An expected value equal to kDefault means the key must be absent, since getValue then
 * returns the default passed in. Further tests cover open failures, the shared-open rules,
 * repeated loads into one parser, a multi-megabyte file, and silence on stdout.
 */
#include "setupini/ini_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"

namespace {

using ns_SetupIni::IniParser;

// No case stores this exact text, so getting it back from getValue marks a missing key.
const std::u16string kDefault = u"<default>";

// A parser whose verdict and calls the test can see.
class ProbeParser : public IniParser {
public:
    int validateCalls = 0;

protected:
    // Accepts every file, so any load failure seen comes from reading. Counting calls lets tests
    // check that validate runs once per successful load and never when the file cannot be opened.
    bool validate(std::u16string&) override {
        ++validateCalls;
        return true;
    }
};

struct Lookup {
    std::u16string section;
    std::u16string key;
    std::u16string expected;  // kDefault: absent
};

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Lookup> lookups;
};

// Builds "k=" + fill + tail; with fill 996, "k=" and the fill make exactly 998 bytes, the piece
// length the case names rely on. For example, longLine(996, 'a', "[t]\n") gives one 998-byte piece
// holding k and its a's, then "[t]" on its own, which is read as a header, so a following m=n
// lands in t.
std::string longLine(std::size_t fill, char c, const std::string& tail) {
    return "k=" + std::string(fill, c) + tail;
}

const std::u16string kA996(996, u'a');
const std::u16string kB996(996, u'b');

// Lookups check both sides of each rule: "key = value" is stored under "key " with value " value",
// so the untrimmed key must be present and the trimmed one absent.
const Case kCases[] = {
    {"plain pairs", "[s]\nk=v\nk2=v2\n", {{u"s", u"k", u"v"}, {u"s", u"k2", u"v2"}}},
    {"CR LF lines", "[s]\r\nk=v\r\n", {{u"s", u"k", u"v"}}},
    {"blanks around the equals sign are kept", "[s]\nkey = value\n",
     {{u"s", u"key", kDefault}, {u"s", u"key ", u" value"}}},
    {"value keeps comment marks, equals signs and quotes", "[s]\nk=a;b#c=d\"e\"\n",
     {{u"s", u"k", u"a;b#c=d\"e\""}}},
    {"empty value is present", "[s]\nk=\n", {{u"s", u"k", u""}}},
    {"empty key", "[s]\n=v\n", {{u"s", u"", u"v"}}},
    {"comments", "[s]\n;k=v\n#m=n\nx=y\n", {{u"s", u"k", kDefault}, {u"s", u";k", kDefault},
                                            {u"s", u"#m", kDefault}, {u"s", u"x", u"y"}}},
    {"line without equals sign is ignored", "[s]\njust text\nk=v\n", {{u"s", u"k", u"v"}}},
    {"blank after the closing bracket: no header", "[s]\n[t] \nk=v\n",
     {{u"s", u"k", u"v"}, {u"t", u"k", kDefault}, {u"t] ", u"k", kDefault}}},
    {"blank before the opening bracket: no header", "[s]\n [t]\nk=v\n",
     {{u"s", u"k", u"v"}, {u"t", u"k", kDefault}}},
    {"[] is no header", "[s]\n[]\nk=v\n", {{u"s", u"k", u"v"}, {u"", u"k", kDefault}}},
    {"[=] is a header named =", "[s]\n[=]\nk=v\n", {{u"=", u"k", u"v"}, {u"s", u"k", kDefault}}},
    {"unclosed bracket with equals sign is a pair", "[s]\n[a=b\n", {{u"s", u"[a", u"b"}}},
    {"key given twice keeps the later value", "[s]\nk=1\nk=2\n", {{u"s", u"k", u"2"}}},
    {"repeated section: the first block wins entirely", "[s]\nk=1\n[t]\nx=y\n[s]\nk=2\nnew=3\n",
     {{u"s", u"k", u"1"}, {u"s", u"new", kDefault}, {u"t", u"x", u"y"}}},
    {"pairs before the first header join it, the block's own win",
     "a=1\nk=outer\n[s]\nk=inner\n[t]\nb=2\n",
     {{u"s", u"a", u"1"}, {u"s", u"k", u"inner"}, {u"t", u"a", kDefault}, {u"", u"a", kDefault}}},
    {"pairs without any header are not stored", "k=v\n", {{u"", u"k", kDefault}}},
    {"names are case-sensitive", "[s]\nk=1\nK=2\n[S]\nk=3\n",
     {{u"s", u"k", u"1"}, {u"s", u"K", u"2"}, {u"S", u"k", u"3"}}},
    {"UTF-8 byte-order mark hides the first header", "\xEF\xBB\xBF[s]\nk=v\n[t]\nm=n\n",
     {{u"s", u"k", kDefault}, {u"t", u"k", u"v"}, {u"t", u"m", u"n"}}},
    {"byte-order mark without a later header loses the pairs", "\xEF\xBB\xBF[s]\nk=v\n",
     {{u"s", u"k", kDefault}}},
    {"UTF-16 file yields nothing usable",
     std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0", 22),
     {{u"s", u"k", kDefault}, {u"", u"k", kDefault}}},
    {"NUL byte ends the piece", std::string("[s]\nk=ab\0cd\n", 12), {{u"s", u"k", u"ab"}}},
    {"byte 0x1A ends the input", "[s]\nk=v\n\x1Am=n\n", {{u"s", u"k", u"v"}, {u"s", u"m", kDefault}}},
    {"lone CR stays in the value", "[s]\nk=v\rw\n", {{u"s", u"k", u"v\rw"}}},
    {"lone CR spoils a header", "[s]\n[t]\r\r\nk=v\n", {{u"s", u"k", u"v"}, {u"t", u"k", kDefault}}},
    {"998 bytes and a line feed are one piece and an empty one",
     "[s]\n" + longLine(996, 'b', "\n") + "m=n\n", {{u"s", u"k", kB996}, {u"s", u"m", u"n"}}},
    {"longer line: the rest is classified on its own first byte",
     "[s]\n" + longLine(996, 'a', "[t]\n") + "m=n\n",
     {{u"s", u"k", kA996}, {u"t", u"m", u"n"}, {u"s", u"m", kDefault}}},
    {"longer line: a rest without equals sign is ignored",
     "[s]\n" + longLine(996, 'a', "tail\n"), {{u"s", u"k", kA996}}},
    {"a header of 998 bytes fills one piece",
     "[" + std::string(996, 'h') + "]\nk=v\n", {{std::u16string(996, u'h'), u"k", u"v"}}},
    {"one byte more and the closing bracket falls into the next piece",
     "[s]\n[" + std::string(997, 'h') + "]\nk=v\n",
     {{u"s", u"k", u"v"}, {std::u16string(997, u'h'), u"k", kDefault}}},
    {"CP932 names and values", "[\x90\xdd\x92\xe8]\n\x96\xbc\x91O=\x93\xfa\x96{\x8c\xea\n"
                               "\x95\\\x8e\xa6=1\n",
     {{u"設定", u"名前", u"日本語"}, {u"設定", u"表示", u"1"}}},
    {"empty file", "", {{u"", u"", kDefault}}},
};

class IniParserTest : public ::testing::Test {
protected:
    // Every call overwrites the same test.ini, so each case sees only its own bytes; the path goes
    // back to UTF-16 because load takes a wide path.
    std::u16string write(const std::string& bytes) {
        const std::string path = dir_.file("test.ini");
        EXPECT_TRUE(writeFile(path, bytes));
        return platform::fromUtf8(path);
    }

    ScratchDir dir_;
};

TEST_F(IniParserTest, CaseTable) {
    // A fresh parser per case, because a parser keeps sections from earlier loads (see
    // SecondLoadOnlyAddsNewSections).
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ProbeParser parser;
        std::u16string error;
        ASSERT_TRUE(parser.load(write(c.bytes), error));
        // Exactly one validate call even for empty or unusable content: once the file is open,
        // reading does not fail.
        EXPECT_EQ(parser.validateCalls, 1);
        EXPECT_TRUE(error.empty());
        for (const Lookup& l : c.lookups) {
            EXPECT_EQ(parser.getValue(l.section, l.key, kDefault), l.expected)
                << platform::toUtf8(l.section) << "/" << platform::toUtf8(l.key);
        }
    }
}

TEST_F(IniParserTest, InvalidCp932BytesAreReplacedByTheConversion) {
    const std::string value = "ab\x81\x7F" "cd\x82";
    ProbeParser parser;
    std::u16string error;
    ASSERT_TRUE(parser.load(write("[s]\nk=" + value + "\n"), error));
    // The expected text comes from the platform conversion of the same bytes, so the test pins
    // that the parser uses that conversion without fixing what each invalid byte turns into.
    const std::u16string expected = platform::multiByteToWide(value.data(), value.size());
    // Guards the test itself: if the conversion had accepted every byte, the test would pass
    // without any replacement having been checked.
    EXPECT_NE(expected.find(u'\u30FB'), std::u16string::npos);
    EXPECT_EQ(parser.getValue(u"s", u"k", kDefault), expected);
}

TEST_F(IniParserTest, MissingFileFailsWithoutValidation) {
    ProbeParser parser;
    std::u16string error;
    EXPECT_FALSE(parser.load(platform::fromUtf8(dir_.file("absent.ini")), error));
    // A missing file returns false with this message, before validate is reached.
    EXPECT_EQ(error, u"ファイルオープンに失敗");
    EXPECT_EQ(parser.validateCalls, 0);
}

TEST_F(IniParserTest, BaseParserAcceptsAnyContent) {
    IniParser parser;
    // The base class's validate neither rejects the content nor writes the error string.
    std::u16string error = u"untouched";
    EXPECT_TRUE(parser.load(write("garbage\n"), error));
    EXPECT_EQ(error, u"untouched");
}

TEST_F(IniParserTest, SecondLoadOnlyAddsNewSections) {
    ProbeParser parser;
    std::u16string error;
    ASSERT_TRUE(parser.load(write("[s]\nk=1\n"), error));
    ASSERT_TRUE(parser.load(write("[s]\nk=2\n[t]\nm=3\n"), error));
    // The second file's k=2 belongs to s, which the first load already created, so it is dropped
    // like a repeated section; t is new and is added.
    EXPECT_EQ(parser.getValue(u"s", u"k", kDefault), u"1");
    EXPECT_EQ(parser.getValue(u"t", u"m", kDefault), u"3");
}

TEST_F(IniParserTest, FileHeldOpenForWritingCannotBeLoaded) {
    const std::u16string path = write("");
    // A writer that denies nobody still blocks the load, so load must open the file in a way that
    // excludes other writers; the content is written but the handle stays open.
    platform::File writer = platform::sharedOpen(path, "wbS", platform::Share::DenyNone);
    ASSERT_TRUE(writer.isOpen());
    const std::string content = "[s]\nk=v\n";
    ASSERT_EQ(writer.write(content.data(), content.size()), content.size());

    ProbeParser parser;
    std::u16string error;
    EXPECT_FALSE(parser.load(path, error));
    EXPECT_EQ(error, u"ファイルオープンに失敗");

    // Once the writer is closed, the same parser loads the file and finds the value written
    // through that handle.
    writer.close();
    error.clear();
    EXPECT_TRUE(parser.load(path, error));
    EXPECT_EQ(parser.getValue(u"s", u"k", kDefault), u"v");
}

TEST_F(IniParserTest, OtherReadersDoNotBlockTheLoad) {
    const std::u16string path = write("[s]\nk=v\n");
    // A reader that denies writing does not stop the load, so load asks for no write access.
    platform::File reader = platform::sharedOpen(path, "rbS", platform::Share::DenyWrite);
    ASSERT_TRUE(reader.isOpen());
    ProbeParser parser;
    std::u16string error;
    EXPECT_TRUE(parser.load(path, error));
    EXPECT_EQ(parser.getValue(u"s", u"k", kDefault), u"v");
}

TEST_F(IniParserTest, LargeFileLoads) {
    std::string bytes;
    bytes.reserve(6u << 20);
    // Each comment line is 1503 bytes with its newline, longer than one 998-byte piece; the
    // leftover piece starts with 'x' and has no equals sign, so it is ignored.
    const std::string filler = "; " + std::string(1500, 'x') + "\n";
    while (bytes.size() < (5u << 20)) bytes += filler;
    // The section starts after more than 5 MiB of filler, so its keys lie far into the file.
    bytes += "[s]\n";
    for (int i = 0; i < 20000; ++i) bytes += "key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
    ProbeParser parser;
    std::u16string error;
    ASSERT_TRUE(parser.load(write(bytes), error));
    EXPECT_EQ(parser.getValue(u"s", u"key0", kDefault), u"0");
    // The last key is 19999, with value 19999 * 7 = 139993.
    EXPECT_EQ(parser.getValue(u"s", u"key19999", kDefault), u"139993");
}

TEST_F(IniParserTest, WritesNoLogLinesInThisBuild) {
    ProbeParser parser;
    std::u16string error;
    // Both a successful load and a failed open must print nothing to stdout.
    testing::internal::CaptureStdout();
    parser.load(write("[s]\nk=v\n"), error);
    parser.load(platform::fromUtf8(dir_.file("absent.ini")), error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
