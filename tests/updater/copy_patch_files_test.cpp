// The update run on real files in a scratch folder: folders, copies,
// attributes, times, progress list and the log's additions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/posix/utf8.h"
#include "runtime/path_form.h"
#include "tests/support/sample_product.h"
#include "tests/support/scratch_dir.h"
#include "tests/updater/dialog_fixture.h"
#include "updater/copy_patch_files.h"

namespace {

using platform::fromUtf8;
using platform::toUtf8;

// Drives CopyPatchFiles against real files in a scratch folder and checks what it leaves on disk,
// in the scripted window and in the uninstall log. The pure helpers come first: the ".." check on
// list paths, the folder set made from a group, and the conversion of Unix seconds to file-time
// ticks. The CopyRun fixture points the dialog's executable folder, patch root and install folder
// into the scratch folder, and setGroup places a group in the file list while writing each source
// with its own content. Each test then calls CopyPatchFiles once and inspects files, window
// records and m_uninstallLog.
const char16_t kCopying[] = u"状態：ファイルのコピー中";
const char16_t kAborted[] = u"状態：中断";
const char16_t kListError[] = u"ファイルリストにエラーがあります。\nアップデートを中断して終了します。";

TEST(CopyPatchFilesParts, LeavesInstallFolder) {
    // A path leaves the folder only when ".." stands as a whole part between "/" or "\" separators
    // or the ends; names that merely contain dots, an absolute path and the empty path do not
    // count.
    const std::pair<std::u16string, bool> cases[] = {
        {u"..", true},          {u"../x", true},        {u"a/../b", true},
        {u"a/..", true},        {u"..\\x", true},       {u"a\\..\\..\\b", true},
        {u"a/..\\b", true},     {u"...", false},        {u"a..b/c", false},
        {u"..a/b", false},      {u"/abs/x", false},     {u"", false},
        {u"./x", false},        {u"a/b/c.dat", false},
    };
    for (const auto& [path, leaves] : cases)
        EXPECT_EQ(leavesInstallFolder(path), leaves) << toUtf8(path);
}

TEST(CopyPatchFilesParts, FolderPrefixes) {
    struct Case {
        std::vector<std::u16string> paths;
        std::set<std::u16string> folders;
    };
    // The result holds the text before each "/" in every path, so "a/b/y" adds "a" and "a/b"; a
    // leading "/" adds the empty string, "a//b" adds "a" and "a/", and backslashes split nothing.
    const Case cases[] = {
        {{u"x.dat"}, {}},
        {{u"a/x", u"a/b/y"}, {u"a", u"a/b"}},
        {{u"/r.dat", u"/s/t"}, {u"", u"/s"}},
        {{u"b/x", u"a/b/z", u"a/y"}, {u"a", u"a/b", u"b"}},
        {{u"a\\b\\c"}, {}},  // only "/" separates folders
        {{u"a//b"}, {u"a", u"a/"}},
    };
    for (const Case& c : cases) {
        PatchGroup group;
        for (const std::u16string& p : c.paths) group.push_back({p, 0, 0, 0});
        // std::set orders a prefix ahead of any longer text that starts with it, which is what
        // puts a folder before the ones inside it.
        const std::set<std::u16string> folders = folderPrefixes(group);
        EXPECT_EQ(folders, c.folders) << toUtf8(c.paths[0]);
        // Every folder comes before the folders in it.
        EXPECT_TRUE(std::vector<std::u16string>(folders.begin(), folders.end()) ==
                    std::vector<std::u16string>(c.folders.begin(), c.folders.end()));
    }
}

TEST(CopyPatchFilesParts, FileTimeValue) {
    // Ticks are 100 ns counted from an epoch 11644473600 seconds before the Unix one: 0 gives
    // 11644473600 × 10000000 = 116444736000000000, and each earlier second takes 10000000 away.
    EXPECT_EQ(fileTimeValue(0), 116444736000000000LL);
    EXPECT_EQ(fileTimeValue(-1), 116444736000000000LL - 10000000);
    EXPECT_EQ(fileTimeValue(1385280000), (1385280000LL + 11644473600LL) * 10000000);
    // The most negative 32-bit time still gives a positive tick count, (INT32_MIN + 11644473600) ×
    // 10000000.
    EXPECT_EQ(fileTimeValue(INT32_MIN), (INT32_MIN + 11644473600LL) * 10000000);
}

// A dialog set up for the run: patch at <scratch>/patch/files, the
// installation at <scratch>/inst, both POSIX paths.
class CopyRun : public ::testing::Test {
protected:
    // Only the install folder is made here; the patch sources appear when setGroup writes them, so
    // a group can be set with its sources missing.
    void SetUp() override {
        std::filesystem::create_directories(dir.file("inst"));
        d.dlg.m_exeDir = fromUtf8(dir.file("patch"));
        d.dlg.m_patchRoot = u"files";
        d.dlg.m_installDir = fromUtf8(dir.file("inst"));
    }
    // Each entry's number goes into the third field, which the tests read back as the file's time;
    // a source holds "new " plus its path, so a copied file shows which source it came from.
    void setGroup(std::int32_t number, const std::vector<std::pair<std::string, std::int32_t>>& entries,
                  bool writeSources = true) {
        auto group = std::make_shared<PatchGroup>();
        for (const auto& [path, time] : entries) {
            group->push_back({fromUtf8(path), 0, time, 0});
            if (writeSources) writeFile(dir.file("patch/files/" + path), "new " + path);
        }
        d.dlg.m_fileList.groups[number] = group;
    }
    // Builds install paths the way the log records them, with "/" after the install folder.
    std::u16string inst(const std::string& relative) { return fromUtf8(dir.file("inst/" + relative)); }

    ScratchDir dir;
    ScriptedDialog d;
};

TEST_F(CopyRun, CopiesFoldersFilesAttributesAndTimes) {
    std::filesystem::create_directories(dir.file("inst/a"));  // exists already: still logged
    // Zero, a positive time and one a day before zero; each must come back as both modified and
    // accessed time.
    setGroup(0, {{"root.dat", 0}, {"a/one.dat", 1385280000}, {"a/b/two.dat", -86400}});
    // A read-only source must still give a writable copy, checked below with ownerWritable.
    makeReadOnly(dir.file("patch/files/a/one.dat"));
    // An existing destination is overwritten.
    ASSERT_TRUE(writeFile(dir.file("inst/root.dat"), "old"));

    ASSERT_TRUE(d.dlg.CopyPatchFiles());

    // Before anything reads the files, which would move their access time.
    const std::pair<const char*, long long> times[] = {
        {"root.dat", 0}, {"a/one.dat", 1385280000}, {"a/b/two.dat", -86400}};
    for (const auto& [file, seconds] : times) {
        FileTimes t = fileTimesOf(dir.file(std::string("inst/") + file));
        EXPECT_EQ(t.modified, seconds) << file;
        EXPECT_EQ(t.accessed, seconds) << file;
    }
    EXPECT_EQ(readFile(dir.file("inst/root.dat")), "new root.dat");
    EXPECT_EQ(readFile(dir.file("inst/a/one.dat")), "new a/one.dat");
    EXPECT_EQ(readFile(dir.file("inst/a/b/two.dat")), "new a/b/two.dat");
    EXPECT_TRUE(ownerWritable(dir.file("inst/a/one.dat")));
    // Progress lines show each list path in list order, with "/" turned into "\".
    EXPECT_EQ(d.window.progress,
              (std::vector<std::u16string>{u"root.dat", u"a\\one.dat", u"a\\b\\two.dat"}));
    EXPECT_EQ(d.window.statusHistory, std::vector<std::u16string>{kCopying});
    EXPECT_TRUE(d.window.messages.empty());
    // One repaint per file.
    EXPECT_EQ(d.window.repaints, 3);
    EXPECT_TRUE(d.window.topIndexRequests.empty());
    const UninstallLog& log = d.dlg.m_uninstallLog;
    // inst/a existed before the run and is still logged; folders come out parent first.
    EXPECT_EQ(std::vector<std::u16string>(log.dirs.begin(), log.dirs.end()),
              (std::vector<std::u16string>{inst("a"), inst("a/b")}));
    // Files come out in sorted order, not in list order.
    EXPECT_EQ(std::vector<std::u16string>(log.files.begin(), log.files.end()),
              (std::vector<std::u16string>{inst("a/b/two.dat"), inst("a/one.dat"), inst("root.dat")}));
}

TEST_F(CopyRun, ScrollsFromTheEleventhLine) {
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (int i = 0; i < 12; ++i) entries.push_back({"f" + std::to_string(i), 0});
    setGroup(0, entries);
    ASSERT_TRUE(d.dlg.CopyPatchFiles());
    // Once the list reaches 11 lines the top index is the line count minus one: 11 lines ask for
    // index 10, 12 lines for 11; the first ten lines ask nothing.
    EXPECT_EQ(d.window.topIndexRequests, (std::vector<int>{10, 11}));
    EXPECT_EQ(d.window.linesAtTopIndexRequest, (std::vector<int>{11, 12}));
    EXPECT_EQ(d.window.repaints, 12);
}

TEST_F(CopyRun, EmptyGroupZeroSucceedsWithoutTouchingTheDisk) {
    setGroup(0, {});
    const auto before = treeOf(dir.path());
    EXPECT_TRUE(d.dlg.CopyPatchFiles());
    // treeChanges compares snapshots of the whole scratch folder, so even an empty new folder
    // would show.
    EXPECT_EQ(treeChanges(before, treeOf(dir.path())), "");
    EXPECT_TRUE(d.window.messages.empty());
}

TEST_F(CopyRun, ListErrorsTouchNothing) {
    struct Case {
        const char* name;
        std::int32_t group;
        std::vector<std::pair<std::string, std::int32_t>> entries;
    };
    const Case cases[] = {
        {"no group 0", 1, {{"a/x.dat", 0}}},
        {"a \"..\" entry after sound ones", 0, {{"a/x.dat", 0}, {"b/../../escape.dat", 0}}},
        {"a \"..\" entry with backslashes", 0, {{"a/x.dat", 0}, {"b\\..\\..\\escape.dat", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own scratch folder and dialog, so a file one case leaves behind cannot
        // cause or hide a change in the next.
        ScratchDir scratch;
        ScriptedDialog run;
        run.dlg.m_exeDir = fromUtf8(scratch.file("patch"));
        run.dlg.m_patchRoot = u"files";
        // The install folder sits one level deeper, so "b/../../escape.dat" would resolve to
        // inst/escape.dat, still inside the snapshot where a stray write would be seen.
        run.dlg.m_installDir = fromUtf8(scratch.file("inst/deeper"));
        std::filesystem::create_directories(scratch.file("inst/deeper"));
        auto group = std::make_shared<PatchGroup>();
        // Every entry has a source, the bad one too, so only the check of the list can stop a
        // copy.
        for (const auto& [path, time] : c.entries) {
            group->push_back({fromUtf8(path), 0, time, 0});
            writeFile(scratch.file("patch/files/" + path), "x");
        }
        // The first case puts its entries under group 1, leaving group 0 absent.
        run.dlg.m_fileList.groups[c.group] = group;
        const auto before = treeOf(scratch.path());

        EXPECT_FALSE(run.dlg.CopyPatchFiles());

        // The bad entry follows a sound one, yet nothing is written: the whole list is checked
        // before the first folder or file.
        EXPECT_EQ(treeChanges(before, treeOf(scratch.path())), "");
        EXPECT_EQ(run.texts(), std::vector<std::u16string>{kListError});
        // The copying status comes first, then the aborted one.
        EXPECT_EQ(run.window.statusHistory, (std::vector<std::u16string>{kCopying, kAborted}));
        EXPECT_TRUE(run.window.progress.empty());
        EXPECT_TRUE(run.dlg.m_uninstallLog.dirs.empty());
    }
}

TEST_F(CopyRun, FolderThatCannotBeMade) {
    setGroup(0, {{"a/x.dat", 0}, {"b/c/y.dat", 0}});
    // A plain file at inst/b makes folder b impossible to create.
    ASSERT_TRUE(writeFile(dir.file("inst/b"), "a file where a folder belongs"));
    EXPECT_FALSE(d.dlg.CopyPatchFiles());
    // The message ends with the failing folder written with backslashes.
    EXPECT_EQ(d.texts(), std::vector<std::u16string>{
                             u"ディレクトリの作成に失敗しました。\nアップデートを中断して終了します。\n" +
                             withBackslashes(inst("b"))});
    EXPECT_EQ(d.window.messages[0].style, platform::kMbOk | platform::kMbIconWarning);
    EXPECT_EQ(d.window.status, kAborted);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("inst/a")));  // made before: stays
    EXPECT_FALSE(fileExists(dir.file("inst/a/x.dat")));              // nothing copied yet
    EXPECT_TRUE(d.window.progress.empty());
}

TEST_F(CopyRun, CopyFailureKeepsEarlierFiles) {
    setGroup(0, {{"a/x.dat", 7}, {"a/missing.dat", 0}, {"a/z.dat", 0}});
    // Removing the middle source makes the second copy fail after the first has succeeded.
    std::filesystem::remove(dir.file("patch/files/a/missing.dat"));
    EXPECT_FALSE(d.dlg.CopyPatchFiles());
    // The message names the source as the executable folder plus "/files/..." in forward slashes,
    // then the destination as logged.
    const std::u16string source = fromUtf8(dir.file("patch")) + u"/files/a/missing.dat";
    EXPECT_EQ(d.texts(), std::vector<std::u16string>{
                             u"ファイルのコピーに失敗しました。\nアップデートを中断して終了します。\n" +
                             source + u"\n" + inst("a/missing.dat")});
    EXPECT_EQ(d.window.status, kAborted);
    EXPECT_EQ(readFile(dir.file("inst/a/x.dat")), "new a/x.dat");
    EXPECT_FALSE(fileExists(dir.file("inst/a/z.dat")));
    // The failing file got its progress line; the third file never did.
    EXPECT_EQ(d.window.progress, (std::vector<std::u16string>{u"a\\x.dat", u"a\\missing.dat"}));
    // Only the file copied before the failure is in the log.
    EXPECT_EQ(d.dlg.m_uninstallLog.files.size(), 1u);
}

TEST_F(CopyRun, ReadOnlyDestinationMakesTheCopyFail) {
    setGroup(0, {{"x.dat", 0}});
    ASSERT_TRUE(writeFile(dir.file("inst/x.dat"), "installed"));
    // Here the destination, not the source, is read-only, and the failed run leaves its content
    // and mode as they were.
    makeReadOnly(dir.file("inst/x.dat"));
    EXPECT_FALSE(d.dlg.CopyPatchFiles());
    EXPECT_EQ(readFile(dir.file("inst/x.dat")), "installed");
    EXPECT_FALSE(ownerWritable(dir.file("inst/x.dat")));  // nothing cleared beforehand
    EXPECT_EQ(d.window.status, kAborted);
}

TEST_F(CopyRun, LeadingSlashResolvesInsideTheFolder) {
    // The leading "/" is kept and joined after the install folder, not taken as the file system
    // root.
    setGroup(0, {{"/top.dat", 0}});
    ASSERT_TRUE(d.dlg.CopyPatchFiles());
    EXPECT_EQ(readFile(dir.file("inst/top.dat")), "new /top.dat");
    EXPECT_EQ(std::vector<std::u16string>(d.dlg.m_uninstallLog.dirs.begin(),
                                          d.dlg.m_uninstallLog.dirs.end()),
              std::vector<std::u16string>{fromUtf8(dir.file("inst")) + u"/"});
    EXPECT_EQ(*d.dlg.m_uninstallLog.files.begin(), fromUtf8(dir.file("inst")) + u"//top.dat");
}

}  // namespace
