// What every backend's shared open must do: the mode strings, text mode and
// the sharing rules between openers. This file runs in the test programs of
// each backend.
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/platform/share_cases.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::File;
using platform::Share;
using platform::sharedOpen;

// The members initialise in declaration order, so dir exists before path is built from it. Moving
// path above dir would read an uninitialised folder.
class FileTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::string name = "data.txt";
    std::u16string path = dir.path(name);

    bool writeFile(const std::string& leaf, const std::string& content) { return dir.write(leaf, content); }
    std::string readFile(const std::string& leaf) { return dir.read(leaf); }

    // One read call into a 1 MiB buffer must return all of the file, which the tests keep under
    // that size. The string is then cut to the count read.
    std::string readAll(const char* mode) {
        File f = sharedOpen(path, mode, Share::DenyWrite);
        EXPECT_TRUE(f.isOpen());
        std::string out(1 << 20, '\0');
        out.resize(f.read(out.data(), out.size()));
        return out;
    }
    // Each piece is taken as a C string up to its NUL, with readLine filling at most count bytes
    // including that NUL.
    std::vector<std::string> readLines(std::size_t count) {
        File f = sharedOpen(path, "rtS", Share::DenyWrite);
        EXPECT_TRUE(f.isOpen());
        std::vector<std::string> lines;
        std::vector<char> buffer(count);
        while (f.readLine(buffer.data(), count)) lines.emplace_back(buffer.data());
        return lines;
    }
};

struct TextReadCase {
    const char* name;
    std::string onDisk;
    std::string text;
};

// Each case reads the same file twice. Text mode turns only CR LF into LF and stops at Ctrl-Z,
// while binary mode returns the bytes as stored.
TEST_F(FileTest, TextModeReadTranslatesCrLfAndStopsAtCtrlZ) {
    const TextReadCase cases[] = {
        {"crlf", "a\r\nb\r\n", "a\nb\n"},
        {"lone cr stays", "a\rb\r", "a\rb\r"},
        {"cr cr lf", "a\r\r\nb", "a\r\nb"},
        {"bare lf stays", "a\nb", "a\nb"},
        {"ctrl-z ends the input", "ab\x1A" "cd\r\n", "ab"},
        {"cr before ctrl-z", "ab\r\x1A" "cd", "ab\r"},
        {"nul passes", std::string("a\0b\r\n", 5), std::string("a\0b\n", 4)},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(name, c.onDisk));
        EXPECT_EQ(readAll("rtS"), c.text);
        // The binary read proves the file on disk was written exactly, so any difference in the
        // text read comes from the translation alone.
        EXPECT_EQ(readAll("rbS"), c.onDisk);
    }
}
// A CR LF split across two buffer fills must still fold into one LF.
TEST_F(FileTest, TextModeCrLfAcrossBufferBoundaries) {
    // CR LF pairs at every offset around the 64 KiB read buffer's edge.
    std::string onDisk;
    std::string text;
    // Lines of 0 to 96 x's followed by CR LF take 2 to 98 bytes each, so the CRs fall at shifting
    // offsets until the file passes 200000 bytes, about three buffer edges.
    for (int i = 0; onDisk.size() < 200000; ++i) {
        const std::string line(static_cast<std::size_t>(i % 97), 'x');
        onDisk += line + "\r\n";
        text += line + "\n";
    }
    ASSERT_TRUE(writeFile(name, onDisk));
    EXPECT_EQ(readAll("rtS"), text);
    // And in small reads, which cut the text anywhere.
    File f = sharedOpen(path, "rtS", Share::DenyWrite);
    std::string pieces;
    // Seven bytes is an odd size, so some reads end right after a CR whose LF comes in the next
    // call.
    char buffer[7];
    while (std::size_t n = f.read(buffer, sizeof buffer)) pieces.append(buffer, n);
    EXPECT_EQ(pieces, text);
    // Reaching the end of the file sets no error.
    EXPECT_EQ(f.error(), 0);
}
// After Ctrl-Z both read and readLine keep reporting the end, so cd is never delivered.
TEST_F(FileTest, CtrlZEndsTheInputForGood) {
    ASSERT_TRUE(writeFile(name, "ab\x1A" "cd"));
    File f = sharedOpen(path, "rtS", Share::DenyWrite);
    char buffer[16];
    EXPECT_EQ(f.read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(f.read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(f.readLine(buffer, sizeof buffer));
}
// With count 999, readLine gives at most 998 bytes. 2500 k's split as 998, 998 and 504, and the
// newline rides on the last piece. The blank line yields a lone LF, and the final line without a
// newline still comes back.
TEST_F(FileTest, ReadLineGivesPiecesOfAtMostCountMinusOneBytes) {
    const std::string longLine(2500, 'k');
    ASSERT_TRUE(writeFile(name, longLine + "\r\nnext\r\n\r\nlast"));
    const std::vector<std::string> expected = {
        std::string(998, 'k'), std::string(998, 'k'), std::string(504, 'k') + "\n", "next\n", "\n", "last",
    };
    EXPECT_EQ(readLines(999), expected);
}
// readLine applies the same text rules as read: a lone CR stays, CR LF becomes LF, and Ctrl-Z ends
// the input after c.
TEST_F(FileTest, ReadLineStopsAtCtrlZAndKeepsLoneCr) {
    ASSERT_TRUE(writeFile(name, "a\rb\r\nc\x1A" "d\r\n"));
    const std::vector<std::string> expected = {"a\rb\n", "c"};
    EXPECT_EQ(readLines(999), expected);
}
// Binary mode keeps the CR and the newline in the piece, and the last piece has neither.
TEST_F(FileTest, ReadLineInBinaryModeKeepsCr) {
    ASSERT_TRUE(writeFile(name, "a\r\nb"));
    File f = sharedOpen(path, "rbS", Share::DenyWrite);
    char buffer[999];
    ASSERT_TRUE(f.readLine(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "a\r\n");
    ASSERT_TRUE(f.readLine(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "b");
    EXPECT_FALSE(f.readLine(buffer, sizeof buffer));
}
// Text mode adds a CR before every LF, even one already preceded by CR. The 100000 LFs become
// 200000 bytes, and binary mode writes Ctrl-Z as plain data.
TEST_F(FileTest, TextModeWriteTurnsLfIntoCrLf) {
    struct Case {
        const char* mode;
        std::string written;
        std::string onDisk;
    };
    const Case cases[] = {
        {"wtS", "a\nb\n", "a\r\nb\r\n"},
        {"wtS", "a\r\nb", "a\r\r\nb"},
        {"wtS", std::string(100000, '\n'), [] {
             std::string s;
             for (int i = 0; i < 100000; ++i) s += "\r\n";
             return s;
         }()},
        {"wbS", "a\nb\r\n\x1A", "a\nb\r\n\x1A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        File f = sharedOpen(path, c.mode, Share::DenyReadWrite);
        ASSERT_TRUE(f.isOpen());
        EXPECT_EQ(f.write(c.written.data(), c.written.size()), c.written.size());
        // Closing must succeed and write out any buffered data before readFile looks at the file.
        EXPECT_TRUE(f.close());
        EXPECT_EQ(readFile(name), c.onDisk);
    }
}
// A 5 MiB plus 17 byte read must arrive in one call, and the next read returns 0 without an error.
TEST_F(FileTest, LargeBinaryReadInOneCall) {
    std::string content(5 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 + i / 7);
    ASSERT_TRUE(writeFile(name, content));
    File f = sharedOpen(path, "rbS", Share::DenyWrite);
    ASSERT_EQ(f.size64(), static_cast<std::int64_t>(content.size()));
    std::string read(content.size(), '\0');
    EXPECT_EQ(f.read(read.data(), read.size()), content.size());
    EXPECT_EQ(read, content);
    char extra;
    EXPECT_EQ(f.read(&extra, 1), 0u);
    EXPECT_EQ(f.error(), 0);
}
// For every entry of the share table, the second open succeeds or fails with EACCES as listed.
TEST_F(FileTest, SharingRulesBetweenOpenersInOneProcess) {
    for (const auto& c : kShareCases) {
        SCOPED_TRACE(describe(c));
        ASSERT_TRUE(writeFile(name, "content"));
        File first = sharedOpen(path, c.firstMode, c.firstShare);
        ASSERT_TRUE(first.isOpen());
        int error = 0;
        File second = sharedOpen(path, c.secondMode, c.secondShare, &error);
        EXPECT_EQ(second.isOpen(), c.allowed);
        EXPECT_EQ(error, c.allowed ? 0 : EACCES);
        // Once both are gone, anything may open the file again.
        first = File();
        second = File();
        EXPECT_TRUE(sharedOpen(path, "rbS", Share::DenyReadWrite).isOpen());
    }
}
// A write open would truncate, so it must be refused before any truncation happens, keeping
// precious intact.
TEST_F(FileTest, RefusedWriteOpenLeavesTheContent) {
    ASSERT_TRUE(writeFile(name, "precious"));
    File reader = sharedOpen(path, "rbS", Share::DenyWrite);
    ASSERT_TRUE(reader.isOpen());
    for (const char* mode : {"wbS", "wtS"}) {
        int error = 0;
        EXPECT_FALSE(sharedOpen(path, mode, Share::DenyNone, &error).isOpen());
        EXPECT_EQ(error, EACCES);
    }
    EXPECT_EQ(readFile(name), "precious");
}
// Close must drop the exclusive share at once, so a later open succeeds with no destructor
// involved.
TEST_F(FileTest, ClosingReleasesTheShare) {
    ASSERT_TRUE(writeFile(name, "x"));
    File holder = sharedOpen(path, "wbS", Share::DenyReadWrite);
    ASSERT_TRUE(holder.isOpen());
    EXPECT_FALSE(sharedOpen(path, "rbS", Share::DenyNone).isOpen());
    EXPECT_TRUE(holder.close());
    EXPECT_FALSE(holder.isOpen());
    EXPECT_TRUE(sharedOpen(path, "rbS", Share::DenyNone).isOpen());
}
// The write open creates the empty file. Using a handle against its direction transfers 0 bytes
// and records EBADF.
TEST_F(FileTest, WrongDirectionFailsWithBadDescriptor) {
    File writer = sharedOpen(path, "wbS", Share::DenyNone);
    char buffer[4];
    EXPECT_EQ(writer.read(buffer, 4), 0u);
    EXPECT_EQ(writer.error(), EBADF);
    File reader = sharedOpen(path, "rbS", Share::DenyNone);
    EXPECT_EQ(reader.write("x", 1), 0u);
    EXPECT_EQ(reader.error(), EBADF);
}
}  // namespace
