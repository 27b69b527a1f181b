// Reading the registry of a Wine prefix, and ReadRegistryString on top of
// it, against small system.reg fixtures in a scratch prefix.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "tests/support/scratch_dir.h"
#include "updater/registry_string.h"

namespace {

// The doubled backslashes are the registry file's escaping: each "\\\\" in this literal becomes
// "\\" in the file, which the reader takes as one backslash.
const char kUninstall[] = "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall";

// A 64-bit prefix: the product is in the 32-bit view (Wow6432Node).
std::string win64Registry() {
    // u is the native Uninstall path, w its Wow6432Node counterpart.
    std::string u = kUninstall;
    std::string w = "Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall";
    // "#arch=win64" marks the prefix as 64-bit. Native64 is under the native path and Sample under
    // Wow6432Node. Sample's values cover escapes, raw UTF-8, the default "@", typed str(n)
    // strings, hex split by a continuation line, hex(2), a dword and two malformed lines. Parent
    // appears only as part of Child's section name.
    return "WINE REGISTRY Version 2\n"
           ";; All keys relative to \\\\Machine\n"
           "\n"
           "#arch=win64\n"
           "\n"
           "[" + u + "\\\\Native64] 1700000000\n"
           "#time=1d9a0b0c0d0e0f0\n"
           "\"InstallLocation\"=\"C:\\\\Native64\"\n"
           "\n"
           "[" + w + "\\\\Sample] 1700000000\n"
           "#time=1d9a0b0c0d0e0f0\n"
           "\"InstallLocation\"=\"C:\\\\Program Files (x86)\\\\Sample\\\\\"\n"
           "\"UninstallString\"=\"C:\\\\Program Files (x86)\\\\Sample\\\\uninst.exe\"\n"
           "\"Escapes\"=\"q\\\"b\\\\c\\n\\t\\x3042\\x30a2z\\101\\x\"\n"
           "\"Utf8\"=\"\xE6\x97\xA5\xE6\x9C\xAC\"\n"
           "@=\"default\"\n"
           "\"Expand\"=str(2):\"%ProgramFiles%\"\n"
           "\"Multi\"=str(7):\"a\\0b\\0\"\n"
           "\"Bin\"=hex:41,00,42,00,\\\n"
           "  43,00\n"
           "\"Typed\"=hex(2):41,00,00,00\n"
           "\"Num\"=dword:00000102\n"
           "\"Broken\"=hex:4\n"
           "\"Unterminated\"=\"abc\n"
           "\n"
           "[Software\\\\Wow6432Node\\\\Parent\\\\Child] 1700000000\n"
           "\"X\"=\"1\"\n";
}

// SetUp points WINEPREFIX at the scratch folder, so the code under test reads dir's system.reg.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { setenv("WINEPREFIX", dir.path().c_str(), 1); }
    void writeRegistry(const std::string& text) { ASSERT_TRUE(writeFile(dir.file("system.reg"), text)); }
    ScratchDir dir;
};

// Uses the native path and a lowercase "sample". It opens the file's Wow6432Node "Sample" section,
// which shows both the redirection and that key names are compared without regard to letter case.
std::u16string sampleKey() {
    return u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\sample";
}

// In a win64 prefix the native path is redirected to Wow6432Node, so Native64, listed only under
// the native path, is not found. Parent opens even though only Parent\Child has a section. A
// partial name such as "Par" and an empty subkey do not open.
TEST_F(Registry, OpensKeysInThe32BitViewOfA64BitPrefix) {
    writeRegistry(win64Registry());
    struct Case {
        std::u16string subkey;
        long expected;
    };
    const Case cases[] = {
        {sampleKey(), platform::kRegSuccess},
        {u"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample",
         platform::kRegSuccess},
        {u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Native64", platform::kRegNotFound},
        {u"Software\\Parent", platform::kRegSuccess},  // listed only through a key below it
        {u"Software\\Par", platform::kRegNotFound},
        {u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Missing", platform::kRegNotFound},
        {u"", platform::kRegNotFound},
    };
    for (const Case& c : cases) {
        platform::RegistryKey key;
        EXPECT_EQ(platform::openLocalMachineKey(c.subkey, key), c.expected)
            << std::string(c.subkey.begin(), c.subkey.end());
        // A key counts as open exactly when the call succeeded.
        EXPECT_EQ(key.isOpen(), c.expected == platform::kRegSuccess);
    }
}

// Erasing the 11 characters of "#arch=win64" makes the prefix 32-bit, so the native path is read
// as written and Native64 opens.
TEST_F(Registry, A32BitPrefixHasNoRedirection) {
    std::string text = win64Registry();
    text.erase(text.find("#arch=win64"), 11);
    writeRegistry(text);
    platform::RegistryKey key;
    EXPECT_EQ(platform::openLocalMachineKey(
                  u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Native64", key),
              platform::kRegSuccess);
}

// No system.reg is written. The key stays closed, and a query on a closed key also returns
// kRegNotFound.
TEST_F(Registry, MissingRegistryFileIsNotFound) {
    platform::RegistryKey key;
    EXPECT_EQ(platform::openLocalMachineKey(sampleKey(), key), platform::kRegNotFound);
    EXPECT_FALSE(key.isOpen());
    std::uint32_t size = 4;
    char buffer[4];
    EXPECT_EQ(platform::queryValue(key, u"x", buffer, size), platform::kRegNotFound);
}

// Little-endian UTF-16 bytes including a zero terminator unit. For example, u"A" gives {0x41, 0,
// 0, 0}.
std::vector<std::uint8_t> utf16z(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t u : text + u'\0') {
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

// Value names match without regard to case, and an empty name reads "@". Strings, including str(n)
// ones, come out as UTF-16LE with a terminator, and Multi keeps its inner zero units. hex values
// are the raw bytes, with the continuation line joined. The dword 0x102 comes out little-endian as
// 02 01 00 00.
TEST_F(Registry, ValueBytesFollowWineFormat) {
    writeRegistry(win64Registry());
    platform::RegistryKey key;
    ASSERT_EQ(platform::openLocalMachineKey(sampleKey(), key), platform::kRegSuccess);
    struct Case {
        std::u16string name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {u"installlocation", utf16z(u"C:\\Program Files (x86)\\Sample\\")},
        {u"Escapes", utf16z(u"q\"b\\c\n\t\u3042\u30a2zAx")},
        {u"Utf8", utf16z(u"日本")},
        {u"", utf16z(u"default")},
        {u"Expand", utf16z(u"%ProgramFiles%")},
        {u"Multi", utf16z(std::u16string(u"a\0b\0", 4))},
        {u"Bin", {0x41, 0, 0x42, 0, 0x43, 0}},
        {u"Typed", {0x41, 0, 0, 0}},
        {u"Num", {0x02, 0x01, 0, 0}},
    };
    for (const Case& c : cases) {
        // The buffer is filled with 0xEE and then cut to the reported size, so the comparison
        // checks both the bytes written and that the size is exact.
        std::vector<std::uint8_t> buffer(64, 0xEE);
        std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
        ASSERT_EQ(platform::queryValue(key, c.name, buffer.data(), size), platform::kRegSuccess)
            << std::string(c.name.begin(), c.name.end());
        buffer.resize(size);
        EXPECT_EQ(buffer, c.bytes) << std::string(c.name.begin(), c.name.end());
    }
    // The two malformed values are not found, Nothing does not exist, and X belongs to a different
    // key.
    for (const char16_t* name : {u"Broken", u"Unterminated", u"Nothing", u"X"}) {
        std::uint32_t size = 8;
        char buffer[8];
        EXPECT_EQ(platform::queryValue(key, name, buffer, size), platform::kRegNotFound);
    }
}

// "%ProgramFiles%" is 14 units plus a terminator: 15 units, or 30 bytes. A 4-byte buffer gets
// kRegMoreData with size set to 30, and a null buffer gets success and the size.
TEST_F(Registry, SmallBufferAsksForMoreAndNullBufferGivesTheSize) {
    writeRegistry(win64Registry());
    platform::RegistryKey key;
    ASSERT_EQ(platform::openLocalMachineKey(sampleKey(), key), platform::kRegSuccess);
    std::uint32_t size = 4;
    char small[4];
    EXPECT_EQ(platform::queryValue(key, u"Expand", small, size), platform::kRegMoreData);
    EXPECT_EQ(size, 30u);
    size = 0;
    EXPECT_EQ(platform::queryValue(key, u"Expand", nullptr, size), platform::kRegSuccess);
    EXPECT_EQ(size, 30u);
}

// Truncated sections, dangling escapes, bad hex, an oversized str length, a dword with too many
// digits, invalid UTF-8 and 100000 brackets. The test passes as long as nothing crashes; files
// where the key does not open are skipped.
TEST_F(Registry, HostileFilesNeverCrash) {
    const std::string garbage[] = {
        std::string("\0\0\0[\\", 5),
        "[",
        "[Software\\\\Sample",
        "[Software\\\\Sample]\n\"a\"=\"\\",
        "[Software\\\\Sample]\n\"a\"=\"\\x",
        "[Software\\\\Sample]\n\"a\"=hex:",
        "[Software\\\\Sample]\n\"a\"=hex(:41\n\"b\"=str(ffffffffff):\"x\"\n\"c\"=dword:123456789",
        "[Software\\\\Sample]\n\"a\"=hex:41,\\",
        "[Software\\\\Sample]\n\"a\"=\"\xC3\"\n\"b\"=\"\xF4\x90\x80\x80\xED\xA0\x80\xE0\x80\x80\"",
        std::string(100000, '[') + "\n" + std::string(100000, '\\'),
    };
    for (const std::string& text : garbage) {
        writeRegistry(text);
        platform::RegistryKey key;
        if (platform::openLocalMachineKey(u"Software\\Sample", key) != platform::kRegSuccess)
            continue;
        for (const char16_t* name : {u"a", u"b", u"c"}) {
            std::u16string out;
            ReadRegistryString(key, name, out);
        }
    }
}

// Per the expected value, the lone byte before "z" becomes one replacement character, and each of
// the three bytes after it becomes one.
TEST_F(Registry, InvalidUtf8BecomesReplacementCharacters) {
    writeRegistry("[Software\\\\Sample]\n\"b\"=\"\xC3z\xED\xA0\x80\"\n");
    platform::RegistryKey key;
    ASSERT_EQ(platform::openLocalMachineKey(u"Software\\Sample", key), platform::kRegSuccess);
    std::u16string out;
    ASSERT_EQ(ReadRegistryString(key, u"b", out), 0);
    EXPECT_EQ(out, u"\uFFFDz\uFFFD\uFFFD\uFFFD");
}

// ReadRegistryString: the two-step query and what is left alone on errors.
TEST_F(Registry, ReadRegistryStringCases) {
    // v514 plus its terminator is 515 units (1030 bytes) and v515 is 1032 bytes, so the pair sits
    // on either side of the size at which ReadRegistryString needs its second query.
    std::string v514(514, 'a'), v515(515, 'b'), v2000(2000, 'c');
    writeRegistry("[Software\\\\Sample]\n"
                  "\"v514\"=\"" + v514 + "\"\n"
                  "\"v515\"=\"" + v515 + "\"\n"
                  "\"v2000\"=\"" + v2000 + "\"\n"
                  "\"Num\"=dword:00420041\n"
                  "\"Cut\"=str(7):\"ab\\0cd\"\n"
                  "\"Odd\"=hex:41,00,42\n");
    platform::RegistryKey key;
    ASSERT_EQ(platform::openLocalMachineKey(u"Software\\Sample", key), platform::kRegSuccess);
    struct Case {
        std::u16string name;
        long result;
        std::u16string out;
    };
    // Num's dword 0x00420041 is stored as the bytes 41 00 42 00, which read as UTF-16 give "AB".
    // Missing returns 2 and leaves out as it was.
    const Case cases[] = {
        {u"v514", 0, std::u16string(514, u'a')},    // 1030 bytes with its zero: first query
        {u"v515", 0, std::u16string(515, u'b')},    // 1032 bytes: second query
        {u"v2000", 0, std::u16string(2000, u'c')},
        {u"Num", 0, u"AB"},                         // the type is not examined
        {u"Cut", 0, u"ab"},                         // up to the first zero unit
        {u"Odd", 0, u"A\u0042"},                    // an odd byte count ends in zeros
        {u"Missing", 2, u"untouched"},
    };
    for (const Case& c : cases) {
        std::u16string out = u"untouched";
        EXPECT_EQ(ReadRegistryString(key, c.name, out), c.result);
        EXPECT_EQ(out, c.out) << std::string(c.name.begin(), c.name.end());
    }
    std::u16string out = u"untouched";
    // A default-constructed key is not open. ReadRegistryString returns 2 for it and does not
    // touch out.
    platform::RegistryKey closed;
    EXPECT_EQ(ReadRegistryString(closed, u"v514", out), 2);
    EXPECT_EQ(out, u"untouched");
}

}  // namespace
