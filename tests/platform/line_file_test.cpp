// What every backend's line file must do: append UTF-8 lines with the
// system's line end, keep what the file held, tell why it cannot open.
// This file runs in the test programs of each backend.
#include "platform/line_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace {

#ifdef _WIN32
// The expected line end follows the platform, CR LF on Windows.
const std::string kLineEnd = "\r\n";
#else
const std::string kLineEnd = "\n";
#endif

// The file is opened for appending, so its earlier line stays. Each UTF-16 line is written as
// UTF-8 plus the line end, an empty line gives the bare line end, and the emoji's surrogate pair
// becomes one four-byte sequence.
TEST(LineFile, AppendsUtf8LinesAndKeepsWhatTheFileHeld) {
    TempFolder dir;
    ASSERT_TRUE(dir.write("run.log", "earlier run" + kLineEnd));
    {
        platform::LineFile file;
        // Starting from 99 shows that a successful open writes 0 back.
        unsigned error = 99;
        ASSERT_TRUE(file.open(dir.path("run.log"), &error));
        EXPECT_EQ(error, 0u);
        EXPECT_TRUE(file.appendLine(u"[status] 状態：完了"));
        EXPECT_TRUE(file.appendLine(u""));
        EXPECT_TRUE(file.appendLine(u"😀 é"));
    }
    EXPECT_EQ(dir.read("run.log"), "earlier run" + kLineEnd + "[status] \xE7\x8A\xB6\xE6\x85\x8B\xEF\xBC\x9A\xE5\xAE\x8C\xE4\xBA\x86" +
                                       kLineEnd + kLineEnd + "\xF0\x9F\x98\x80 \xC3\xA9" + kLineEnd);
}

TEST(LineFile, OpenCreatesAMissingFile) {
    TempFolder dir;
    platform::LineFile file;
    // A null error pointer is accepted, and the missing file is created.
    ASSERT_TRUE(file.open(dir.path("new.log"), nullptr));
    EXPECT_TRUE(file.isOpen());
    EXPECT_TRUE(file.appendLine(u"a"));
    EXPECT_EQ(dir.read("new.log"), "a" + kLineEnd);
}

// Failures report Windows error numbers: 3 when a folder on the path is missing, and 5 when the
// path names a folder. The object stays closed, and appending then fails.
TEST(LineFile, FailuresGiveWindowsCodes) {
    TempFolder dir;
    std::filesystem::create_directories(dir.file("folder"));
    const struct {
        const char* name;
        std::u16string path;
        unsigned error;
    } cases[] = {
        {"missing folder", dir.path("missing/run.log"), 3},
        {"a folder", dir.path("folder"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LineFile file;
        unsigned error = 0;
        EXPECT_FALSE(file.open(c.path, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(file.appendLine(u"lost"));
    }
}

}  // namespace
