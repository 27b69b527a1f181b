// The whole job as a user does it: the launcher in the sample patch folder,
// its button, the updater it starts, the confirmation and the completion.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/bitmap_bytes.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(SamplePatch, TheLauncherStartsTheUpdaterWhichAppliesThePatch) {
    ScratchDir scratch;
    const fs::path sample = fs::path(TEST_SOURCE_DIR) / "examples" / "sample";
    const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    fs::copy(sample / "prefix", scratch.file("prefix"), options);
    fs::copy(sample / "patch", scratch.file("patch"), options);
    ASSERT_TRUE(copyProgram(builtVeskin(), scratch.file("patch/veskin")));
    ASSERT_TRUE(copyProgram(builtTamblor(), scratch.file("patch/tamblor")));
    ASSERT_TRUE(writeFile(scratch.file("patch/patcher.bmp"), bitmapFile(BitmapLayout{})));
    const std::string version = scratch.file("prefix/drive_c/Program Files (x86)/Sample/VERSION");
    ASSERT_EQ(readFile(version), "1.0");

    ProgramRun run;
    run.program = scratch.file("patch/veskin");
    run.input = "\ny\n";  // the button, then Yes to the confirmation
    run.env = {{"WINEPREFIX", scratch.file("prefix")}, {"PLATFORM_MUTEX_DIR", scratch.path()}};
    run.workingDir = scratch.path();
    // The updater shares standard error, so this returns once both ended.
    const ProgramResult result = runProgram(run);

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("[picture] 400 x 300"), std::string::npos) << result.err;
    const std::size_t launcher = result.err.find("[title] サンプルゲーム アップデータ");
    ASSERT_NE(launcher, std::string::npos) << result.err;
    EXPECT_NE(result.err.find("アップデートを開始しますか？", launcher), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("状態：完了", launcher), std::string::npos) << result.err;
    EXPECT_EQ(readFile(version), "1.1");
}

}  // namespace
