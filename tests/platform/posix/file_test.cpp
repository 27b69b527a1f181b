/*
 * Checks File and sharedOpen on real files in a scratch folder: write modes create and truncate,
 * each failed open sets an error number, and share marks bind other processes. Share checks make
 * the second open in a forked child, and one test uses two pipes so the parent acts only while the
 * child holds the file. A moved File keeps its handle and its share mark.
 */
#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/posix/utf8.h"
#include "tests/platform/share_cases.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::File;
using platform::Share;
using platform::sharedOpen;

class PosixFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string name = dir.file("data.txt");
    // name is the UTF-8 path for the test helpers; path is the UTF-16 form that sharedOpen takes.
    std::u16string path = platform::fromUtf8(name);
};

TEST_F(PosixFileTest, WriteModeCreatesAndTruncates) {
    ASSERT_TRUE(writeFile(name, "old content that is long"));
    File f = sharedOpen(path, "wbS", Share::DenyReadWrite);
    ASSERT_TRUE(f.isOpen());
    // "wbS" truncates on open, so the 24 bytes of old content read as size 0 before the write.
    EXPECT_EQ(f.size64(), 0);
    EXPECT_EQ(f.write("new", 3), 3u);
    EXPECT_EQ(f.size64(), 3);
    EXPECT_TRUE(f.flushToDisk());
    // Replacing f with an empty File releases the file before readFile reads it back.
    f = File();
    EXPECT_EQ(readFile(name), "new");

    const std::u16string fresh = platform::fromUtf8(dir.file("fresh"));
    EXPECT_TRUE(sharedOpen(fresh, "wtS", Share::DenyReadWrite).isOpen());
    EXPECT_TRUE(fileExists(dir.file("fresh")));
}

struct OpenFailure {
    const char* name;
    std::string target;
    const char* mode;
    int error;
};

TEST_F(PosixFileTest, OpenFailuresGiveTheErrorNumber) {
    ASSERT_TRUE(writeFile(dir.file("readonly"), "keep"));
    ASSERT_EQ(chmod(dir.file("readonly").c_str(), 0444), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    // Each case gives a path, a mode and the error sharedOpen must set; the read-only file is
    // readable, so EINVAL for "r" can only come from the mode string.
    const OpenFailure cases[] = {
        {"missing", dir.file("missing"), "rbS", ENOENT},
        {"missing folder", dir.file("no/such"), "wbS", ENOENT},
        {"unknown mode", dir.file("readonly"), "r", EINVAL},
        {"append mode", dir.file("readonly"), "abS", EINVAL},
        {"folder", dir.file("folder"), "rbS", EISDIR},
        {"read-only file, also for root", dir.file("readonly"), "wbS", EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int error = 0;
        File f = sharedOpen(platform::fromUtf8(c.target), c.mode, Share::DenyNone, &error);
        EXPECT_FALSE(f.isOpen());
        EXPECT_EQ(error, c.error);
    }
    // No failed open, the refused write included, may have truncated the file.
    EXPECT_EQ(readFile(dir.file("readonly")), "keep");
}

// Runs `body` in a forked child; true when it exits with status 0.
template <typename Body>
bool inChild(Body body) {
    const pid_t pid = fork();
    // _exit keeps the child out of the parent's test teardown; status 0 means body returned true.
    if (pid == 0) _exit(body() ? 0 : 1);
    int status = 0;
    // A failed fork or wait, or a child killed by a signal, counts as false.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PosixFileTest, SharingHoldsAgainstAnotherProcess) {
    for (const auto& c : kShareCases) {
        SCOPED_TRACE(describe(c));
        ASSERT_TRUE(writeFile(name, "content"));
        File first = sharedOpen(path, c.firstMode, c.firstShare);
        ASSERT_TRUE(first.isOpen());
        // An allowed open must leave error at 0, and a refused one must set EACCES.
        const bool childAsExpected = inChild([&] {
            int error = 0;
            const bool opened = sharedOpen(path, c.secondMode, c.secondShare, &error).isOpen();
            return opened == c.allowed && error == (c.allowed ? 0 : EACCES);
        });
        EXPECT_TRUE(childAsExpected);
    }
}

TEST_F(PosixFileTest, AnotherProcessHoldingTheFileKeepsUsOut) {
    ASSERT_TRUE(writeFile(name, "content"));
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child keeps its DenyWrite hold until the parent writes to toChild.
        File held = sharedOpen(path, "rbS", Share::DenyWrite);
        const char ready = held.isOpen() ? 'y' : 'n';
        char done;
        if (write(toParent[1], &ready, 1) != 1 || read(toChild[0], &done, 1) != 1) _exit(2);
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    char ready = 0;
    // Blocks until the child has opened the file, so the checks below run while its hold stands.
    ASSERT_EQ(read(toParent[0], &ready, 1), 1);
    EXPECT_EQ(ready, 'y');
    int error = 0;
    EXPECT_FALSE(sharedOpen(path, "wtS", Share::DenyNone, &error).isOpen());
    EXPECT_EQ(error, EACCES);
    EXPECT_TRUE(sharedOpen(path, "rtS", Share::DenyWrite).isOpen());
    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    int status = 0;
    // The byte on toChild lets the child exit; waiting for it makes sure the hold is gone before
    // the write open below.
    waitpid(pid, &status, 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
    EXPECT_TRUE(sharedOpen(path, "wtS", Share::DenyNone).isOpen());
    EXPECT_EQ(readFile(name), "");
}

TEST_F(PosixFileTest, MovedFileKeepsItsHandle) {
    ASSERT_TRUE(writeFile(name, "abc"));
    File a = sharedOpen(path, "rbS", Share::DenyWrite);
    File b = std::move(a);
    EXPECT_FALSE(a.isOpen());
    char buffer[4] = {};
    EXPECT_EQ(b.read(buffer, 3), 3u);
    EXPECT_STREQ(buffer, "abc");
    // b still carries the DenyWrite mark after the move, so a write open is refused.
    EXPECT_FALSE(sharedOpen(path, "wbS", Share::DenyNone).isOpen());
}

}  // namespace
