// The patch's file list: which groups a file yields, and the entries' fields.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"
#include "tests/updater/dialog_fixture.h"
#include "updater/patch_file_list.h"

namespace {

using platform::fromUtf8;

// "N:path,path;N:..." for every group of the list, in map order.
std::string summary(const PatchFileList& list) {
    // Example: the first table case gives "0:a,d/b;1:c". A group with no entries still shows as
    // "0:", because the inner loop adds nothing after the number.
    std::string out;
    for (const auto& [number, group] : list.groups) {
        if (!out.empty()) out += ";";
        out += std::to_string(number) + ":";
        bool first = true;
        // The map holds shared pointers to groups, so each group is reached through *group.
        for (const PatchFileEntry& e : *group) {
            out += (first ? "" : ",") + platform::toUtf8(e.path);
            first = false;
        }
    }
    return out;
}

// loads is the expected result of LoadPatchFileList. groups is the expected summary and is checked
// only when the load succeeds.
struct Case {
    const char* name;
    std::string text;
    bool loads;
    std::string groups;
};

TEST(PatchFileListLoad, GroupsFromText) {
    // The table shows the rules. A malformed entry drops its group and every group after it. A
    // non-integer group number or an empty group stops the section. A repeated number keeps the
    // later group. Only the last "file" section counts. The section name is case-sensitive. A
    // top-level atom, an empty list or a section named by a string makes the load fail.
    const Case cases[] = {
        {"two groups", "(file (0 (\"a\" 1 2 3) (\"d/b\" \"5000000000\" 2 3)) (1 (\"c\" 1 2 3)))",
         true, "0:a,d/b;1:c"},
        {"other section only", "(other 1 2)", true, ""},
        {"empty group 0", "(file (0))", true, "0:"},
        {"three elements drop the group and later ones",
         "(file (0 (\"a\" 1 2 3)) (1 (\"b\" 1 2)) (2 (\"c\" 1 2 3)))", true, "0:a"},
        {"time as a string drops the group", "(file (0 (\"a\" 1 \"2\" 3)))", true, ""},
        {"fourth element a string drops the group", "(file (0 (\"a\" 1 2 \"3\")))", true, ""},
        {"path as a symbol drops the group", "(file (0 (a 1 2 3)))", true, ""},
        {"entry an atom drops the group", "(file (0 \"a\"))", true, ""},
        {"group number as a string stops the section",
         "(file (0 (\"a\" 1 2 3)) (\"1\" (\"b\" 1 2 3)) (2 (\"c\" 1 2 3)))", true, "0:a"},
        {"empty group stops the section", "(file (0 (\"a\" 1 2 3)) () (2))", true, "0:a"},
        {"repeated number: the later group", "(file (0 (\"a\" 1 2 3)) (0 (\"b\" 1 2 3)))", true,
         "0:b"},
        {"fifth element ignored", "(file (0 (\"a\" 1 2 3 (x y))))", true, "0:a"},
        {"second element a boolean drops the group", "(file (0 (\"a\" #t 2 3)))", true, ""},
        {"second element a list drops the group", "(file (0 (\"a\" (1) 2 3)))", true, ""},
        {"an atom after the entries ends the group",
         "(file (0 . ((\"a\" 1 2 3) . 5)) (1))", true, "0:a;1:"},
        {"an atom after the groups ends the section",
         "(file . ((0 (\"a\" 1 2 3)) . 5))", true, "0:a"},
        {"a last file section that stops at once leaves no group",
         "(file (0 (\"a\" 1 2 3))) (file 7)", true, ""},
        {"last file section alone counts",
         "(file (0 (\"a\" 1 2 3)) (1 (\"x\" 1 2 3))) (other) (file (2 (\"b\" 1 2 3)))", true,
         "2:b"},
        {"comments and case", "; list\n(File (0 (\"a\" 1 2 3)))", true, ""},
        {"top-level atom", "(file (0 (\"a\" 1 2 3))) x", false, ""},
        {"top-level empty list", "()", false, ""},
        {"section named by a string", "(\"file\" (0 (\"a\" 1 2 3)))", false, ""},
        {"syntax error", "(file (0 (\"a\" 1 2 3))", false, ""},
        {"empty file", "", false, ""},
        {"only a comment", "; nothing\n", true, ""},
    };
    // A new folder and a new dialog for each case, so m_fileList never keeps an earlier case's
    // groups.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        ScriptedDialog d;
        ASSERT_TRUE(writeFile(dir.file("patcher.lst"), c.text));
        EXPECT_EQ(d.dlg.LoadPatchFileList(fromUtf8(dir.file("patcher.lst"))), c.loads);
        // After a failed load, the content of m_fileList is not checked.
        if (c.loads) {
            EXPECT_EQ(summary(d.dlg.m_fileList), c.groups);
        }
    }
}

// Nothing is written to the folder, so the file is absent.
TEST(PatchFileListLoad, MissingFileFails) {
    ScratchDir dir;
    ScriptedDialog d;
    EXPECT_FALSE(d.dlg.LoadPatchFileList(fromUtf8(dir.file("patcher.lst"))));
}

// The second field is taken from an integer or a string. "-5000000000x" gives -5000000000,
// ignoring the trailing text, and a string too large for 64 bits gives INT64_MAX. Negative time
// and fourth values are kept, and the path's raw bytes become the UTF-16 path shown below.
TEST(PatchFileListLoad, EntryFields) {
    ScratchDir dir;
    ScriptedDialog d;
    ASSERT_TRUE(writeFile(dir.file("patcher.lst"),
                          "(file (0 (\"data/a.dat\" 1024 1385280000 0)"
                          " (\"\x83\x54/b.dat\" \"-5000000000x\" -86400 -7)"
                          " (\"c\" \"99999999999999999999\" 0 2147483647)))"));
    ASSERT_TRUE(d.dlg.LoadPatchFileList(fromUtf8(dir.file("patcher.lst"))));
    // find returns a null handle for an absent group, as the check for group 1 at the end shows.
    PatchGroupHandle group = d.dlg.m_fileList.find(0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->size(), 3u);
    EXPECT_EQ((*group)[0].path, u"data/a.dat");
    EXPECT_EQ((*group)[0].value2, 1024);
    EXPECT_EQ((*group)[0].fileTime, 1385280000);
    EXPECT_EQ((*group)[1].path, u"サ/b.dat");
    EXPECT_EQ((*group)[1].value2, -5000000000LL);
    EXPECT_EQ((*group)[1].fileTime, -86400);
    EXPECT_EQ((*group)[1].value4, -7);
    EXPECT_EQ((*group)[2].value2, INT64_MAX);
    EXPECT_EQ((*group)[2].value4, 2147483647);
    EXPECT_EQ(d.dlg.m_fileList.find(1), nullptr);
}

// find hands out shared ownership. After the map slot is given a new, empty group, the earlier
// handle still holds the old group with its one entry.
TEST(PatchFileListLoad, ARunKeepsItsGroupWhenTheMapReplacesIt) {
    PatchFileList list;
    auto group = std::make_shared<PatchGroup>(PatchGroup{{u"a", 0, 0, 0}});
    list.groups[0] = group;
    PatchGroupHandle held = list.find(0);
    list.groups[0] = std::make_shared<PatchGroup>();
    ASSERT_EQ(held->size(), 1u);
    EXPECT_EQ((*held)[0].path, u"a");
}

}  // namespace
