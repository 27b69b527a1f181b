/*
 * Exercises the folder functions on a tree built for each test: a file, a subfolder, a live and a
 * dangling symlink, and a FIFO. Listing and entryInfo report symlinks as links unless asked to
 * follow them, and failures come back as unsigned codes that are compared with fixed values.
 * fullPath makes paths absolute and normalised with forward slashes, and moveWithoutReplace
 * refuses any existing destination.
 */
#include "platform/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::EntryInfo;
using platform::EntryKind;

std::u16string wide(const std::string& utf8) { return platform::fromUtf8(utf8); }

class Folders : public ::testing::Test {
protected:
    // link points at file.txt relative to tree, and dead at a name that never exists.
    void SetUp() override {
        writeFile(dir.file("tree/file.txt"), "12345");
        fs::create_directory(dir.file("tree/sub"));
        fs::create_symlink("file.txt", dir.file("tree/link"));
        fs::create_symlink("missing", dir.file("tree/dead"));
        mkfifo(dir.file("tree/pipe").c_str(), 0600);
    }
    std::u16string path(const std::string& relative) const { return wide(dir.file(relative)); }
    ScratchDir dir;
};

TEST_F(Folders, ListsEntriesWithoutFollowingLinks) {
    std::vector<platform::FolderEntry> entries;
    ASSERT_EQ(platform::listFolder(path("tree"), entries), 0u);
    // Sorting by name makes the check independent of the order in which listFolder returns
    // entries.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 5u);
    const std::pair<const char16_t*, EntryKind> expected[] = {
        {u"dead", EntryKind::Link}, {u"file.txt", EntryKind::File}, {u"link", EntryKind::Link},
        {u"pipe", EntryKind::Other}, {u"sub", EntryKind::Folder}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].info.kind, expected[i].second);
    }
    // After the sort, index 1 is file.txt, and its bytes "12345" give size 5.
    EXPECT_EQ(entries[1].info.size, 5u);

    // A failed listing returns non-zero and leaves entries empty, even though it held five entries
    // before.
    EXPECT_EQ(platform::listFolder(path("nowhere"), entries), 2u);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(platform::listFolder(path("tree/file.txt"), entries), 267u);
}

TEST_F(Folders, EntryInfoFollowsLinksOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool follow;
        unsigned code;
        EntryKind kind;
    };
    // The kind is checked only when the expected code is 0; following dead fails, while reading
    // dead itself as a link succeeds.
    const Case cases[] = {
        {"tree/link", false, 0, EntryKind::Link},   {"tree/link", true, 0, EntryKind::File},
        {"tree/dead", false, 0, EntryKind::Link},   {"tree/dead", true, 1921, EntryKind::Other},
        {"tree/nothing", true, 2, EntryKind::Other}, {"tree/no/thing", false, 2, EntryKind::Other},
        {"tree/file.txt/x", false, 3, EntryKind::Other},
    };
    for (const Case& c : cases) {
        EntryInfo info;
        EXPECT_EQ(platform::entryInfo(path(c.name), c.follow, info), c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(info.kind, c.kind) << c.name;
        }
    }
    EntryInfo info;
    ASSERT_EQ(platform::entryInfo(path("tree/file.txt"), true, info), 0u);
    EXPECT_FALSE(info.readOnly);
    // readOnly follows the mode bits, so the same file reads as read-only after chmod 0444.
    chmod(dir.file("tree/file.txt").c_str(), 0444);
    ASSERT_EQ(platform::entryInfo(path("tree/file.txt"), true, info), 0u);
    EXPECT_TRUE(info.readOnly);
}

TEST_F(Folders, FullAndResolvedPaths) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::u16string here = wide(cwd);
    // A relative path is joined to the working directory, and ".", ".." and doubled slashes are
    // folded: "a/./b//c/../d" gives cwd + "/a/b/d"; ".." above the root stays at the root.
    EXPECT_EQ(platform::fullPath(u"a/./b//c/../d"), here + u"/a/b/d");
    EXPECT_EQ(platform::fullPath(u"/x/../../y\\z"), u"/y/z");
    // A drive-letter path is not joined to the working directory; only its backslashes change.
    EXPECT_EQ(platform::fullPath(u"C:\\Games\\Sample"), u"C:/Games/Sample");

    std::u16string resolved;
    ASSERT_TRUE(platform::resolvedPath(path("tree/link"), resolved));
    EXPECT_EQ(resolved, wide(fs::canonical(dir.file("tree/file.txt")).string()));
    EXPECT_FALSE(platform::resolvedPath(path("tree/dead"), resolved));
}

TEST_F(Folders, MakeRemoveAndMoveWithoutReplacing) {
    EXPECT_EQ(platform::createFolder(path("made")), 0u);
    // An existing folder and a missing parent give different non-zero codes.
    EXPECT_EQ(platform::createFolder(path("made")), 183u);
    EXPECT_EQ(platform::createFolder(path("no/parent")), 3u);
    EXPECT_FALSE(platform::removeEmptyFolder(path("tree")));
    EXPECT_TRUE(platform::removeEmptyFolder(path("made")));

    writeFile(dir.file("other.txt"), "other");
    // An existing destination, file or empty folder, is refused and both sides are left as they
    // were.
    EXPECT_EQ(platform::moveWithoutReplace(path("other.txt"), path("tree/file.txt")), 183u);
    EXPECT_EQ(readFile(dir.file("tree/file.txt")), "12345");
    fs::create_directory(dir.file("empty"));
    EXPECT_EQ(platform::moveWithoutReplace(path("tree"), path("empty")), 183u);
    EXPECT_TRUE(fs::exists(dir.file("tree/file.txt")));
    EXPECT_EQ(platform::moveWithoutReplace(path("tree"), path("moved")), 0u);
    EXPECT_EQ(readFile(dir.file("moved/file.txt")), "12345");
    EXPECT_EQ(platform::moveWithoutReplace(path("gone"), path("elsewhere")), 2u);
}

}  // namespace
