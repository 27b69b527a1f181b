// Replacing a file whole or not at all, on POSIX: links written through,
// the caller's rights, the share marks, and the in-place write where no new
// file can be made.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::FileReplacement;

std::u16string wide(const std::string& utf8) { return platform::fromUtf8(utf8); }

// Replaces `target` with `content`; the error number, 0 on success.
int replace(const std::string& target, const std::string& content, const char* mode = "wbS") {
    FileReplacement replacement;
    int error = 0;
    if (!replacement.open(wide(target), mode, &error)) return error;
    if (replacement.file().write(content.data(), content.size()) != content.size()) return EIO;
    return replacement.commit(&error) ? 0 : error;
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    return names;
}

// Runs `body` in a child process as the unprivileged user "nobody"; its
// result, or -1 when the child could not run.
template <typename Body>
int asNobody(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class FileReplacementTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string target = dir.file("uninst.log");
};

TEST_F(FileReplacementTest, NewAndReplacedFilesLeaveNothingElse) {
    EXPECT_EQ(replace(target, "one"), 0);
    EXPECT_EQ(readFile(target), "one");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    EXPECT_EQ(replace(target, "a\nb", "wtS"), 0);
    EXPECT_EQ(readFile(target), "a\r\nb");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);  // kept from the old file
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"uninst.log"});
}

TEST_F(FileReplacementTest, AnUncommittedReplacementLeavesTheOldFile) {
    ASSERT_TRUE(writeFile(target, "old"));
    {
        FileReplacement replacement;
        ASSERT_TRUE(replacement.open(wide(target), "wbS"));
        replacement.file().write("new", 3);
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"uninst.log"});
}

TEST_F(FileReplacementTest, RefusesWhatMayNotBeWritten) {
    ASSERT_TRUE(writeFile(target, "old"));
    for (platform::Share share : {platform::Share::DenyNone, platform::Share::DenyReadWrite}) {
        platform::File reader = platform::sharedOpen(wide(target), "rbS", share);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_EQ(replace(target, "new"), EACCES);
    }
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(replace(target, "new"), EACCES);  // read-only, also for root
    EXPECT_EQ(replace(dir.path(), "new"), EISDIR);
    EXPECT_EQ(replace(target, "new", "rbS"), EINVAL);
    EXPECT_EQ(readFile(target), "old");
}

TEST_F(FileReplacementTest, LinksAreWrittenThrough) {
    const std::string real = dir.file("real/VERSION");
    ASSERT_TRUE(writeFile(real, "1.0"));
    ASSERT_EQ(symlink("real/VERSION", dir.file("hop").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("hop").c_str(), target.c_str()), 0);
    EXPECT_EQ(replace(target, "1.1"), 0);
    EXPECT_EQ(readFile(real), "1.1");
    struct stat info {};
    ASSERT_EQ(lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));  // the link stays a link
    EXPECT_EQ(entriesOf(dir.file("real")), std::vector<std::string>{"VERSION"});
}

// A user may not replace a file that the user may not write, even where
// the folder lets the user make files.
TEST_F(FileReplacementTest, AFileTheCallerMayNotWriteIsNotReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    ASSERT_TRUE(writeFile(target, "root's"));
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    EXPECT_EQ(asNobody([&] { return replace(target, "mine"); }), EACCES);
    EXPECT_EQ(readFile(target), "root's");
}

// Where the folder takes no new file but the file may be written, the file
// is written in place, as a plain write would.
TEST_F(FileReplacementTest, AReadOnlyFolderGetsAnInPlaceWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_TRUE(writeFile(target, "old content"));
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    EXPECT_EQ(asNobody([&] { return replace(target, "new"); }), 0);
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(asNobody([&] { return replace(dir.file("other"), "x"); }), EACCES);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
}

}  // namespace
