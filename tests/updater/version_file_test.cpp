// The installation's VERSION file: what counts as readable, and a write
// that never destroys the old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"
#include "updater/version_file.h"

namespace {

using platform::fromUtf8;

// Reading keeps the bytes up to the first NUL and converts them from code page 932, keeping line
// breaks and blanks. Only 1 to 1000 bytes count as readable. When the read fails, the output
// argument is not written.
TEST(VersionFile, Read) {
    struct Case {
        const char* name;
        std::string content;
        bool readable;
        std::u16string text;
    };
    const Case cases[] = {
        {"plain", "1.0", true, u"1.0"},
        {"line break kept", "1.0\r\n", true, u"1.0\r\n"},
        {"blanks kept", " 1.0 ", true, u" 1.0 "},
        {"NUL ends the text", std::string("1.0\0junk", 8), true, u"1.0"},
        {"code page 932", "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93", true, u"バージョン"},
        {"exactly 1000 bytes", std::string(1000, '7'), true, std::u16string(1000, u'7')},
        {"1001 bytes", std::string(1001, '7'), false, u""},
        {"empty", "", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        ASSERT_TRUE(writeFile(dir.file("VERSION"), c.content));
        // Preset so that a failed read can be shown to leave out unchanged.
        std::u16string out = u"untouched";
        EXPECT_EQ(ReadVersionFile(fromUtf8(dir.file("VERSION")), out), c.readable);
        EXPECT_EQ(out, c.readable ? c.text : u"untouched");
    }
}

TEST(VersionFile, MissingOrFolderIsNotReadable) {
    ScratchDir dir;
    std::u16string out;
    // A missing file is not readable, and neither is a folder with the file's name.
    EXPECT_FALSE(ReadVersionFile(fromUtf8(dir.file("VERSION")), out));
    std::filesystem::create_directory(dir.file("VERSION"));
    EXPECT_FALSE(ReadVersionFile(fromUtf8(dir.file("VERSION")), out));
}

TEST(VersionFile, SizeBeyond32BitsIsNotReadable) {
    // 2^32 + 3 bytes, sparse: a size cut to 32 bits would pass as 3 bytes.
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("VERSION"), "1.0"));
    std::error_code error;
    std::filesystem::resize_file(dir.file("VERSION"), (1ull << 32) + 3, error);
    // On a file system without sparse files the test is skipped, so that it never writes 4 GiB.
    if (error) GTEST_SKIP() << "no sparse file: " << error.message();
    std::u16string out = u"untouched";
    EXPECT_FALSE(ReadVersionFile(fromUtf8(dir.file("VERSION")), out));
    EXPECT_EQ(out, u"untouched");
}

// The text is written as code page 932 bytes with no terminator or line end. Each character
// outside the code page becomes a space, and an empty text gives an empty file. Exactly one entry
// left in the folder shows that no temporary file remains.
TEST(VersionFile, WriteGivesExactlyTheAnsiBytes) {
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"1.1", "1.1"},
        {u"バージョン2", "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93" "2"},
        {u"v\u00e9\u0100", "v  "},  // not in the code page: a space each
        {u"", ""},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        ASSERT_TRUE(writeFile(dir.file("VERSION"), "old version"));
        EXPECT_TRUE(WriteVersionFile(fromUtf8(dir.file("VERSION")), c.text));
        EXPECT_EQ(readFile(dir.file("VERSION")), c.bytes);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);  // nothing left beside it
    }
}

TEST(VersionFile, FailedWriteLeavesTheOldFileWhole) {
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("VERSION"), "1.0"));
    const std::u16string path = fromUtf8(dir.file("VERSION"));
    {
        // Another opener that excludes writers: the replacement must fail.
        platform::File reader = platform::sharedOpen(path, "rbS", platform::Share::DenyWrite);
        ASSERT_TRUE(reader.isOpen());
        // The replacement fails while the reader holds the file. Both the old content and the
        // single folder entry must survive this.
        EXPECT_FALSE(WriteVersionFile(path, u"1.1"));
    }
    EXPECT_EQ(readFile(dir.file("VERSION")), "1.0");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    // When the folder is missing, the write fails and the folder is not created.
    EXPECT_FALSE(WriteVersionFile(fromUtf8(dir.file("missing/VERSION")), u"1.1"));
    EXPECT_FALSE(fileExists(dir.file("missing")));
}

}  // namespace
