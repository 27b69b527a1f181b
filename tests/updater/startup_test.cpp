// The updater's start-up: command line, administrator gate, settings and
// the dialog's title, driven through a scripted window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/posix/utf8.h"
#include "platform/program_path.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_window.h"
#include "updater/tamblor_app.h"

namespace {

using platform::fromUtf8;

// A complete [setup] section; the incomplete-settings test keeps only its first key and expects
// the next one, product_key, to be reported as empty.
const char kSettings[] =
    "[setup]\n"
    "product_title=Sample\n"
    "product_key=SampleKey\n"
    "old_version_key=1.0\n"
    "new_version_key=1.1\n"
    "patch_root=files\n";

// One command line given to ScanCommandLine, and whether it should leave debugBreakRequested set.
struct ScanCase {
    std::vector<std::u16string> arguments;
    bool expected;
};

// The cases show the switch matched case-sensitively and whole, and the scan ending at the first
// argument without a leading dash: "-x" is passed over, but "file" hides a later -debugbreak.
TEST(CommandLine, DebugBreakSwitch) {
    const ScanCase cases[] = {
        {{}, false},
        {{u"-debugbreak"}, true},
        {{u"-DEBUGBREAK"}, false},
        {{u"-x", u"-debugbreak"}, true},
        {{u"file", u"-debugbreak"}, false},
        {{u"-debugbreakx"}, false},
        {{u"-d"}, false},
        {{u""}, false},
    };
    for (const ScanCase& c : cases) {
        // The flag is a global that the scan sets, so each case starts from false; otherwise a
        // true case would carry into the next.
        debugBreakRequested = false;
        ScanCommandLine(c.arguments);
        // The argument count is printed to tell failing cases apart.
        EXPECT_EQ(debugBreakRequested, c.expected) << c.arguments.size();
    }
    // Reset again so later tests in the same process start with the flag clear.
    debugBreakRequested = false;
}

// Gates handed to CTamblorApp; the refusing one drives the no-rights path.
bool gateRefuses() { return false; }
bool gatePasses() { return true; }

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        // WINEPREFIX is process-wide, so TearDown removes it again.
        setenv("WINEPREFIX", dir.file("prefix").c_str(), 1);  // an empty prefix: nothing installed
    }
    void TearDown() override { unsetenv("WINEPREFIX"); }

    // The program folder is where patcher.ini is looked for, as the expected message paths show,
    // so each app reads its settings from the scratch folder.
    CTamblorApp makeApp(bool (*gate)() = gatePasses) {
        CTamblorApp app(window, gate);
        app.m_programFolder = fromUtf8(dir.path());
        return app;
    }

    ScratchDir dir;
    ScriptedWindow window;
};

TEST_F(StartUp, AdministratorRefusedShowsMessageWithoutWindow) {
    CTamblorApp app = makeApp(gateRefuses);
    // Start-up ends inside InitInstance, which reports false; the only visible effect is one
    // warning box with the program's base name as caption.
    EXPECT_FALSE(app.InitInstance({}));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              u"セットアップを続行するには、Administator権限が必要です。\n終了します");
    EXPECT_EQ(window.messages[0].caption, platform::programBaseName());
    EXPECT_EQ(window.messages[0].style, platform::kMbOk | platform::kMbIconWarning);
    EXPECT_FALSE(window.everShown);
    EXPECT_EQ(app.exitStatus(), ExitNoRights);
}

// With no patcher.ini the message names the full path, program folder plus "/patcher.ini", and the
// dialog is ended once with IDOK without ever being shown.
TEST_F(StartUp, MissingSettingsNamesTheFileAndNeverShowsTheWindow) {
    CTamblorApp app = makeApp();
    EXPECT_FALSE(app.InitInstance({}));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              u"patcher.ini ファイルの読み込みに失敗しました:ファイルオープンに失敗:" +
                  fromUtf8(dir.path()) + u"/patcher.ini");
    EXPECT_EQ(window.messages[0].caption, platform::programBaseName());
    EXPECT_EQ(window.messages[0].style, platform::kMbOk | platform::kMbIconError);
    EXPECT_FALSE(window.everShown);
    EXPECT_EQ(window.endCount, 1);
    EXPECT_EQ(window.endResult, platform::kIdOk);
    EXPECT_EQ(app.exitStatus(), ExitSettingsRefused);
}

TEST_F(StartUp, IncompleteSettingsGiveTheFirstMissingKey) {
    ASSERT_TRUE(writeFile(dir.file("patcher.ini"), "[setup]\nproduct_title=Sample\n"));
    CTamblorApp app = makeApp();
    app.InitInstance({});
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              u"patcher.ini ファイルの読み込みに失敗しました:product_keyが空です:" +
                  fromUtf8(dir.path()) + u"/patcher.ini");
    EXPECT_FALSE(window.everShown);
}

// With full settings the title is product_title plus a suffix, and the window is already visible
// when the empty prefix leads to the not-installed message.
TEST_F(StartUp, SettingsGiveTitleAndCaptionThenTheInstallationCheck) {
    ASSERT_TRUE(writeFile(dir.file("patcher.ini"), kSettings));
    CTamblorApp app = makeApp();
    app.InitInstance({});
    EXPECT_EQ(window.title, u"Sample アップデータ");
    EXPECT_TRUE(window.everShown);
    EXPECT_EQ(window.status, u"状態：確認中");
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].caption, u"Sample アップデータ");
    EXPECT_TRUE(window.messages[0].visibleThen);
    EXPECT_EQ(window.messages[0].text, u"「Sample」はインストールされていません。終了します。");
    EXPECT_EQ(window.endCount, 1);
    EXPECT_EQ(app.exitStatus(), ExitNotInstalled);
}

// The folder and file name are joined with "/" without trimming, so "/" gives "//patcher.ini"; 13
// is the length of that ending.
TEST_F(StartUp, RootFolderGivesDoubledSeparator) {
    CTamblorApp app(window, gatePasses);
    app.m_programFolder = u"/";
    app.InitInstance({});
    ASSERT_EQ(window.messages.size(), 1u);
    const std::u16string& text = window.messages[0].text;
    EXPECT_EQ(text.substr(text.size() - 13), u"//patcher.ini");
}

// The real program, copied into a folder without settings.
TEST(UpdaterProgram, WithoutSettingsReportsThePathAndFails) {
    ScratchDir dir;
    const std::string program = dir.file("tamblor");
    ASSERT_TRUE(copyProgram(builtTamblor(), program));
    // No arguments, empty input, the scratch folder as working folder and no extra environment.
    ProgramResult result = runProgram({program, {}, "", dir.path(), {}});
    EXPECT_NE(result.exitStatus, 0);
    // The message box text reaches standard error as UTF-8 with the real path.
    EXPECT_NE(result.err.find("patcher.ini ファイルの読み込みに失敗しました:ファイルオープンに失敗:" +
                              dir.path() + "/patcher.ini"),
              std::string::npos)
        << result.err;
    // Standard error also carries a line with the program name between dashes.
    EXPECT_NE(result.err.find("--- tamblor ---"), std::string::npos) << result.err;
}

}  // namespace
