/*
 * Tests shellExecute on POSIX. It checks that a Windows-style program path, with backslashes and
 * .exe, is started in the given working folder with the given parameters, and is not left behind
 * as a child to reap. Failures must report Windows error codes. A fake updater writes a record of
 * its working folder and arguments, which waitForRecord reads back. A last test checks that every
 * errno a failed start can turn into has a system text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "platform/posix/utf8.h"
#include "platform/posix/windows_error_code.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "tests/support/fake_updater.h"
#include "tests/support/scratch_dir.h"

namespace {

std::u16string wide(const std::string& text) { return platform::fromUtf8(text); }

class ShellExecuteTest : public ::testing::Test {
protected:
    bool start(const std::string& file, const std::string& parameters, const std::string& folder,
               unsigned* error) {
        *error = 12345;
        return platform::shellExecute(nullptr, wide(file), wide(parameters), wide(folder), error);
    }

    ScratchDir dir;
};

TEST_F(ShellExecuteTest, StartsTheProgramWithoutExeInItsFolderAndLeavesNoChild) {
    ASSERT_TRUE(writeFakeUpdater(dir.path()));
    unsigned error = 0;
    // The request names tamblor.exe after a backslash while the fake updater is written without
    // the suffix, so the start has to read the backslash as a separator and find the file without
    // .exe.
    ASSERT_TRUE(start(dir.path() + "\\tamblor.exe", "", dir.path(), &error));
    EXPECT_EQ(error, 0u);
    // Nothing of ours is left to reap: the program is not our child.
    errno = 0;
    // waitpid with WNOHANG fails with ECHILD only when this process has no children at all, so the
    // started program must not be a direct child.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(waitForRecord(dir.path()), "cwd:" + dir.path() + "\n");
}

TEST_F(ShellExecuteTest, PassesTheParametersAndTheWorkingFolder) {
    ASSERT_TRUE(writeFakeUpdater(dir.path()));
    ASSERT_TRUE(writeFile(dir.file("work/keep"), ""));
    unsigned error = 0;
    ASSERT_TRUE(start(dir.path() + "/tamblor", "-debugbreak", dir.file("work"), &error));
    // The record holds the working folder first, then one arg line per parameter.
    EXPECT_EQ(waitForRecord(dir.path()), "cwd:" + dir.file("work") + "\narg:-debugbreak\n");
}

TEST_F(ShellExecuteTest, AnExistingExeIsStartedUnderItsOwnName) {
    // Here the file on disk is named tamblor.exe itself, and the start must still succeed under
    // that name.
    ASSERT_TRUE(writeFakeUpdater(dir.path(), "tamblor.exe"));
    unsigned error = 0;
    ASSERT_TRUE(start(dir.path() + "\\tamblor.exe", "", dir.path(), &error));
    EXPECT_EQ(waitForRecord(dir.path()), "cwd:" + dir.path() + "\n");
}

TEST_F(ShellExecuteTest, FailuresGiveWindowsErrorCodes) {
    ASSERT_TRUE(writeFile(dir.file("plain"), "#!/bin/sh\n"));
    ASSERT_TRUE(writeFile(dir.file("empty"), ""));
    ASSERT_EQ(chmod(dir.file("empty").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    ASSERT_TRUE(writeFakeUpdater(dir.path()));
    struct Case {
        const char* name;
        std::string file;
        std::string folder;
        unsigned error;
    };
    // Every case fails before the program runs; the record check after the loop shows the fake
    // updater never started, even in the bad working folder case, where the program exists.
    const Case cases[] = {
        {"missing program", dir.path() + "\\missing.exe", dir.path(), 2},
        {"missing folder", dir.path() + "/nowhere/tamblor", dir.path(), 2},
        {"not executable", dir.file("plain"), dir.path(), 5},
        {"a folder", dir.file("folder"), dir.path(), 5},
        {"no program format", dir.file("empty"), dir.path(), 193},
        {"bad working folder", dir.file("tamblor"), dir.file("nowhere"), 267},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned error = 0;
        EXPECT_FALSE(start(c.file, "", c.folder, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(fileExists(dir.file("record.txt")));
    // A null error pointer is accepted; failure is still reported by the return value.
    EXPECT_FALSE(platform::shellExecute(nullptr, u"/nowhere/x", u"", u"/", nullptr));
}

// The launcher shows the system's text for a failed start: every code that
// a failed fork, chdir or exec can turn into must have one.
TEST(ShellExecuteErrors, EveryCodeOfAFailedStartHasASystemText) {
    // The errno values a failed fork, chdir or exec may set; each must map to a code that
    // systemErrorText has a text for.
    const int errorNumbers[] = {ENOENT, ENOTDIR, EACCES, EPERM, EISDIR, ENOMEM, EAGAIN, ETXTBSY,
                                ENOEXEC, ENAMETOOLONG, ELOOP, EIO, E2BIG, EFAULT};
    for (int errorNumber : errorNumbers) {
        const unsigned code = platform::posix::windowsErrorFromErrno(errorNumber);
        std::u16string text;
        EXPECT_TRUE(platform::systemErrorText(code, &text)) << errorNumber << " -> " << code;
    }
    std::u16string text;
    EXPECT_TRUE(platform::systemErrorText(platform::kErrorDirectory, &text));
}

}  // namespace
