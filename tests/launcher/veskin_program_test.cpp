// The real launcher program in a scratch patch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/support/bitmap_bytes.h"
#include "tests/support/fake_updater.h"
#include "tests/launcher/running_program.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

namespace {

const std::string kSettings =
    "[setup]\nproduct_title=Sample\nproduct_key=K\nold_version_key=1.0\n"
    "new_version_key=1.1\npatch_root=files\n";
const std::string kWindowShown = "[button] 実行";

class VeskinProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copying the built launcher into the scratch patch folder makes that folder the
        // launcher's own; the fake updater is written beside it and its record is read back from
        // there.
        ASSERT_TRUE(copyProgram(builtVeskin(), patch.file("veskin")));
        // The mutex directory is the locks folder, so each test gets its own lock name space, and
        // a test can block the name by creating a folder there. WINEPREFIX points inside the
        // scratch patch folder so that any drive mapping stays within it.
        env = {{"PLATFORM_MUTEX_DIR", locks.path()}, {"WINEPREFIX", patch.file("prefix")}};
    }

    // The input string becomes the launcher's standard input, which drives its window, and the end
    // of that input closes the window.
    ProgramResult runVeskin(const std::string& input) {
        ProgramRun run;
        run.program = patch.file("veskin");
        run.input = input;
        run.env = env;
        // Because the run starts elsewhere, the updater's recorded working folder shows that the
        // launcher chose the folder itself rather than inheriting it.
        run.workingDir = locks.path();  // not the program's folder
        return runProgram(run);
    }

    ScratchDir patch;
    ScratchDir locks;
    std::map<std::string, std::string> env;
};

// Settings, a default bitmap and the fake updater are present, so one line feed presses the
// button. The launcher exits with 0 and reports title, picture size and button on standard error,
// and the updater records its working folder.
TEST_F(VeskinProgramTest, TheButtonStartsTheUpdaterFromTheLaunchersFolder) {
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), kSettings));
    ASSERT_TRUE(writeFile(patch.file("patcher.bmp"), bitmapFile(BitmapLayout{})));
    ASSERT_TRUE(writeFakeUpdater(patch.path()));
    const ProgramResult result = runVeskin("\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.err.find("[title] Sample アップデータ"), std::string::npos) << result.err;
    // The default layout loads as 400 by 300, and the launcher reports that size.
    EXPECT_NE(result.err.find("[picture] 400 x 300"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(kWindowShown), std::string::npos) << result.err;
    // All window traffic goes to standard error, so standard output stays empty on a normal run.
    EXPECT_TRUE(result.out.empty());
    // Working folder: the launcher's folder; no parameters without a debugger.
    EXPECT_EQ(waitForRecord(patch.path()), "cwd:" + patch.path() + "\n");
}

// strace attaches to the launcher only, and the launcher then adds a break request to the
// updater's arguments. The test checks the exact record: the working folder line followed by one
// argument line.
TEST_F(VeskinProgramTest, UnderATracerTheUpdaterIsAskedToBreak) {
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), kSettings));
    ASSERT_TRUE(writeFakeUpdater(patch.path()));
    ProgramRun run;
    run.program = "/usr/bin/strace";  // traces the launcher only, not the updater
    run.arguments = {"-o", "/dev/null", patch.file("veskin")};
    run.input = "\n";
    run.env = env;
    // The skip comes before any run, on hosts without strace.
    if (!fileExists(run.program)) GTEST_SKIP() << "no strace";
    const ProgramResult result = runProgram(run);
    // Where the host forbids ptrace, strace complains on standard error, and the test skips
    // instead of failing on the host's rules.
    if (result.err.find("ptrace") != std::string::npos) GTEST_SKIP() << "tracing not allowed here";
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(waitForRecord(patch.path()), "cwd:" + patch.path() + "\narg:-debugbreak\n");
}

// No updater is written, so the button's start fails. The launcher shows the failure text followed
// by the system's file-not-found wording, then keeps its window until input ends, and exits with
// 1.
TEST_F(VeskinProgramTest, AMissingUpdaterIsReportedAndTheWindowStays) {
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), kSettings));
    const ProgramResult result = runVeskin("\n");
    EXPECT_EQ(result.exitStatus, 1);
    // No patcher.bmp exists here, so the picture is reported as none.
    EXPECT_NE(result.err.find("[picture] none"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Sample アップデータ"), std::string::npos);
    EXPECT_NE(result.err.find("パッチプログラム本体の起動に失敗しました\n\n指定されたファイルが見つかりません。"),
              std::string::npos)
        << result.err;
    // The window asked again after the message; the end of input closed it.
    const std::size_t message = result.err.find("パッチプログラム本体");
    // The search starts at the message's position, so it proves the close came after the failure
    // message and not before it.
    EXPECT_NE(result.err.find("-> close", message), std::string::npos) << result.err;
}

// An updater file without execute permission fails to start with the access-denied wording instead
// of the file-not-found wording seen when the file is absent.
TEST_F(VeskinProgramTest, AnUpdaterThatCannotRunIsReported) {
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), kSettings));
    ASSERT_TRUE(writeFile(patch.file("tamblor"), "#!/bin/sh\n"));  // not executable
    const ProgramResult result = runVeskin("\nq\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("パッチプログラム本体の起動に失敗しました\n\nアクセスが拒否されました。"),
              std::string::npos)
        << result.err;
}

// The patch folder has no patcher.ini, so reading the settings fails. The launcher reports the
// full path it tried and exits with 1 without showing the window.
TEST_F(VeskinProgramTest, ARefusedSettingsFileEndsBeforeTheWindow) {
    const ProgramResult result = runVeskin("\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("veskin"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("patcher.ini ファイルの読み込みに失敗しました:ファイルオープンに失敗:" +
                              patch.path() + "/patcher.ini"),
              std::string::npos)
        << result.err;
    // The button line is absent, so the window was never shown.
    EXPECT_EQ(result.err.find(kWindowShown), std::string::npos);
}

// One run is made with both files filled with noise, then one with good settings but the same
// noisy bitmap. Settings fail at the product-title check, while a bad picture only falls back to
// no picture.
TEST_F(VeskinProgramTest, HostileFilesGiveTheirMessageOrTheStandardBackground) {
    std::string garbage(70000, '\0');
    // Each byte is i*7919 mod 251, so it stays in 0..250 and cycles. For example, i=1 gives 138
    // and i=2 gives 25.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7919 % 251);
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), garbage));
    // The bitmap keeps the BM start, so only the garbage after it decides its rejection.
    ASSERT_TRUE(writeFile(patch.file("patcher.bmp"), "BM" + garbage));
    ProgramResult result = runVeskin("\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("patcher.ini ファイルの読み込みに失敗しました:product_titleが空です:"),
              std::string::npos)
        << result.err;

    // The settings are replaced with good ones, so this second run reaches the window with the
    // same broken bitmap.
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), kSettings));
    result = runVeskin("q\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("[picture] none"), std::string::npos) << result.err;
}

// The first launcher keeps running with its input open. A second launcher started meanwhile must
// give up with status 1 and show no window.
TEST_F(VeskinProgramTest, ASecondLauncherWaitsThenGivesUp) {
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), kSettings));
    RunningProgram first(patch.file("veskin"), locks.file("first.err"), env);
    // Waiting for the button line ensures the first launcher already holds the mutex before the
    // second starts.
    ASSERT_TRUE(first.waitForError(kWindowShown)) << first.errorText();

    const ProgramResult second = runVeskin("\n");
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_NE(second.err.find("他のセットアップのプロセスの実行中です。\n終了します"), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("veskin"), std::string::npos);
    EXPECT_EQ(second.err.find(kWindowShown), std::string::npos);

    // Ending the first launcher's input closes its window. With no updater started, it exits with
    // 1.
    first.closeInput();
    EXPECT_EQ(first.wait(), 1);
}

// A launcher destroyed mid-run must not leave a lock that blocks the next one, which must reach
// its window.
TEST_F(VeskinProgramTest, AKilledLauncherLeavesTheNameFree) {
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), kSettings));
    {
        RunningProgram first(patch.file("veskin"), locks.file("first.err"), env);
        ASSERT_TRUE(first.waitForError(kWindowShown));
    }  // killed
    const ProgramResult second = runVeskin("q\n");
    EXPECT_NE(second.err.find(kWindowShown), std::string::npos) << second.err;
}

TEST_F(VeskinProgramTest, AMutexNameTakenByAFolderFailsAtOnce) {
    ASSERT_TRUE(writeFile(patch.file("patcher.ini"), kSettings));
    // A folder with the mutex's name in the mutex directory makes creation fail outright, so the
    // launcher exits at once instead of waiting as it does for a running launcher.
    ASSERT_EQ(mkdir(locks.file("__st_menu_setup__").c_str(), 0700), 0);
    const ProgramResult result = runVeskin("\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("Mutexの作成に失敗しました。\n終了します。"), std::string::npos)
        << result.err;
}

}  // namespace
