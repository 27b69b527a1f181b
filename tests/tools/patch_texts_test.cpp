// The list and settings that make writes read back through the updater's
// own loaders.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/utf8.h"
#include "setupini/patcher_ini.h"
#include "tests/support/scratch_dir.h"
#include "tools/patchtool/patch_texts.h"
#include "updater/patch_file_list.h"

namespace {

TEST(PatchTexts, TheListReadsBackThroughTheUpdatersLoader) {
    ScratchDir dir;
    // A plain path, a non-ASCII path with size 2147483647 (the largest signed 32-bit value) and
    // time -1, and a size of 3000000000, above that range.
    const std::vector<ListEntry> entries = {{u"a.dat", 3, 1385280000},
                                            {u"データ/b.dat", 2147483647, -1},
                                            {u"big.pak", 3000000000ull, 0}};
    // The second argument becomes comment lines, split at each newline, each written with "; "
    // before it and CRLF after it.
    const std::string text = fileListText(entries, u"first line\nsecond line");
    // 34 characters: "; first line\r\n" (14), "; second line\r\n" (15) and "(file" (5).
    EXPECT_EQ(text.substr(0, 34), "; first line\r\n; second line\r\n(file");
    // A size above the signed 32-bit range is written as a quoted string, yet the loader below
    // must return it as the number 3000000000.
    EXPECT_NE(text.find("(\"big.pak\" \"3000000000\" 0 0)"), std::string::npos) << text;
    ASSERT_TRUE(writeFile(dir.file("patcher.lst"), text));

    PatchFileList list;
    ASSERT_TRUE(loadPatchFileList(platform::fromUtf8(dir.file("patcher.lst")), list));
    // All entries are written into group 0.
    const PatchGroupHandle group = list.find(0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ((*group)[i].path, entries[i].path);
        // value2 holds the size; comparing as a 64-bit integer shows the quoted size comes back
        // whole.
        EXPECT_EQ((*group)[i].value2, static_cast<std::int64_t>(entries[i].size));
        EXPECT_EQ((*group)[i].fileTime, entries[i].time);
    }
}

TEST(PatchTexts, TheSettingsLoadAsTheyWereGiven) {
    ScratchDir dir;
    PatchSettings settings;
    // A non-ASCII title, a key with braces and underscore, and a new version holding " = " must
    // all load back exactly as given.
    settings.title = u"サンプル ゲーム";
    settings.productKey = u"{0A1B}_Sample";
    settings.oldVersion = u"1.0";
    settings.newVersion = u"1.0 = fixed";
    settings.patchRoot = u"payload/files";
    ASSERT_TRUE(writeFile(dir.file("patcher.ini"), settingsText(settings)));
    ns_SetupIni::PatcherIni ini;
    std::u16string error;
    ASSERT_TRUE(ini.load(platform::fromUtf8(dir.file("patcher.ini")), error));
    EXPECT_EQ(ini.getProductTitle(), settings.title);
    EXPECT_EQ(ini.getProductKey(), settings.productKey);
    EXPECT_EQ(ini.getOldVersionKey(), settings.oldVersion);
    EXPECT_EQ(ini.getNewVersionKey(), settings.newVersion);
    EXPECT_EQ(ini.getPatchRoot(), settings.patchRoot);
}

}  // namespace
