// Installation check and update run driven through the dialog on a scripted
// window, against a scratch prefix (registry, installation) and patch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/posix/utf8.h"
#include "tests/support/sample_product.h"
#include "tests/updater/dialog_fixture.h"

namespace {

using platform::fromUtf8;

// Expected box texts. Each is compared in full with what the scripted window records.
const char16_t kNotInstalled[] = u"「Sample」はインストールされていません。終了します。";
const char16_t kWrongVersion[] =
    u"このパッチは、インストールされているバージョン用ではありません。\n終了します。";
const char16_t kListLoadFailed[] =
    u"patcher.lst ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。";
const char16_t kConfirm[] = u"アップデートを開始しますか？";
const char16_t kCompleted[] = u"アップデートを完了しました。終了します。";

class UpdateFlow : public ::testing::Test {
protected:
    // The dialog starts with installed version 1.0 and version 1.1 to write. The patch list names
    // data/a.dat and b.dat, and each has a copy in the patch folder.
    void SetUp() override {
        // setenv changes the whole process's environment, so TearDown must remove WINEPREFIX.
        // Otherwise later tests would read the registry from this prefix.
        setenv("WINEPREFIX", product.prefix().c_str(), 1);
        d.dlg.m_exeDir = fromUtf8(product.patch());
        d.dlg.m_productTitle = u"Sample";
        d.dlg.m_productKey = u"SampleKey";
        d.dlg.m_oldVersionKey = u"1.0";
        d.dlg.m_newVersionKey = u"1.1";
        d.dlg.m_patchRoot = u"files";
        product.writeList("(file (0 (\"data/a.dat\" 0 1385280000 0) (\"b.dat\" 0 0 0)))");
        product.writePatchFile("data/a.dat", "A");
        product.writePatchFile("b.dat", "B");
    }
    void TearDown() override { unsetenv("WINEPREFIX"); }

    SampleProduct product;
    ScriptedDialog d;
};

// For each case the test checks the first box and its style, m_installDir, that the dialog ended
// exactly once, and the exit status.
TEST_F(UpdateFlow, InstallationCheck) {
    const std::string location = "\"InstallLocation\"=\"C:\\\\Games\\\\Sample\\\\\"\n";
    const std::string uninstall = "\"UninstallString\"=\"x\"\n";
    struct Case {
        const char* name;
        std::string registryValues;  // "-" leaves the registry file out
        std::string version;         // "-" leaves the file out
        std::u16string message;
        std::u16string installDir;
    };
    // m_installDir is set from InstallLocation even when UninstallString is missing and the check
    // fails. Backslashes become slashes and one trailing separator is removed, so "Sample\\" gives
    // "C:/Games/Sample/". A VERSION that cannot be read (missing, empty, or 1001 bytes) means not
    // installed. A readable one that differs in any byte, including a line break, means the wrong
    // version.
    const Case cases[] = {
        {"no registry file", "-", "1.0", kNotInstalled, u""},
        {"no InstallLocation", uninstall, "1.0", kNotInstalled, u""},
        {"no UninstallString", location, "1.0", kNotInstalled, u"C:/Games/Sample"},
        {"no VERSION", location + uninstall, "-", kNotInstalled, u"C:/Games/Sample"},
        {"empty VERSION", location + uninstall, "", kNotInstalled, u"C:/Games/Sample"},
        {"VERSION of 1001 bytes", location + uninstall, std::string(1001, '1'), kNotInstalled,
         u"C:/Games/Sample"},
        {"VERSION with a line break", location + uninstall, "1.0\n", kWrongVersion,
         u"C:/Games/Sample"},
        {"other version", location + uninstall, "0.9", kWrongVersion, u"C:/Games/Sample"},
        {"version differs in case", location + uninstall, "1.0A", kWrongVersion, u"C:/Games/Sample"},
        {"the right version goes on", location + uninstall, "1.0", kConfirm, u"C:/Games/Sample"},
        {"two trailing backslashes keep one",
         "\"InstallLocation\"=\"C:\\\\Games\\\\Sample\\\\\\\\\"\n" + uninstall, "1.0", kConfirm,
         u"C:/Games/Sample/"},
        {"folder without a drive letter",
         "\"InstallLocation\"=\"" + product.install() + "\"\n" + uninstall, "1.0", kConfirm,
         fromUtf8(product.install())},
        {"hostile registry", "\"InstallLocation\"=hex:zz\n\"UninstallString\"=\"\\", "1.0",
         kNotInstalled, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case starts with no messages, no end count and an empty m_installDir.
        // Only the settings CheckInstallation reads are copied into it.
        ScriptedDialog run;
        run.dlg.m_exeDir = d.dlg.m_exeDir;
        run.dlg.m_productTitle = u"Sample";
        run.dlg.m_productKey = u"SampleKey";
        run.dlg.m_oldVersionKey = u"1.0";
        if (c.registryValues == "-") std::filesystem::remove(product.prefix() + "/system.reg");
        else product.writeRegistryValues(c.registryValues);
        if (c.version == "-") std::filesystem::remove(product.install("VERSION"));
        else writeFile(product.install("VERSION"), c.version);

        run.dlg.CheckInstallation();

        ASSERT_FALSE(run.window.messages.empty());
        EXPECT_EQ(run.window.messages[0].text, c.message);
        // The framework's icons: the question mark on Yes/No, the exclamation mark on OK.
        EXPECT_EQ(run.window.messages[0].style,
                  c.message == kConfirm
                      ? platform::kMbYesNo | platform::kMbDefButton2 | platform::kMbIconQuestion
                      : platform::kMbOk | platform::kMbIconWarning);
        EXPECT_EQ(run.dlg.m_installDir, c.installDir);
        EXPECT_EQ(run.window.endCount, 1);
        // The confirmation is not answered (no answers given): No.
        const int expected = c.message == kNotInstalled ? ExitNotInstalled
                             : c.message == kWrongVersion ? ExitOtherVersion
                                                          : ExitDeclined;
        EXPECT_EQ(run.dlg.exitStatus(), expected);
    }
}

// A 600-character folder name must come back whole, with each separator turned into a slash.
TEST_F(UpdateFlow, ALongInstallLocationIsReadWhole) {
    const std::string deep = "C:\\\\Games\\\\" + std::string(600, 'x');
    product.writeRegistryValues("\"InstallLocation\"=\"" + deep + "\"\n\"UninstallString\"=\"u\"\n");
    d.dlg.CheckInstallation();
    EXPECT_EQ(d.dlg.m_installDir, u"C:/Games/" + std::u16string(600, u'x'));
}

TEST_F(UpdateFlow, SuccessSavesTheLogAndTheVersion) {
    // Yes goes on to the update. Only one of the two patch files is read back here, but the log
    // must now list both copies and the data folder next to the entries already in it. All entries
    // are sorted by code unit, so the slash forms come before the backslash forms.
    d.window.answers = {platform::kIdYes};
    d.dlg.CheckInstallation();
    ASSERT_EQ(d.texts(), (std::vector<std::u16string>{kConfirm, kCompleted}));
    EXPECT_EQ(d.window.messages[0].style, platform::kMbYesNo | platform::kMbDefButton2 |
                                              platform::kMbIconQuestion);
    // The box caption is the application's name.
    EXPECT_EQ(d.window.messages[0].caption, d.app.m_pszAppName);
    EXPECT_EQ(d.window.statusHistory,
              (std::vector<std::u16string>{u"状態：ファイルのコピー中", u"状態：完了"}));
    EXPECT_EQ(d.dlg.exitStatus(), ExitCompleted);
    EXPECT_EQ(d.window.endCount, 1);
    EXPECT_EQ(readFile(product.install("VERSION")), "1.1");
    EXPECT_EQ(readFile(product.install("data/a.dat")), "A");
    EXPECT_EQ(readFile(product.install("uninst.log")),
              "((file (\"C:/Games/Sample/b.dat\") (\"C:/Games/Sample/data/a.dat\") "
              "(\"C:\\Games\\Sample\\game.exe\")) "
              "(dir (\"C:/Games/Sample/data\") (\"C:\\Games\\Sample\")) (reg) "
              "(reg-subkey (HKEY_LOCAL_MACHINE \"Software\\Sample\")))");
}

TEST_F(UpdateFlow, NoTouchesNothing) {
    // A snapshot of the whole scratch tree. Answering No must leave every name and every byte as
    // it was.
    const auto before = treeOf(product.dir.path());
    d.window.answers = {platform::kIdNo};
    d.dlg.CheckInstallation();
    EXPECT_EQ(d.texts(), (std::vector<std::u16string>{kConfirm, u"アップデートを中断します。"}));
    EXPECT_TRUE(d.window.statusHistory.empty());  // still the template's text
    EXPECT_EQ(treeChanges(before, treeOf(product.dir.path())), "");
    EXPECT_EQ(d.dlg.exitStatus(), ExitDeclined);
}

// Each case breaks either uninst.log or patcher.lst. Both are loaded before the question is asked,
// so even with Yes scripted the only box is the load failure and no status is ever shown. Note the
// difference: the list rejects "5" after its datum, while the log ignores trailing data.
TEST_F(UpdateFlow, LoadFailuresComeBeforeTheQuestion) {
    struct Case {
        const char* name;
        std::string log, list;
        std::u16string message;
    };
    const std::string goodLog = "((file) (dir) (reg) (reg-subkey))";
    const std::string goodList = "(file (0))";
    const Case cases[] = {
        {"broken log", "((file (1)))", goodList,
         u"uninst.log ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。"},
        {"empty log", "", goodList,
         u"uninst.log ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。"},
        {"broken list", goodLog, "(file (0)) 5", kListLoadFailed},
        {"unbalanced list", goodLog, "(file (0)", kListLoadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(product.install("uninst.log"), c.log);
        product.writeList(c.list);
        ScriptedDialog run;
        run.dlg.m_exeDir = d.dlg.m_exeDir;
        run.dlg.m_productKey = u"SampleKey";
        run.dlg.m_oldVersionKey = u"1.0";
        run.window.answers = {platform::kIdYes};
        run.dlg.CheckInstallation();
        EXPECT_EQ(run.texts(), std::vector<std::u16string>{c.message});
        EXPECT_TRUE(run.window.statusHistory.empty());
        EXPECT_EQ(run.dlg.exitStatus(), ExitDataFileRefused);
    }
}

TEST_F(UpdateFlow, LogThatCannotBeSaved) {
    const std::string oldLog = readFile(product.install("uninst.log"));
    // Holding uninst.log open with writers denied makes the save fail. The patch files have
    // already been copied by then, VERSION is not touched, and the status shows the interruption.
    platform::File holder = platform::sharedOpen(
        fromUtf8(product.install("uninst.log")), "rbS", platform::Share::DenyWrite);
    ASSERT_TRUE(holder.isOpen());
    d.window.answers = {platform::kIdYes};
    d.dlg.CheckInstallation();
    EXPECT_EQ(d.texts().back(),
              u"uninst.log ファイルの保存に失敗しました。\nアップデートを中断して終了します。");
    EXPECT_EQ(d.window.status, u"状態：中断");
    EXPECT_EQ(readFile(product.install("uninst.log")), oldLog);
    EXPECT_EQ(readFile(product.install("VERSION")), "1.0");
    EXPECT_EQ(readFile(product.install("b.dat")), "B");  // copies stay
    EXPECT_EQ(d.dlg.exitStatus(), ExitUpdateFailed);
}

TEST_F(UpdateFlow, VersionThatCannotBeWritten) {
    // Holding VERSION open with writers denied makes only its write fail. The log has already been
    // saved by then, so it holds the new entries while VERSION still reads 1.0.
    platform::File holder = platform::sharedOpen(fromUtf8(product.install("VERSION")), "rbS",
                                                 platform::Share::DenyWrite);
    ASSERT_TRUE(holder.isOpen());
    d.window.answers = {platform::kIdYes};
    d.dlg.CheckInstallation();
    EXPECT_EQ(d.texts().back(),
              u"VERSION ファイルの更新に失敗しました。\nアップデートを中断して終了します。");
    EXPECT_EQ(d.window.status, u"状態：中断");
    EXPECT_EQ(readFile(product.install("VERSION")), "1.0");
    EXPECT_NE(readFile(product.install("uninst.log")).find("C:/Games/Sample/b.dat"),
              std::string::npos);  // saved before
    EXPECT_EQ(d.dlg.exitStatus(), ExitUpdateFailed);
}

}  // namespace
