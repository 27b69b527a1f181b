// patchtool plan through the real program, side by side with the real
// updater: the plan lists exactly what the update then does, and stops
// where and as the update stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/sample_product.h"
#include "tests/tools/patchtool_run.h"

namespace {

namespace fs = std::filesystem;

// The lines of `text` that begin with `prefix`, without it.
std::set<std::string> linesAfter(const std::string& text, const std::string& prefix) {
    std::set<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 only tests whether the line starts with prefix; the set drops
        // repeated lines.
        if (line.rfind(prefix, 0) == 0) found.insert(line.substr(prefix.size()));
    }
    return found;
}

// The quoted strings of an uninstall log.
std::set<std::string> logEntries(const std::string& log) {
    std::set<std::string> entries;
    // Each quote is paired with the next one, and open jumps to the closing quote so the next
    // search starts after it; for ((file ("C:/a"))) the result is {C:/a}.
    for (std::size_t open = log.find('"'); open != std::string::npos; open = log.find('"', open + 1)) {
        const std::size_t close = log.find('"', open + 1);
        entries.insert(log.substr(open + 1, close - open - 1));
        open = close;
    }
    return entries;
}

// "C:/Games/Sample/x" as the relative name treeOf gives below the drive.
std::string belowDrive(const std::string& path) { return path.substr(3); }

// Three files for the sample product: one it has, two in new folders.
void preparePatch(SampleProduct& product) {
    ASSERT_TRUE(copyProgram(builtTamblor(), product.patch("tamblor")));
    // Sizes 8 and 7 match "game 1.1" and "map 1.1"; data/new.dat gets time 0.
    product.writeList(
        "(file (0 (\"game.exe\" 8 1385280000 0)\n"
        "         (\"data/maps/m1.dat\" 7 1385280000 0)\n"
        "         (\"data/new.dat\" 3 0 0)))");
    product.writePatchFile("game.exe", "game 1.1");
    product.writePatchFile("data/maps/m1.dat", "map 1.1");
    product.writePatchFile("data/new.dat", "new");
    // The installation's game.exe gets the old content, so the update has something to overwrite.
    writeFile(product.install("game.exe"), "game 1.0");
}

ProgramResult planOf(const SampleProduct& product) {
    // plan gets the same WINEPREFIX as the update, so both look at the same installation.
    return runPatchtool({"plan", "patch"}, product.dir.path(), {{"WINEPREFIX", product.prefix()}});
}

ProgramResult updateOf(const SampleProduct& product) {
    return runProgram({product.patch("tamblor"), {}, "y\n", product.dir.path(),
                       {{"WINEPREFIX", product.prefix()}}});
}

class Plan : public ::testing::Test {
protected:
    void SetUp() override { preparePatch(product); }
    // prefix/drive_c stands for C: inside the prefix; names below it start with Games/Sample.
    std::string drive() const { return product.dir.file("prefix/drive_c"); }

    SampleProduct product;
};

TEST_F(Plan, ListsExactlyWhatTheUpdateThenDoes) {
    // A snapshot of the whole scratch folder, to show that plan changes nothing in it.
    const auto untouched = treeOf(product.dir.path());
    const ProgramResult planned = planOf(product);
    ASSERT_EQ(planned.exitStatus, 0) << planned.out << planned.err;
    EXPECT_EQ(treeChanges(untouched, treeOf(product.dir.path())), "");  // a plan only
    EXPECT_TRUE(contains(planned.out, "installation:  C:/Games/Sample\nversion:       1.0 -> 1.1\n"))
        << planned.out;
    EXPECT_TRUE(contains(planned.out, "  overwrite game.exe  8 bytes  2013-11-24 08:00:00 UTC\n"))
        << planned.out;

    // The drive is compared before and after the update to find what the update made, added and
    // changed.
    const auto driveBefore = treeOf(drive());
    const std::string logBefore = readFile(product.install("uninst.log"));
    ASSERT_EQ(updateOf(product).exitStatus, 0);
    const auto driveAfter = treeOf(drive());

    std::set<std::string> made, added, changed;
    for (const auto& [name, content] : driveAfter) {
        const auto before = driveBefore.find(name);
        // Names new after the update are folders when they end in "/" and files otherwise; old
        // names with new content are changes, except uninst.log and VERSION, which the plan's
        // overwrite lines do not cover.
        if (before == driveBefore.end()) (name.back() == '/' ? made : added).insert(name);
        else if (before->second != content && name != "Games/Sample/uninst.log" &&
                 name != "Games/Sample/VERSION") changed.insert(name);
    }
    std::set<std::string> plannedMade, plannedAdded, plannedChanged;
    // make lines give full C:/ paths, so belowDrive and a trailing "/" make them comparable with
    // the folder names found above.
    for (const std::string& folder : linesAfter(planned.out, "  make ")) plannedMade.insert(belowDrive(folder) + "/");
    // "add" is padded to the width of "overwrite", and the path ends at the first double blank,
    // where the size begins.
    for (const std::string& line : linesAfter(planned.out, "  add       ")) {
        plannedAdded.insert("Games/Sample/" + line.substr(0, line.find("  ")));
    }
    for (const std::string& line : linesAfter(planned.out, "  overwrite ")) {
        plannedChanged.insert("Games/Sample/" + line.substr(0, line.find("  ")));
    }
    EXPECT_EQ(plannedMade, made);
    EXPECT_EQ(plannedAdded, added);
    EXPECT_EQ(plannedChanged, changed);

    std::set<std::string> gained;
    const std::set<std::string> old = logEntries(logBefore);
    for (const std::string& entry : logEntries(readFile(product.install("uninst.log")))) {
        // Gained entries are the log strings present after the update but not before.
        if (old.count(entry) == 0) gained.insert(entry);
    }
    // The plan's "file" and "dir" lines together must name exactly the gained log entries.
    std::set<std::string> plannedGained = linesAfter(planned.out, "  file ");
    for (const std::string& folder : linesAfter(planned.out, "  dir  ")) plannedGained.insert(folder);
    EXPECT_EQ(plannedGained, gained);
    EXPECT_EQ(gained.size(), 5u);  // data, data/maps and the three files
}

TEST(PlanStops, WhereAndAsTheUpdateStops) {
    struct Case {
        const char* name;
        void (*spoil)(SampleProduct& product);
        const char* message;
        const char* plannedBefore;  // a line the plan still shows, or ""
    };
    // plannedBefore is a step the plan still shows before it stops; in the read-only case the data
    // folder is still made, so folders are made before the first copy fails.
    const Case cases[] = {
        {"not installed", [](SampleProduct& p) { fs::remove(p.install("VERSION")); },
         "「Sample」はインストールされていません。終了します。", ""},
        {"another version", [](SampleProduct& p) { writeFile(p.install("VERSION"), "0.9"); },
         "このパッチは、インストールされているバージョン用ではありません。\n終了します。", ""},
        {"settings incomplete", [](SampleProduct& p) { writeFile(p.patch("patcher.ini"), "[setup]\n"); },
         "patcher.ini ファイルの読み込みに失敗しました:product_titleが空です:", ""},
        {"broken log", [](SampleProduct& p) { writeFile(p.install("uninst.log"), "((file"); },
         "uninst.log ファイルの読み込みに失敗しました。", ""},
        {"no group 0", [](SampleProduct& p) { p.writeList("(file (1 (\"game.exe\" 8 0 0)))"); },
         "ファイルリストにエラーがあります。", ""},
        {"a source missing", [](SampleProduct& p) { fs::remove(p.patch("files/data/maps/m1.dat")); },
         "ファイルのコピーに失敗しました。\nアップデートを中断して終了します。\n",
         "  overwrite game.exe"},
        {"a destination read-only",
         [](SampleProduct& p) { makeReadOnly(p.install("game.exe")); },
         "ファイルのコピーに失敗しました。", "  make C:/Games/Sample/data"},
        {"a file where a folder goes", [](SampleProduct& p) { writeFile(p.install("data"), "x"); },
         "ディレクトリの作成に失敗しました。\nアップデートを中断して終了します。\nC:\\Games\\Sample\\data", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh product per case, so a spoil such as a read-only file cannot carry over to the
        // next case.
        SampleProduct fresh;
        preparePatch(fresh);
        c.spoil(fresh);
        const ProgramResult planned = planOf(fresh);
        // The plan exits with 1 when the update would stop, after the fixed lead line and the
        // updater's own message.
        EXPECT_EQ(planned.exitStatus, 1);
        EXPECT_TRUE(contains(planned.out, std::string("the update would stop with:\n") + c.message))
            << planned.out;
        // An empty plannedBefore means no step is checked.
        if (*c.plannedBefore != '\0') {
            EXPECT_TRUE(contains(planned.out, c.plannedBefore)) << planned.out;
        }
        // The real update must then fail with the same message on stderr, which shows the plan
        // stops as the update does.
        const ProgramResult updated = updateOf(fresh);
        EXPECT_NE(updated.exitStatus, 0);
        EXPECT_TRUE(contains(updated.err, c.message)) << updated.err;
    }
}

}  // namespace
