// veskin.exe under Wine: its window, the start of the updater, a second
// launcher, and what goes wrong around it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"
#include "tests/wine/wine_fixture.h"

namespace {

// Expected box texts. kBusy is compared exactly; kStartFailed only has to begin the text.
const char16_t kBusy[] = u"他のセットアップのプロセスの実行中です。\n終了します";
const char16_t kStartFailed[] = u"パッチプログラム本体の起動に失敗しました\n\n";

class WineLauncher : public WineTest {};

TEST_F(WineLauncher, ItsButtonStartsTheUpdater) {
    WineProgram launcher = wine.start(patch("veskin.exe"));
    const unsigned long window = wine.waitForWindow(kTitle);
    ASSERT_NE(window, 0u) << wine.errorLog();
    EXPECT_TRUE(wine.screenshot(screenshotFolder() + "/launcher.png"));
    // The launcher exits with 0 once it has started the updater. The updater then shows its boxes
    // and writes its files on its own.
    ASSERT_TRUE(wine.pressKey(window, "Return"));  // "実行" is the default button
    EXPECT_EQ(launcher.wait(), 0);

    // The updater runs on its own: its boxes appear in the session's log.
    auto boxes = wine.waitForMessageBoxes(1);
    ASSERT_EQ(boxes, std::vector<std::u16string>{kConfirm}) << wine.errorLog();
    ASSERT_TRUE(wine.answer(kTitle, "y"));
    boxes = wine.waitForMessageBoxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], kCompleted);
    ASSERT_TRUE(wine.answer(kTitle, "Return"));
    // VERSION is polled up to 100 times, 100 ms apart, because the updater's last write comes
    // after its final box is answered and outside the launcher's wait.
    for (int i = 0; i < 100 && readFile(install("VERSION")) != "1.1"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(readFile(install("VERSION")), "1.1");
    EXPECT_EQ(readFile(install("movies/new/intro.txt")), readFile(patch("files/movies/new/intro.txt")));
}

TEST_F(WineLauncher, ASecondLauncherGivesUpAfterItsFiveTries) {
    WineProgram first = wine.start(patch("veskin.exe"));
    const unsigned long window = wine.waitForWindow(kTitle);
    ASSERT_NE(window, 0u) << wine.errorLog();

    // The second launcher starts while the first one's window is open. It must show the busy box
    // within 60 and exit with 1.
    WineProgram second = wine.start(patch("veskin.exe"));
    const auto boxes = wine.waitForMessageBoxes(1, 60);
    ASSERT_EQ(boxes, std::vector<std::u16string>{kBusy}) << wine.errorLog();
    EXPECT_TRUE(wine.answer(u"veskin", "Return"));  // no title set yet: the program's name
    EXPECT_EQ(second.wait(), 1);

    // Escape closes the first launcher with 1, and no update takes place.
    ASSERT_TRUE(wine.pressKey(window, "Escape"));
    EXPECT_EQ(first.wait(), 1);
    EXPECT_NE(readFile(install("VERSION")), "1.1");
}

TEST_F(WineLauncher, AMissingUpdaterIsReportedAndTheWindowStays) {
    std::filesystem::remove(patch("tamblor.exe"));
    WineProgram launcher = wine.start(patch("veskin.exe"));
    const unsigned long window = wine.waitForWindow(kTitle);
    ASSERT_NE(window, 0u) << wine.errorLog();
    ASSERT_TRUE(wine.pressKey(window, "Return"));
    const auto boxes = wine.waitForMessageBoxes(1);
    ASSERT_EQ(boxes.size(), 1u) << wine.errorLog();
    const std::u16string& text = boxes[0];
    EXPECT_EQ(text.rfind(kStartFailed, 0), 0u) << platform::toUtf8(text);
    EXPECT_GT(text.size(), std::u16string(kStartFailed).size());  // the system's own text follows
    EXPECT_EQ(text.find(u"（エラーメッセージの生成に失敗）"), std::u16string::npos);
    ASSERT_TRUE(wine.answer(kTitle, "Return"));

    // wait(2) returns -1 because the launcher is still running after the failure box.
    EXPECT_EQ(launcher.wait(2), -1);  // still running: the window stays
    ASSERT_TRUE(wine.pressKey(wine.waitForWindow(kTitle), "Escape"));
    EXPECT_EQ(launcher.wait(), 1);
}

// Without patcher.bmp the window still opens, no box appears, and Escape ends the launcher with 1.
TEST_F(WineLauncher, WithoutItsPictureTheWindowStillShows) {
    std::filesystem::remove(patch("patcher.bmp"));
    WineProgram launcher = wine.start(patch("veskin.exe"));
    const unsigned long window = wine.waitForWindow(kTitle);
    ASSERT_NE(window, 0u) << wine.errorLog();
    ASSERT_TRUE(wine.pressKey(window, "Escape"));
    EXPECT_EQ(launcher.wait(), 1);
    EXPECT_TRUE(wine.messageBoxes().empty());
}

TEST_F(WineLauncher, MissingSettingsAreReportedBeforeAnyWindow) {
    std::filesystem::remove(patch("patcher.ini"));
    WineProgram launcher = wine.start(patch("veskin.exe"));
    const auto boxes = wine.waitForMessageBoxes(1);
    ASSERT_EQ(boxes.size(), 1u) << wine.errorLog();
    // The box comes before any window. Its text ends with the settings path in Wine's Z: drive
    // form.
    EXPECT_EQ(boxes[0], u"patcher.ini ファイルの読み込みに失敗しました:ファイルオープンに失敗:Z:" +
                            platform::fromUtf8(patch("patcher.ini")));
    EXPECT_TRUE(wine.answer(u"veskin", "Return"));
    EXPECT_EQ(launcher.wait(), 1);
}

}  // namespace
