// File times and the update run's file operations on the real Windows
// calls: all three times set, and the refusals CopyFileW makes.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/file_replacement.h"
#include "platform/folder_lock.h"
#include "tests/support/temp_folder.h"

namespace {

// The three file times as raw 64-bit FILETIME values, left 0 when the file cannot be opened or its
// times read.
struct Times {
    std::uint64_t created = 0;
    std::uint64_t accessed = 0;
    std::uint64_t written = 0;
};

std::uint64_t value(const FILETIME& time) {
    // FILETIME splits its 64-bit count of 100 ns intervals into two 32-bit halves; the high half
    // is shifted up and the low half or-ed in.
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

Times timesOf(const std::u16string& path) {
    Times times;
    // Read access is enough for GetFileTime, so the check does not depend on the file being
    // writable.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return times;
    FILETIME created, accessed, written;
    if (GetFileTime(file, &created, &accessed, &written)) {
        times = {value(created), value(accessed), value(written)};
    }
    CloseHandle(file);
    return times;
}

bool isReadOnly(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void makeReadOnly(const std::u16string& path) {
    // Replaces all attributes with read-only alone.
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()), FILE_ATTRIBUTE_READONLY);
}

TEST(FileTimes, AllThreeTimesTakeTheValue) {
    TempFolder dir;
    ASSERT_TRUE(dir.write("a", "x"));
    // 2025-12-15 12:00:00 UTC, 1969-12-31 23:59:59 UTC and 1970-01-01.
    for (std::uint64_t time : {134102736000000000ull, 116444735990000000ull, 116444736000000000ull}) {
        ASSERT_TRUE(platform::setFileTimes(dir.path("a"), time));
        const Times times = timesOf(dir.path("a"));
        EXPECT_EQ(times.created, time);
        EXPECT_EQ(times.accessed, time);
        EXPECT_EQ(times.written, time);
    }
}

TEST(FileTimes, NeedAWritableFileNobodyHolds) {
    TempFolder dir;
    ASSERT_TRUE(dir.write("held", "x"));
    ASSERT_TRUE(dir.write("readonly", "x"));
    makeReadOnly(dir.path("readonly"));
    std::filesystem::create_directory(dir.file("folder"));
    // Even a holder that denies nothing makes setFileTimes fail on held, so it must open the file
    // in a way no existing handle permits.
    platform::File holder = platform::sharedOpen(dir.path("held"), "rbS", platform::Share::DenyNone);
    ASSERT_TRUE(holder.isOpen());
    const std::uint64_t time = 134102736000000000ull;
    EXPECT_FALSE(platform::setFileTimes(dir.path("held"), time));
    EXPECT_FALSE(platform::setFileTimes(dir.path("readonly"), time));
    EXPECT_FALSE(platform::setFileTimes(dir.path("folder"), time));
    EXPECT_FALSE(platform::setFileTimes(dir.path("missing"), time));
}

TEST(CopyOverwrite, OverwritesThroughATemporaryFileAndLeavesNoneBehind) {
    TempFolder dir;
    ASSERT_TRUE(dir.write("source", "new content"));
    ASSERT_TRUE(dir.write("destination", "old"));
    // Seeded nonzero, so a success is seen to write 0.
    unsigned error = 99;
    ASSERT_TRUE(platform::copyFileOverwrite(dir.path("source"), dir.path("destination"), &error));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(dir.read("destination"), "new content");
    int entries = 0;
    // Only source and destination may remain; any temporary file used for the overwrite must be
    // gone.
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

TEST(CopyOverwrite, RefusesWhatCopyFileRefuses) {
    TempFolder dir;
    ASSERT_TRUE(dir.write("source", "new"));
    ASSERT_TRUE(dir.write("readonly", "old"));
    ASSERT_TRUE(dir.write("hidden", "old"));
    ASSERT_TRUE(dir.write("held", "old"));
    makeReadOnly(dir.path("readonly"));
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(dir.path("hidden").c_str()), FILE_ATTRIBUTE_HIDDEN);
    platform::File holder = platform::sharedOpen(dir.path("held"), "rbS", platform::Share::DenyWrite);
    struct Case {
        const char* destination;
        unsigned code;
    };
    // Hidden and read-only destinations give the same code, while a missing parent folder gives a
    // different one than the missing source below.
    const Case cases[] = {{"readonly", 5}, {"hidden", 5}, {"held", 32}, {"nofolder/x", 3}};
    for (const Case& c : cases) {
        unsigned error = 0;
        EXPECT_FALSE(platform::copyFileOverwrite(dir.path("source"), dir.path(c.destination), &error))
            << c.destination;
        EXPECT_EQ(error, c.code) << c.destination;
    }
    // Assigning an empty File closes the holder. The refused destinations must then still hold
    // their old content, so a failed copy leaves them untouched.
    holder = platform::File();
    EXPECT_EQ(dir.read("readonly"), "old");
    EXPECT_EQ(dir.read("held"), "old");
    unsigned error = 0;
    EXPECT_FALSE(platform::copyFileOverwrite(dir.path("missing"), dir.path("new"), &error));
    EXPECT_EQ(error, 2u);
}

TEST(CopyOverwrite, AReadOnlySourceGivesAReadOnlyCopyThatCanBeCleared) {
    TempFolder dir;
    ASSERT_TRUE(dir.write("source", "x"));
    makeReadOnly(dir.path("source"));
    // The read-only attribute carries over to the copy, so a caller that writes the copy later
    // must clear it with setFileAttributesNormal.
    ASSERT_TRUE(platform::copyFileOverwrite(dir.path("source"), dir.path("copy")));
    EXPECT_TRUE(isReadOnly(dir.path("copy")));
    EXPECT_TRUE(platform::setFileAttributesNormal(dir.path("copy")));
    EXPECT_FALSE(isReadOnly(dir.path("copy")));
}

TEST(FileReplacement, ReplacesInOneStepUnlessTheTargetMayNotBeWritten) {
    TempFolder dir;
    ASSERT_TRUE(dir.write("target", "old"));
    {
        // inPlace being false means writes go to a separate file, not to the target, until commit
        // puts that file in place.
        platform::FileReplacement replacement;
        ASSERT_TRUE(replacement.open(dir.path("target"), "wtS"));
        EXPECT_FALSE(replacement.inPlace());
        replacement.file().write("a\nb", 3);
        ASSERT_TRUE(replacement.commit());
    }
    // The wtS open is text mode, so the written newline reaches the file as CR LF.
    EXPECT_EQ(dir.read("target"), "a\r\nb");
    {
        platform::FileReplacement discarded;
        ASSERT_TRUE(discarded.open(dir.path("target"), "wbS"));
        discarded.file().write("lost", 4);
    }
    EXPECT_EQ(dir.read("target"), "a\r\nb");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);  // no temporary file left

    // The refusal comes at open, not at commit, whether another handle holds the target or the
    // target is read-only.
    platform::File holder = platform::sharedOpen(dir.path("target"), "rbS", platform::Share::DenyNone);
    platform::FileReplacement held;
    EXPECT_FALSE(held.open(dir.path("target"), "wbS"));
    holder = platform::File();
    makeReadOnly(dir.path("target"));
    platform::FileReplacement readOnly;
    EXPECT_FALSE(readOnly.open(dir.path("target"), "wbS"));
}

TEST(FolderLock, OneHolderAtATime) {
    TempFolder dir;
    platform::FolderLock first;
    // The second argument is how long to wait. The first lock uses 0, and the second process tries
    // with 200 and must still fail.
    ASSERT_TRUE(platform::lockFolder(dir.path(""), 0, first));
    // Inside one process a mutex may be taken again by its owner thread, so
    // the second holder is another process: this test program itself.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The filter runs only TakenElsewhere in the child. The folder travels in LOCKED_FOLDER, which
    // the child inherits because CreateProcessW gets a null environment.
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=FolderLock.TakenElsewhere";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    SetEnvironmentVariableW(L"LOCKED_FOLDER", reinterpret_cast<const wchar_t*>(dir.path("").c_str()));
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    // Waits up to 30 seconds. An exit code of 0 means every expectation in the child held,
    // including that it could not take the lock.
    WaitForSingleObject(process.hProcess, 30000);
    // The variable is removed again, so TakenElsewhere skips when it runs in this process.
    SetEnvironmentVariableW(L"LOCKED_FOLDER", nullptr);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
}

// Run by the test above in a second process, while the folder is locked.
TEST(FolderLock, TakenElsewhere) {
    wchar_t folder[MAX_PATH] = {};
    // Without the variable, as in an ordinary run, there is no held lock to contend for, so the
    // test skips.
    if (GetEnvironmentVariableW(L"LOCKED_FOLDER", folder, MAX_PATH) == 0) GTEST_SKIP();
    platform::FolderLock second;
    const std::u16string path(reinterpret_cast<const char16_t*>(folder));
    EXPECT_FALSE(platform::lockFolder(path, 200, second));
}

TEST(CreateFolder, GivesTheShellsCodes) {
    TempFolder dir;
    ASSERT_TRUE(dir.write("file", "x"));
    // Missing parents are created on the way. An existing folder or file is not success, and a
    // path with no drive or root gives the bad-pathname code.
    EXPECT_EQ(platform::createDirectoryWithParents(dir.path("a\\b\\c")), platform::kErrorSuccess);
    EXPECT_EQ(platform::createDirectoryWithParents(dir.path("a\\b")), platform::kErrorAlreadyExists);
    EXPECT_NE(platform::createDirectoryWithParents(dir.path("file")), platform::kErrorSuccess);
    EXPECT_EQ(platform::createDirectoryWithParents(u"relative\\x"), platform::kErrorBadPathname);
}

}  // namespace
