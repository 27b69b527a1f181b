// tamblor.exe under Wine: the whole update, the user's No, the second run,
// and the refusals of bad input with the messages the Linux build shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/utf8.h"
#include "tests/support/sample_product.h"
#include "tests/support/scratch_dir.h"
#include "tests/wine/wine_fixture.h"

namespace {

// The files of the sample patch's group 0 and the time its list gives them.
const char* const kPatchFiles[] = {"sample.exe", "data/config.dat", "data/maps/map01.dat",
                                   "data/maps/map02.dat", "movies/new/intro.txt"};
constexpr long long kListTime = 1765800000;

class WineUpdater : public WineTest {
protected:
    // Runs tamblor.exe through its confirmation (answered with `key`) to its
    // last box; the texts of all boxes and the exit status.
    std::vector<std::u16string> runAnswering(const std::string& key, int* status,
                                             const std::string& picture = "") {
        WineProgram updater = wine.start(patch("tamblor.exe"));
        std::vector<std::u16string> boxes = wine.waitForMessageBoxes(1);
        EXPECT_EQ(boxes.size(), 1u) << wine.errorLog();
        if (boxes.size() == 1 && boxes[0] == kConfirm) {
            EXPECT_TRUE(wine.answer(kTitle, key));
            boxes = wine.waitForMessageBoxes(2);
        }
        if (!picture.empty()) {
            EXPECT_TRUE(wine.screenshot(picture));
        }
        EXPECT_TRUE(wine.answer(kTitle, "Return"));
        *status = updater.wait();
        return wine.messageBoxes();
    }
};

TEST_F(WineUpdater, AWholeUpdateAnsweredYes) {
    int status = -1;
    const auto boxes = runAnswering("y", &status, screenshotFolder() + "/updater-completed.png");
    EXPECT_EQ(boxes, (std::vector<std::u16string>{kConfirm, kCompleted}));
    EXPECT_EQ(status, 0);

    EXPECT_EQ(readFile(install("VERSION")), "1.1");
    for (const char* file : kPatchFiles) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readFile(install(file)), readFile(patch(std::string("files/") + file)));
        EXPECT_EQ(fileTimesOf(install(file)).modified, kListTime);
        EXPECT_TRUE(ownerWritable(install(file)));  // the read-only source's copy is cleared
    }
    const std::string log = readFile(install("uninst.log"));
    for (const char* entry : {"(\"C:/Program Files (x86)/Sample/movies/new/intro.txt\")",
                              "(\"C:/Program Files (x86)/Sample/movies/new\")",
                              "(\"C:\\Program Files (x86)\\Sample\\uninstall.exe\")"}) {
        EXPECT_NE(log.find(entry), std::string::npos) << entry << "\n" << log;
    }
    EXPECT_EQ(log.rfind("((file (", 0), 0u) << log;
}

TEST_F(WineUpdater, NoAtTheConfirmationTouchesNothing) {
    const auto before = treeOf(install());
    int status = -1;
    const auto boxes = runAnswering("Return", &status);  // No is the default button
    EXPECT_EQ(boxes, (std::vector<std::u16string>{kConfirm, kDeclined}));
    EXPECT_NE(status, 0);
    EXPECT_EQ(treeChanges(before, treeOf(install())), "");
}

TEST_F(WineUpdater, TheSecondRunIsForAnotherVersion) {
    int status = -1;
    runAnswering("y", &status);
    ASSERT_EQ(status, 0);
    const auto before = treeOf(install());

    WineProgram again = wine.start(patch("tamblor.exe"));
    const auto boxes = wine.waitForMessageBoxes(3);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], kWrongVersion);
    EXPECT_TRUE(wine.answer(kTitle, "Return"));
    EXPECT_NE(again.wait(), 0);
    EXPECT_EQ(treeChanges(before, treeOf(install())), "");
    EXPECT_EQ(readFile(install("VERSION")), "1.1");
}

// The Windows form of a native path outside the prefix, as the program
// sees its own folder: drive Z: is the root of the file system.
std::u16string zDrive(const std::string& native) { return u"Z:" + platform::fromUtf8(native); }

TEST_F(WineUpdater, BadInputEndsWithTheLinuxMessagesAndTouchesNothing) {
    struct Case {
        const char* name;
        void (*spoil)(WineUpdater&);
        std::u16string caption;
        std::u16string message;
    };
    const Case cases[] = {
        {"missing settings", [](WineUpdater& t) { std::filesystem::remove(t.patch("patcher.ini")); },
         u"tamblor",
         u"patcher.ini ファイルの読み込みに失敗しました:ファイルオープンに失敗:" +
             zDrive(patch("patcher.ini"))},
        {"settings without a title",
         [](WineUpdater& t) { writeFile(t.patch("patcher.ini"), "[setup]\nproduct_key=SampleGame\n"); },
         u"tamblor",
         u"patcher.ini ファイルの読み込みに失敗しました:product_titleが空です:" + zDrive(patch("patcher.ini"))},
        {"broken file list", [](WineUpdater& t) { writeFile(t.patch("patcher.lst"), "(file (0 (\"a\""); },
         kTitle, u"patcher.lst ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。"},
        {"broken uninstall log", [](WineUpdater& t) { writeFile(t.install("uninst.log"), "((file \"x\"))"); },
         kTitle, u"uninst.log ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。"},
        {"product not installed", [](WineUpdater& t) { std::filesystem::remove(t.install("VERSION")); },
         kTitle, u"「サンプルゲーム」はインストールされていません。終了します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installSample();
        const std::string settings = readFile(patch("patcher.ini"));
        const std::string list = readFile(patch("patcher.lst"));
        c.spoil(*this);
        const auto before = treeOf(install());
        const std::size_t shown = wine.messageBoxes().size();

        WineProgram updater = wine.start(patch("tamblor.exe"));
        const auto boxes = wine.waitForMessageBoxes(shown + 1);
        ASSERT_EQ(boxes.size(), shown + 1) << wine.errorLog();
        EXPECT_EQ(platform::toUtf8(boxes.back()), platform::toUtf8(c.message));
        EXPECT_TRUE(wine.answer(c.caption, "Return"));
        EXPECT_NE(updater.wait(), 0);
        EXPECT_EQ(treeChanges(before, treeOf(install())), "");
        writeFile(patch("patcher.ini"), settings);
        writeFile(patch("patcher.lst"), list);
    }
}

}  // namespace
