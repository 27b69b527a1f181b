/*
 * Tests PatcherIni, which loads an ini file through the ini parser and requires five settings of
 * the [setup] section to be non-empty. A load either succeeds, and the getters then return those
 * settings, or fails with a message naming the first missing or empty setting it finds. Because
 * section names, keys and blanks are taken literally by the parser, letter case, spacing, a
 * byte-order mark or pairs placed before another header can each hide a setting.
 */
#include "setupini/patcher_ini.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"

namespace {

using ns_SetupIni::PatcherIni;

// In the validation table these complete settings are prefixed with a byte-order mark and still
// fail, because the mark hides the [setup] header.
const std::string kComplete =
    "[setup]\n"
    "product_title=Sample\n"
    "product_key=Sample_is1\n"
    "old_version_key=1.00\n"
    "new_version_key=1.01\n"
    "patch_root=files\n";

class PatcherIniTest : public ::testing::Test {
protected:
    // Loads `bytes` as the file; the result and the message come back.
    bool load(const std::string& bytes, std::u16string& error) {
        const std::string path = dir_.file("patcher.ini");
        EXPECT_TRUE(writeFile(path, bytes));
        // Loads into the fixture's ini_, whose getters the tests then read.
        return ini_.load(platform::fromUtf8(path), error);
    }

    ScratchDir dir_;
    PatcherIni ini_;
};

// Files are written in the code page the loader converts from, so non-ASCII text such as the title
// comes back as the same char16_t string.
std::string cp932(const char16_t* text) {
    const std::u16string wide(text);
    return platform::wideToMultiByte(wide.data(), wide.size());
}

TEST_F(PatcherIniTest, CompleteSettings) {
    std::u16string error = u"untouched";
    // The [other] section repeats product_title to show that the getters read only [setup].
    ASSERT_TRUE(load(cp932(u"[setup]\nproduct_title=製品 名\nproduct_key=Sample_is1\n"
                           u"old_version_key=1.00\nnew_version_key=1.01\npatch_root=files\n"
                           u"[other]\nproduct_title=no\n"),
                     error));
    EXPECT_EQ(error, u"untouched");
    EXPECT_EQ(ini_.getProductTitle(), u"製品 名");
    EXPECT_EQ(ini_.getProductKey(), u"Sample_is1");
    EXPECT_EQ(ini_.getOldVersionKey(), u"1.00");
    EXPECT_EQ(ini_.getNewVersionKey(), u"1.01");
    EXPECT_EQ(ini_.getPatchRoot(), u"files");
    EXPECT_EQ(ini_.getSetupValue(u"absent", u"fallback"), u"fallback");
    EXPECT_EQ(ini_.getSetupValue(u"product_key", u"fallback"), u"Sample_is1");
}

TEST_F(PatcherIniTest, ValidationMessages) {
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* message;
    };
    const Case cases[] = {
        {"title missing", "[setup]\nproduct_key=k\nold_version_key=1\nnew_version_key=2\npatch_root=p\n",
         u"product_titleが空です"},
        {"title empty", "[setup]\nproduct_title=\nproduct_key=k\nold_version_key=1\nnew_version_key=2\npatch_root=p\n",
         u"product_titleが空です"},
        {"key and root missing: only the first is named", "[setup]\nproduct_title=t\nold_version_key=1\nnew_version_key=2\n",
         u"product_keyが空です"},
        {"old version empty", "[setup]\nproduct_title=t\nproduct_key=k\nold_version_key=\nnew_version_key=2\npatch_root=p\n",
         u"old_version_keyが空です"},
        {"new version missing", "[setup]\nproduct_title=t\nproduct_key=k\nold_version_key=1\npatch_root=p\n",
         u"new_version_keyが空です"},
        {"patch root missing", "[setup]\nproduct_title=t\nproduct_key=k\nold_version_key=1\nnew_version_key=2\n",
         u"patch_rootが空です"},
        {"blanks around the equals sign hide the setting",
         "[setup]\nproduct_title=t\nproduct_key=k\nold_version_key = 1\nnew_version_key=2\npatch_root=p\n",
         u"old_version_keyが空です"},
        {"section in other letter case", "[Setup]\nproduct_title=t\nproduct_key=k\nold_version_key=1\nnew_version_key=2\npatch_root=p\n",
         u"product_titleが空です"},
        {"no setup section", "product_title=t\n", u"product_titleが空です"},
        {"empty file", "", u"product_titleが空です"},
        {"byte-order mark", "\xEF\xBB\xBF" + kComplete, u"product_titleが空です"},
        {"settings before another first section", "product_title=t\nproduct_key=k\n[other]\n[setup]\n"
         "old_version_key=1\nnew_version_key=2\npatch_root=p\n", u"product_titleが空です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object and directory per case, so no setting from an earlier case survives into
        // the next.
        PatcherIni ini;
        ScratchDir dir;
        ASSERT_TRUE(writeFile(dir.file("patcher.ini"), c.bytes));
        std::u16string error;
        EXPECT_FALSE(ini.load(platform::fromUtf8(dir.file("patcher.ini")), error));
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(PatcherIniTest, BlankValuePassesAndKeepsItsBlanks) {
    std::u16string error;
    EXPECT_TRUE(load("[setup]\nproduct_title=  \nproduct_key=k\nold_version_key=1\n"
                     "new_version_key=2\npatch_root=p\n",
                     error));
    // Only an empty value fails; a value of two blanks counts as set and is returned untrimmed.
    EXPECT_EQ(ini_.getProductTitle(), u"  ");
}

// Pairs before the first header join that header's section, here [setup]. With another first
// header they go to that one instead, as the last validation case shows.
TEST_F(PatcherIniTest, SettingsBeforeTheFirstHeaderJoinSetup) {
    std::u16string error;
    EXPECT_TRUE(load("product_title=t\nproduct_key=k\n[setup]\nold_version_key=1\n"
                     "new_version_key=2\npatch_root=p\n",
                     error));
    EXPECT_EQ(ini_.getProductTitle(), u"t");
    EXPECT_EQ(ini_.getProductKey(), u"k");
}

TEST_F(PatcherIniTest, MissingFile) {
    std::u16string error;
    EXPECT_FALSE(ini_.load(platform::fromUtf8(dir_.file("patcher.ini")), error));
    EXPECT_EQ(error, u"ファイルオープンに失敗");
    // After a failed open, the getters return empty text.
    EXPECT_EQ(ini_.getProductTitle(), u"");
}

}  // namespace
