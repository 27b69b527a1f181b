/*
 * The POSIX backend's file operations are tested against a scratch folder, and each result is
 * checked as the Windows error number it returns (0 for success). The resulting state on disk is
 * confirmed with stat, lstat and readdir. Handles opened with sharedOpen stand in for other
 * programs holding a file, and the copy tests check that no temporary file remains beside the
 * destination. FILETIME values are built from kUnixEpoch and kUnitsPerSecond, and one test forks a
 * child so that a file size limit applies to it alone.
 */
#include "platform/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/file.h"
#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::Share;
using platform::sharedOpen;

// 116444736000000000 units of 100 ns is 11644473600 seconds.
constexpr std::uint64_t kUnixEpoch = 116444736000000000;  // 1970-01-01 as a FILETIME
// There are 10^7 units of 100 ns in one second.
constexpr std::uint64_t kUnitsPerSecond = 10000000;

std::u16string wide(const std::string& utf8) { return platform::fromUtf8(utf8); }

// A failed stat is reported with the name, and the zeroed struct is returned, so the checks that
// follow fail instead of reading garbage.
struct stat statOf(const std::string& name) {
    struct stat info {};
    EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
    return info;
}

// Missing folders give an empty set, and the dot entries are left out so the sets compare to plain
// file names.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        closedir(d);
    }
    return names;
}

class FileOpsTest : public ::testing::Test {
protected:
    ScratchDir dir;
};

// ---- createDirectoryWithParents

TEST_F(FileOpsTest, CreateDirectoryResults) {
    ASSERT_TRUE(writeFile(dir.file("file"), "x"));
    ASSERT_EQ(mkdir(dir.file("existing").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::u16string path;
        unsigned result;
    };
    // The cases run in order, and "made just now" relies on the first case having created a/b/c.
    // 183 means an existing folder, 80 a file with that name, 267 a file on the path, 206 a name
    // too long, and 161 a path that is not absolute.
    const Case cases[] = {
        {"new with parents", wide(dir.file("a/b/c")), 0},
        {"made just now", wide(dir.file("a/b/c")), 183},
        {"a parent of it", wide(dir.file("a/b")), 183},
        {"existing", wide(dir.file("existing")), 183},
        {"trailing separator", wide(dir.file("existing/")), 183},
        {"windows separators", wide(dir.path()) + u"\\w1\\w2", 0},
        {"doubled separator", wide(dir.file("d1//d2")), 0},
        {"file has the name", wide(dir.file("file")), 80},
        {"file in the way", wide(dir.file("file/sub/more")), 267},
        {"name too long", wide(dir.file(std::string(300, 'n'))), 206},
        {"relative", u"relative/folder", 161},
        {"empty", u"", 161},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::createDirectoryWithParents(c.path), c.result);
    }
    // These checks prove that backslash and doubled separators produced real nested folders and
    // not odd single names.
    EXPECT_TRUE(S_ISDIR(statOf(dir.file("a/b/c")).st_mode));
    EXPECT_TRUE(S_ISDIR(statOf(dir.file("w1/w2")).st_mode));
    EXPECT_TRUE(S_ISDIR(statOf(dir.file("d1/d2")).st_mode));
}

// drive_c plus a dosdevices link named c: form a minimal prefix. C: paths then land in drive_c,
// and D:, having no link, fails with 3 without a link being made for it.
TEST_F(FileOpsTest, CreateDirectoryThroughTheWinePrefix) {
    ASSERT_EQ(mkdir(dir.file("drive_c").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("dosdevices").c_str(), 0755), 0);
    ASSERT_EQ(symlink("../drive_c", dir.file("dosdevices/c:").c_str()), 0);
    const char* old = std::getenv("WINEPREFIX");
    // The old value is kept as a string because the pointer from getenv may not survive setenv.
    const std::string saved = old != nullptr ? old : "";
    setenv("WINEPREFIX", dir.path().c_str(), 1);
    EXPECT_EQ(platform::createDirectoryWithParents(u"C:\\Game\\data"), 0u);
    EXPECT_EQ(platform::createDirectoryWithParents(u"C:\\Game"), 183u);
    EXPECT_EQ(platform::createDirectoryWithParents(u"D:\\Game"), 3u);  // no such drive
    EXPECT_EQ(platform::createDirectoryWithParents(u"D:"), 3u);        // nor is it made
    EXPECT_EQ(platform::createDirectoryWithParents(u"D:\\"), 3u);
    // The checks above are EXPECTs, which never return early, so this restore always runs before
    // the test ends.
    if (old != nullptr) setenv("WINEPREFIX", saved.c_str(), 1); else unsetenv("WINEPREFIX");
    EXPECT_TRUE(S_ISDIR(statOf(dir.file("drive_c/Game/data")).st_mode));
    // Only c: exists afterwards, so no failed D: call created a drive link.
    EXPECT_EQ(namesIn(dir.file("dosdevices")), std::set<std::string>{"c:"});
}

// ---- copyFileOverwrite

class CopyTest : public FileOpsTest {
protected:
    // Source and destination sit in separate folders, so the destination folder's listing shows
    // any temporary that a copy leaves.
    std::string source = dir.file("src/data.bin");
    std::string destination = dir.file("dst/data.bin");

    void SetUp() override {
        ASSERT_TRUE(writeFile(source, "new content"));
        // The empty .keep file makes dst exist before any copy and appears in every expected
        // listing.
        ASSERT_TRUE(writeFile(dir.file("dst/.keep"), ""));
    }
    unsigned copy() {
        // 12345 is an impossible result, so the check below proves that copyFileOverwrite set the
        // error itself.
        unsigned error = 12345;
        const bool ok = platform::copyFileOverwrite(wide(source), wide(destination), &error);
        // The returned flag must agree with the error: true exactly when the error is 0.
        EXPECT_EQ(ok, error == 0);
        return error;
    }
    // The destination folder holds nothing but what the test put there.
    void expectNoTemporaries(const std::set<std::string>& expected) {
        // Any leftover temporary would appear as an extra name and fail the comparison.
        EXPECT_EQ(namesIn(dir.file("dst")), expected);
    }
};

// Permission bits and the write time down to the nanosecond go with the copy. The access time of
// 1000 is only set and not checked.
TEST_F(CopyTest, CopiesContentPermissionsAndWriteTime) {
    ASSERT_EQ(chmod(source.c_str(), 0640), 0);
    const timespec times[2] = {{1000, 0}, {1234567890, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    EXPECT_EQ(copy(), 0u);
    EXPECT_EQ(readFile(destination), "new content");
    const struct stat info = statOf(destination);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(info.st_mtim.tv_nsec, 123456789);
    expectNoTemporaries({".keep", "data.bin"});
}

// A 0444 source gives a 0444 copy. setFileAttributesNormal turns it into 0644 and fails on a
// missing file.
TEST_F(CopyTest, ReadOnlySourceGivesReadOnlyCopyThatCanBeCleared) {
    ASSERT_EQ(chmod(source.c_str(), 0444), 0);
    EXPECT_EQ(copy(), 0u);
    EXPECT_EQ(statOf(destination).st_mode & 0777, 0444u);
    EXPECT_TRUE(platform::setFileAttributesNormal(wide(destination)));
    EXPECT_EQ(statOf(destination).st_mode & 0777, 0644u);
    EXPECT_FALSE(platform::setFileAttributesNormal(wide(dir.file("missing"))));
}

// The old 100000-byte destination must be replaced whole, with no tail of o's left after the
// shorter new content.
TEST_F(CopyTest, OverwritesAnExistingDestination) {
    ASSERT_TRUE(writeFile(destination, std::string(100000, 'o')));
    EXPECT_EQ(copy(), 0u);
    EXPECT_EQ(readFile(destination), "new content");
    expectNoTemporaries({".keep", "data.bin"});
}

// The second copy writes an empty source over the 3 MiB file and must leave a file of size 0.
TEST_F(CopyTest, CopiesLargeAndEmptyFiles) {
    std::string big(3 * 1024 * 1024 + 5, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
    ASSERT_TRUE(writeFile(source, big));
    EXPECT_EQ(copy(), 0u);
    EXPECT_EQ(readFile(destination), big);
    ASSERT_TRUE(writeFile(source, ""));
    EXPECT_EQ(copy(), 0u);
    EXPECT_EQ(statOf(destination).st_size, 0);
}

// The read-only bit alone refuses the copy with 5, even for root, whom file permissions would not
// stop. The old content and the listing stay as they were.
TEST_F(CopyTest, ReadOnlyDestinationIsRefusedAlsoForRoot) {
    ASSERT_TRUE(writeFile(destination, "old"));
    ASSERT_EQ(chmod(destination.c_str(), 0444), 0);
    EXPECT_EQ(copy(), 5u);
    EXPECT_EQ(readFile(destination), "old");
    expectNoTemporaries({".keep", "data.bin"});
}

// The failures report 2 for a missing file, 3 for a missing folder, 5 for a folder in place of a
// file, and 32 for a copy onto itself.
TEST_F(CopyTest, FailuresGiveWindowsCodes) {
    ASSERT_EQ(mkdir(dir.file("dst/folder").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        unsigned error;
    };
    const Case cases[] = {
        {"source missing", dir.file("src/missing"), destination, 2},
        {"source folder missing", dir.file("nothing/x"), destination, 3},
        {"source is a folder", dir.file("src"), destination, 5},
        {"destination folder missing", source, dir.file("nothing/x"), 3},
        {"destination is a folder", source, dir.file("dst/folder"), 5},
        {"copy onto itself", source, source, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned error = 0;
        EXPECT_FALSE(platform::copyFileOverwrite(wide(c.from), wide(c.to), &error));
        EXPECT_EQ(error, c.error);
    }
    // Neither the source nor the destination folder changes, so no failing case wrote data.bin.
    EXPECT_EQ(readFile(source), "new content");
    expectNoTemporaries({".keep", "folder"});
}

// A holder that denies writers on the destination, or writes or locks the source, makes the copy
// fail with 32. A destination holder that shares everything does not stop the copy, and neither
// does a source reader that only denies writers.
TEST_F(CopyTest, RespectsOpenersOfSourceAndDestination) {
    ASSERT_TRUE(writeFile(destination, "old"));
    struct Case {
        const char* name;
        bool holdDestination;
        const char* mode;
        Share share;
        unsigned error;
    };
    const Case cases[] = {
        {"destination read, writers denied", true, "rbS", Share::DenyWrite, 32},
        {"destination held exclusively", true, "rbS", Share::DenyReadWrite, 32},
        {"destination read, all shared", true, "rbS", Share::DenyNone, 0},
        {"source being written", false, "wbS", Share::DenyNone, 32},
        {"source held exclusively", false, "rbS", Share::DenyReadWrite, 32},
        {"source read, writers denied", false, "rbS", Share::DenyWrite, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(source, "new content"));
        ASSERT_TRUE(writeFile(destination, "old"));
        // One table entry switches which file is held, so both sides share one loop.
        const std::string& held = c.holdDestination ? destination : source;
        platform::File holder = sharedOpen(wide(held), c.mode, c.share);
        ASSERT_TRUE(holder.isOpen());
        EXPECT_EQ(copy(), c.error);
        // On success the destination holds the new content, so the old content is checked only
        // when the copy was refused.
        if (c.error != 0) {
            EXPECT_EQ(readFile(destination), "old");
        }
        expectNoTemporaries({".keep", "data.bin"});
    }
}

// ---- copyFileForUpdate

class UpdateCopyTest : public CopyTest {
protected:
    // Both folders are opened anew for each call, and the same name is used on both sides.
    unsigned copyForUpdate(const std::string& name, std::uint64_t fileTime) {
        platform::Folder from;
        platform::Folder to;
        EXPECT_TRUE(from.open(wide(dir.file("src"))));
        EXPECT_TRUE(to.open(wide(dir.file("dst"))));
        unsigned error = 12345;
        const bool ok = platform::copyFileForUpdate(from, wide(name), to, wide(name), fileTime, &error);
        EXPECT_EQ(ok, error == 0);
        return error;
    }
};

TEST_F(UpdateCopyTest, CopyGetsPlainAttributesAndTheTimes) {
    ASSERT_EQ(chmod(source.c_str(), 0444), 0);
    ASSERT_TRUE(writeFile(destination, "old"));
    // 1385280000 seconds past the epoch plus 5 units gives tv_sec 1385280000 and tv_nsec 500. The
    // access time gets the same value, and the 0444 source yields a plain 0644 copy.
    EXPECT_EQ(copyForUpdate("data.bin", kUnixEpoch + 1385280000 * kUnitsPerSecond + 5), 0u);
    const struct stat info = statOf(destination);  // before reading moves the access time
    EXPECT_EQ(readFile(destination), "new content");
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1385280000);
    EXPECT_EQ(info.st_mtim.tv_nsec, 500);
    EXPECT_EQ(info.st_atim.tv_sec, 1385280000);
    EXPECT_EQ(statOf(source).st_mode & 0777, 0444u);
    expectNoTemporaries({".keep", "data.bin"});
}

// A time of 0 leaves the copy's times as the copy made them: the source's
// last-write time.
TEST_F(UpdateCopyTest, TimeZeroKeepsTheSourcesWriteTime) {
    // The access time is set to 1000 and the write time to 1234567890.
    const timespec times[2] = {{1000, 0}, {1234567890, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    EXPECT_EQ(copyForUpdate("data.bin", 0), 0u);
    EXPECT_EQ(statOf(destination).st_mtim.tv_sec, 1234567890);
}

// Backslashes in the name pick the subfolder on both sides.
TEST_F(UpdateCopyTest, NameWithBackslashesGoesBelowTheFolder) {
    ASSERT_TRUE(writeFile(dir.file("src/sub/x.dat"), "below"));
    ASSERT_EQ(mkdir(dir.file("dst/sub").c_str(), 0755), 0);
    EXPECT_EQ(copyForUpdate("sub\\x.dat", 0), 0u);
    EXPECT_EQ(readFile(dir.file("dst/sub/x.dat")), "below");
}

TEST_F(UpdateCopyTest, RefusesWhatCopyFileOverwriteRefuses) {
    ASSERT_EQ(mkdir(dir.file("dst/folder").c_str(), 0755), 0);
    ASSERT_TRUE(writeFile(dir.file("src/folder"), "a file"));
    struct Case {
        const char* name;
        std::string file;
        bool readOnly;
        bool held;
        unsigned error;
    };
    // All of these refusals must leave data.bin with its old content and mode. "destination is a
    // folder" pairs the file src/folder with the folder dst/folder.
    const Case cases[] = {
        {"destination read-only", "data.bin", true, false, 5},
        {"destination held against writers", "data.bin", false, true, 32},
        {"source missing", "missing", false, false, 2},
        {"destination is a folder", "folder", false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(destination, "old"));
        ASSERT_EQ(chmod(destination.c_str(), c.readOnly ? 0444 : 0644), 0);
        platform::File holder;
        // The holder lives until the end of the iteration, so the next case starts unheld.
        if (c.held) holder = sharedOpen(wide(destination), "rbS", Share::DenyWrite);
        EXPECT_EQ(copyForUpdate(c.file, kUnixEpoch), c.error);
        EXPECT_EQ(readFile(destination), "old");
        EXPECT_EQ(statOf(destination).st_mode & 0777, c.readOnly ? 0444u : 0644u);
        // Restoring 0644 lets the next case's write of destination succeed.
        chmod(destination.c_str(), 0644);
    }
    // A Folder that was never opened counts as a missing path, giving 3.
    platform::Folder closed;
    platform::Folder to;
    ASSERT_TRUE(to.open(wide(dir.file("dst"))));
    unsigned error = 0;
    EXPECT_FALSE(platform::copyFileForUpdate(closed, u"data.bin", to, u"data.bin", 0, &error));
    EXPECT_EQ(error, 3u);
    expectNoTemporaries({".keep", "data.bin", "folder"});
}

// A failed open leaves the Folder closed even after an earlier open succeeded.
TEST_F(FileOpsTest, FolderOpensOnlyFolders) {
    ASSERT_TRUE(writeFile(dir.file("file"), "x"));
    platform::Folder folder;
    EXPECT_TRUE(folder.open(wide(dir.path())));
    EXPECT_TRUE(folder.isOpen());
    EXPECT_FALSE(folder.open(wide(dir.file("file"))));
    EXPECT_FALSE(folder.isOpen());
    EXPECT_FALSE(folder.open(wide(dir.file("missing"))));
}

TEST_F(CopyTest, FailedCopyLeavesNoCutFileAndKeepsTheOldDestination) {
    // A file size limit makes the copy fail halfway, like a full disk.
    ASSERT_TRUE(writeFile(source, std::string(64 * 1024, 's')));
    ASSERT_TRUE(writeFile(destination, "old"));
    // The size limit and the ignored signal apply only in the child, so the test process keeps its
    // own limits.
    const pid_t pid = fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        // 4096 bytes is far below the 64 KiB source, so the copy fails partway through writing.
        setrlimit(RLIMIT_FSIZE, &limit);
        unsigned error = 0;
        const bool ok = platform::copyFileOverwrite(wide(source), wide(destination), &error);
        // The child exits with 0 only when the copy failed with 223, the code for a file too
        // large, so the parent sees a single pass or fail.
        _exit(!ok && error == 223 ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(destination), "old");
    expectNoTemporaries({".keep", "data.bin"});
}

// ---- setFileTimes

TEST_F(FileOpsTest, SetFileTimesToTheHundredNanosecond) {
    const std::string name = dir.file("f");
    ASSERT_TRUE(writeFile(name, "x"));
    struct Case {
        const char* name;
        std::uint64_t fileTime;
        std::int64_t seconds;
        long nanoseconds;
    };
    // kUnixEpoch + 12345678 units is 1.2345678 s, giving 1 s and 234567800 ns. kUnixEpoch - 1
    // floors to -1 s plus 999999900 ns, so times before the epoch stay normalised. Write and
    // access times both get the value.
    const Case cases[] = {
        {"1970", kUnixEpoch, 0, 0},
        {"a second and a bit after 1970", kUnixEpoch + 12345678, 1, 234567800},
        {"2009", kUnixEpoch + 1234567890 * kUnitsPerSecond, 1234567890, 0},
        {"a day before 1970", kUnixEpoch - 86400 * kUnitsPerSecond, -86400, 0},
        {"100 ns before 1970", kUnixEpoch - 1, -1, 999999900},
        {"1950", kUnixEpoch - 631152000 * kUnitsPerSecond, -631152000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::setFileTimes(wide(name), c.fileTime));
        const struct stat info = statOf(name);
        EXPECT_EQ(info.st_mtim.tv_sec, c.seconds);
        EXPECT_EQ(info.st_mtim.tv_nsec, c.nanoseconds);
        EXPECT_EQ(info.st_atim.tv_sec, c.seconds);
        EXPECT_EQ(info.st_atim.tv_nsec, c.nanoseconds);
    }
    // FILETIME 0 means "leave as it is".
    EXPECT_TRUE(platform::setFileTimes(wide(name), 0));
    // The value is still the one from the last case, -631152000.
    EXPECT_EQ(statOf(name).st_mtim.tv_sec, -631152000);
    // A time with the top bit set is refused.
    EXPECT_FALSE(platform::setFileTimes(wide(name), std::uint64_t{1} << 63));
}

// An open reader blocks setFileTimes even when it shares everything, and so do a read-only file, a
// missing file and a folder. Only the writable file nobody holds gets the time.
TEST_F(FileOpsTest, SetFileTimesNeedsAWritableFileNobodyHolds) {
    const std::string name = dir.file("f");
    ASSERT_TRUE(writeFile(name, "x"));
    const std::uint64_t time = kUnixEpoch + 1000 * kUnitsPerSecond;
    {
        platform::File reader = sharedOpen(wide(name), "rbS", Share::DenyNone);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_FALSE(platform::setFileTimes(wide(name), time));
    }
    // The refused call while the reader was open must not have set the time.
    EXPECT_NE(statOf(name).st_mtim.tv_sec, 1000);
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    EXPECT_FALSE(platform::setFileTimes(wide(name), time));
    EXPECT_FALSE(platform::setFileTimes(wide(dir.file("missing")), time));
    EXPECT_FALSE(platform::setFileTimes(wide(dir.path()), time));
    ASSERT_EQ(chmod(name.c_str(), 0644), 0);
    EXPECT_TRUE(platform::setFileTimes(wide(name), time));
    EXPECT_EQ(statOf(name).st_mtim.tv_sec, 1000);
}

// ---- removeFile, uniqueSiblingName, removeStaleTemporaries

TEST_F(FileOpsTest, RemoveFile) {
    const std::string name = dir.file("f");
    ASSERT_TRUE(writeFile(name, "x"));
    {
        platform::File reader = sharedOpen(wide(name), "rbS", Share::DenyNone);
        // An open reader, even one sharing everything, blocks removal.
        EXPECT_FALSE(platform::removeFile(wide(name)));
    }
    EXPECT_TRUE(fileExists(name));
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    // Unlike setFileTimes, removal succeeds on a read-only file.
    EXPECT_TRUE(platform::removeFile(wide(name)));
    EXPECT_FALSE(fileExists(name));
    // A file already gone and a folder both report false.
    EXPECT_FALSE(platform::removeFile(wide(name)));
    EXPECT_FALSE(platform::removeFile(wide(dir.path())));
}

// Two calls must differ. Each name is the path followed by .tmp and more characters with no
// further slash, so it names a file beside the path that does not exist yet.
TEST_F(FileOpsTest, UniqueSiblingNamesAreFreshNamesBesideThePath) {
    const std::u16string path = wide(dir.file("uninst.log"));
    const std::u16string first = platform::uniqueSiblingName(path);
    const std::u16string second = platform::uniqueSiblingName(path);
    EXPECT_NE(first, second);
    for (const auto& name : {first, second}) {
        EXPECT_EQ(name.substr(0, path.size() + 4), path + u".tmp");
        EXPECT_EQ(name.find(u'/', path.size()), std::u16string::npos);
        EXPECT_FALSE(fileExists(platform::toUtf8(name)));
    }
}

TEST_F(FileOpsTest, RemoveStaleTemporariesTakesOnlyOurTemporaryNames) {
    // Only names of the form .tamblor-digits-digits.tmp are taken.
    const char* ours[] = {".tamblor-12-0.tmp", ".tamblor-4242-17.tmp"};
    // Each near-miss breaks one part of that form: a non-digit, an extra suffix, no leading dot,
    // an empty number, or the pattern uniqueSiblingName uses.
    const char* others[] = {"data.tmp", ".tamblor-x-1.tmp", ".tamblor-1-2.tmp.keep", "tamblor-1-2.tmp",
                            ".tamblor--1.tmp", "uninst.log.tmp12.0"};
    for (const char* name : ours) ASSERT_TRUE(writeFile(dir.file(name), "x"));
    for (const char* name : others) ASSERT_TRUE(writeFile(dir.file(name), "x"));
    ASSERT_EQ(mkdir(dir.file(".tamblor-7-7.tmp").c_str(), 0755), 0);                 // a folder
    ASSERT_EQ(symlink("data.tmp", dir.file(".tamblor-8-8.tmp").c_str()), 0);         // a link
    // A folder or link that matches the pattern stays, so only regular files are removed.
    EXPECT_TRUE(platform::removeStaleTemporaries(wide(dir.path())));
    for (const char* name : ours) EXPECT_FALSE(fileExists(dir.file(name))) << name;
    for (const char* name : others) EXPECT_TRUE(fileExists(dir.file(name))) << name;
    struct stat info {};
    EXPECT_EQ(lstat(dir.file(".tamblor-7-7.tmp").c_str(), &info), 0);
    EXPECT_EQ(lstat(dir.file(".tamblor-8-8.tmp").c_str(), &info), 0);
    // A missing folder holds nothing stale, so it still counts as success.
    EXPECT_TRUE(platform::removeStaleTemporaries(wide(dir.file("missing"))));
}

TEST_F(FileOpsTest, FlushFileSystem) {
    // Flushing succeeds for an existing folder and fails for a missing one.
    EXPECT_TRUE(platform::flushFileSystem(wide(dir.path())));
    EXPECT_FALSE(platform::flushFileSystem(wide(dir.file("missing"))));
}

}  // namespace
