// One patch, two copies of one installation: once the Linux updater
// (reading the prefix's system.reg), once tamblor.exe under Wine. Both must
// leave the same files with the same bytes and last-write times, the same
// uninstall log byte for byte and the same "VERSION". The creation time is
// the one thing that must differ: Linux cannot set it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/sample_product.h"
#include "tests/support/scratch_dir.h"
#include "tests/wine/wine_fixture.h"

namespace {

const char* const kPatchFiles[] = {"sample.exe", "data/config.dat", "data/maps/map01.dat",
                                   "data/maps/map02.dat", "movies/new/intro.txt"};

struct Outcome {
    std::map<std::string, std::string> tree;
    std::map<std::string, long long> writeTimes;
};

class Differential : public WineTest {
protected:
    Outcome outcome() {
        Outcome o;
        o.tree = treeOf(install());
        for (const char* file : kPatchFiles) o.writeTimes[file] = fileTimesOf(install(file)).modified;
        return o;
    }
};

TEST_F(Differential, BothBuildsLeaveTheSameInstallation) {
    // The Linux updater, with its own copy of the patch folder.
    const std::string linuxPatch = dir.file("linux-patch");
    std::filesystem::copy(patch(), linuxPatch, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(copyProgram(builtTamblor(), linuxPatch + "/tamblor"));
    wine.flushRegistry();
    ProgramRun run;
    run.program = linuxPatch + "/tamblor";
    run.input = "y\n";
    run.env = {{"WINEPREFIX", wine.prefix()}, {"LC_ALL", "C.UTF-8"}};
    const ProgramResult linuxRun = runProgram(run);
    ASSERT_EQ(linuxRun.exitStatus, 0) << linuxRun.err;
    const Outcome linuxOutcome = outcome();

    // tamblor.exe on a fresh copy of the same installation.
    installSample();
    WineProgram updater = wine.start(patch("tamblor.exe"));
    ASSERT_EQ(wine.waitForMessageBoxes(1).size(), 1u) << wine.errorLog();
    ASSERT_TRUE(wine.answer(kTitle, "y"));
    ASSERT_EQ(wine.waitForMessageBoxes(2).size(), 2u);
    ASSERT_TRUE(wine.answer(kTitle, "Return"));
    ASSERT_EQ(updater.wait(), 0);
    const Outcome windowsOutcome = outcome();

    EXPECT_EQ(treeChanges(linuxOutcome.tree, windowsOutcome.tree), "");
    EXPECT_EQ(linuxOutcome.tree.at("uninst.log"), windowsOutcome.tree.at("uninst.log"));
    EXPECT_EQ(linuxOutcome.tree.at("VERSION"), windowsOutcome.tree.at("VERSION"));
    EXPECT_EQ(linuxOutcome.writeTimes, windowsOutcome.writeTimes);
}

}  // namespace
