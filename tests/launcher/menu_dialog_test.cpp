/*
 * Tests the launcher's menu dialog on the scripted window: failures to read the settings, the
 * window's title, size and button, the optional background picture, starting the updater and
 * reporting a failed start. Each test sets fixture fields, then runs the dialog modally through
 * run(), which creates the app on first use. The window's script of commands drives the modal
 * loop. Afterwards the test checks the recorded message boxes, window fields and start calls. The
 * app and window persist across the loop iterations of a test, so per-case state such as boxes or
 * commandsTaken is reset by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "launcher/menu_dialog.h"
#include "platform/program_path.h"
#include "tests/support/bitmap_bytes.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

using Command = platform::MenuWindow::Command;
// Every error box here uses an OK button with the error icon.
constexpr unsigned kErrorStyle = platform::kMbOk | platform::kMbIconError;

class MenuDialogTest : public LauncherTest {
protected:
    // Made on first use, after SetUp has put the services in place.
    CVeskinApp& theApp() {
        // Created once per test and reused by later runs; changed fixture fields still take effect
        // because the services read them at call time.
        if (!app) app = std::make_unique<CVeskinApp>(window, services);
        return *app;
    }

    int run() {
        CMenuDialog dialog(theApp());
        const int result = dialog.DoModal();
        // Copied out before the dialog is destroyed at the end of this function.
        updaterStarted = dialog.updaterStarted();
        return result;
    }

    std::unique_ptr<CVeskinApp> app;
    bool updaterStarted = false;
};

// No patcher.ini is written: the dialog reports it, returns OK, and never shows the window or asks
// it for a command.
TEST_F(MenuDialogTest, AMissingSettingsFileIsReportedWithItsSlashPath) {
    EXPECT_EQ(run(), platform::kIdOk);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].caption, platform::programBaseName());
    EXPECT_EQ(window.boxes[0].text, u"patcher.ini ファイルの読み込みに失敗しました:ファイルオープンに失敗:" +
                                        programFolder + u"/patcher.ini");
    EXPECT_EQ(window.boxes[0].style, kErrorStyle);
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(window.commandsTaken, 0);
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(updaterStarted);
}

TEST_F(MenuDialogTest, AWindowsFolderBecomesASlashPathInTheMessage) {
    const struct {
        std::u16string folder;
        std::u16string settingsPath;
    } cases[] = {
        {u"D:\\patch", u"D:/patch/patcher.ini"},
        {u"D:\\", u"D://patcher.ini"},
    };
    for (const auto& c : cases) {
        // The same window serves every case, so earlier boxes are cleared.
        window.boxes.clear();
        programFolder = c.folder;
        run();
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].text,
                  u"patcher.ini ファイルの読み込みに失敗しました:ファイルオープンに失敗:" + c.settingsPath);
    }
}

// Several keys are missing here, yet the message names only product_key.
TEST_F(MenuDialogTest, IncompleteSettingsAreReportedWithTheFirstEmptyKey) {
    writeSettings("[setup]\nproduct_title=Sample\nold_version_key=1.0\n");
    run();
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, u"patcher.ini ファイルの読み込みに失敗しました:product_keyが空です:" +
                                        programFolder + u"/patcher.ini");
    EXPECT_FALSE(window.visible);
}

// No commands are scripted, so waitForCommand answers Cancel and the dialog returns kIdCancel. The
// button sits 10 units in from the 400 by 300 client area's right and bottom.
TEST_F(MenuDialogTest, TheWindowBearsTheTitleTheLayoutAndTheShield) {
    writeSettings();
    EXPECT_EQ(run(), platform::kIdCancel);
    EXPECT_EQ(window.title, u"Sample アップデータ");
    EXPECT_EQ(theApp().m_pszAppName, u"Sample アップデータ");
    EXPECT_EQ(window.icon, 131);
    EXPECT_EQ(window.clientWidth, 400);
    EXPECT_EQ(window.clientHeight, 300);
    EXPECT_EQ(window.buttonRight, 390);
    EXPECT_EQ(window.buttonBottom, 290);
    EXPECT_TRUE(window.shield);
    EXPECT_TRUE(window.visible);
    // Without "patcher.bmp" the standard background stays, silently.
    EXPECT_EQ(window.picture, nullptr);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(starts.empty());
}

// A 640 by 480 picture keeps its size while the client area stays 400 wide. A file cut to half its
// length leaves no picture and shows no box.
TEST_F(MenuDialogTest, ThePictureKeepsItsOwnSizeAndABrokenOneIsIgnored) {
    writeSettings();
    BitmapLayout large;
    large.width = 640;
    large.height = 480;
    ASSERT_TRUE(writeFile(folder.file("patcher.bmp"), bitmapFile(large)));
    run();
    EXPECT_EQ(window.pictureWidth, 640);
    EXPECT_EQ(window.pictureHeight, 480);
    EXPECT_EQ(window.clientWidth, 400);

    std::string truncated = bitmapFile(BitmapLayout{});
    truncated.resize(truncated.size() / 2);
    ASSERT_TRUE(writeFile(folder.file("patcher.bmp"), truncated));
    run();
    EXPECT_EQ(window.picture, nullptr);
    EXPECT_TRUE(window.boxes.empty());
}

// The started path joins the folder with a backslash, unlike the slashes in messages.
// "-debugbreak" is passed only while a debugger is reported.
TEST_F(MenuDialogTest, TheButtonStartsTheUpdaterFromTheProgramFolder) {
    writeSettings();
    const struct {
        bool debugger;
        std::u16string parameters;
    } cases[] = {{false, u""}, {true, u"-debugbreak"}};
    for (const auto& c : cases) {
        starts.clear();
        debuggerPresent = c.debugger;
        window.commands = {Command::Ok};
        EXPECT_EQ(run(), platform::kIdOk);
        EXPECT_TRUE(updaterStarted);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].file, programFolder + u"\\tamblor.exe");
        EXPECT_EQ(starts[0].parameters, c.parameters);
        EXPECT_EQ(starts[0].directory, programFolder);
        EXPECT_EQ(starts[0].owner, &window);
        EXPECT_EQ(window.commandsTaken, 1);
        // commandsTaken accumulates on the shared window, so it is reset for the next case.
        window.commandsTaken = 0;
    }
}

// OnBnClickedOk is called directly. A folder already ending in a backslash still gets another one,
// giving two before "tamblor.exe".
TEST_F(MenuDialogTest, ARootFolderKeepsItsSeparator) {
    programFolder = u"D:\\";
    CMenuDialog dialog(theApp());
    dialog.m_exeFolder = programFolder;
    dialog.OnBnClickedOk();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].file, u"D:\\\\tamblor.exe");
    EXPECT_EQ(starts[0].directory, u"D:\\");
}

// The failed Ok leaves the dialog open and the scripted Cancel ends it. The box appears while the
// window is visible. Code 99999 has no system text, so a fixed text is used.
TEST_F(MenuDialogTest, AFailedStartIsReportedAndTheWindowStays) {
    writeSettings();
    const struct {
        unsigned error;
        std::u16string systemText;
    } cases[] = {
        {2, u"指定されたファイルが見つかりません。\r\n"},
        {1223, u"この操作はユーザーによって取り消されました。\r\n"},
        {99999, u"（エラーメッセージの生成に失敗）"},
    };
    for (const auto& c : cases) {
        window.boxes.clear();
        startError = c.error;
        window.commands = {Command::Ok, Command::Cancel};
        EXPECT_EQ(run(), platform::kIdCancel);
        EXPECT_FALSE(updaterStarted);
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].caption, u"Sample アップデータ");
        EXPECT_EQ(window.boxes[0].text, u"パッチプログラム本体の起動に失敗しました\n\n" + c.systemText);
        EXPECT_EQ(window.boxes[0].style, kErrorStyle);
        EXPECT_TRUE(window.boxes[0].visibleThen);
    }
}

// The replacement shellExecute fails with 5 on its first call and succeeds on its second, so one
// box is shown and the second Ok starts the updater.
TEST_F(MenuDialogTest, TheUserMayTryAgainAfterAFailedStart) {
    writeSettings();
    startError = 5;
    window.commands = {Command::Ok};
    // The second click succeeds.
    services.shellExecute = [this](platform::NativeWindow, const std::u16string& file,
                                   const std::u16string&, const std::u16string&, unsigned* error) {
        starts.push_back({file, u"", u"", nullptr});
        *error = starts.size() == 1 ? 5 : 0;
        return starts.size() > 1;
    };
    CVeskinApp retrying(window, services);
    window.commands = {Command::Ok, Command::Ok};
    CMenuDialog dialog(retrying);
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(window.boxes.size(), 1u);
    EXPECT_TRUE(dialog.updaterStarted());
}

// A static call needing no app; 0xFFFFFFFF yields the same fixed text as an unknown code.
TEST(GetSystemErrorText, GivesTheSystemTextOrTheStandIn) {
    EXPECT_EQ(CMenuDialog::GetSystemErrorText(2), u"指定されたファイルが見つかりません。\r\n");
    EXPECT_EQ(CMenuDialog::GetSystemErrorText(5), u"アクセスが拒否されました。\r\n");
    EXPECT_EQ(CMenuDialog::GetSystemErrorText(0xFFFFFFFFu), u"（エラーメッセージの生成に失敗）");
}

}  // namespace
