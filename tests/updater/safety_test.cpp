// The real tamblor program where an installation could lose data: two
// updates at once, kills at any moment, damaged logs, entries the log could
// not hold, links, other users' files, the order of the flushes, and names
// that differ only in letter case.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/sample_product.h"

namespace {

namespace fs = std::filesystem;

// Whole two-line messages, so contains() matches the full message text in standard error, not just
// its first line.
const char kLogLoadFailed[] = "uninst.log ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。";
const char kListError[] = "ファイルリストにエラーがあります。\nアップデートを中断して終了します。";
const char kCopyFailed[] = "ファイルのコピーに失敗しました。\nアップデートを中断して終了します。";
const char kLogSaveFailed[] = "uninst.log ファイルの保存に失敗しました。\nアップデートを中断して終了します。";
const char kBusy[] = "このインストール先では、ほかのアップデートが実行中です。\n終了します。";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every file below `folder` whose name has our temporary form.
std::vector<std::string> temporariesBelow(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".tamblor-", 0) == 0 || name.find(".tmp") != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// Every test starts with the built program copied into the patch folder and game.exe installed as
// "game 1.0".
class Safety : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(copyProgram(builtTamblor(), product.patch("tamblor")));
        writeFile(product.install("game.exe"), "game 1.0");
    }
    // Returns the run description without starting it, so a test can add a kill delay or wrap the
    // program in strace or setpriv first.
    ProgramRun runOf(const std::string& patchFolder, const std::string& answer = "y\n") {
        return {patchFolder + "/tamblor", {}, answer, product.dir.path(), {{"WINEPREFIX", product.prefix()}}};
    }
    ProgramResult run(const std::string& answer = "y\n") { return runProgram(runOf(product.patch(), answer)); }
    // A list of `count` files below `folder`, each written to the patch.
    void writeManyFiles(const std::string& patchFolder, const std::string& folder, int count) {
        std::string list = "(file (0";
        for (int i = 0; i < count; ++i) {
            const std::string path = folder + "/f" + std::to_string(i) + ".dat";
            list += " (\"" + path + "\" 10 1385280000 0)";
            writeFile(patchFolder + "/files/" + path, std::string(2000, char('a' + i % 26)));
        }
        writeFile(patchFolder + "/patcher.lst", list + "))");
    }

    SampleProduct product;
};

// The second patch is the first one copied, with its files replaced by 300 others under "b". The
// two runs overlap, one on a thread and one here. The test accepts status 0, 4 or 8 and requires
// exactly one run to complete. Every entry of the completed run, and the original game.exe entry,
// must be in the log.
TEST_F(Safety, TwoPatchesAtOnceLoseNoLogEntry) {
    const std::string second = product.dir.file("patch-b");
    writeManyFiles(product.patch(), "a", 300);
    fs::copy(product.patch(), second, fs::copy_options::recursive);
    fs::remove_all(second + "/files");
    writeManyFiles(second, "b", 300);

    ProgramResult results[2];
    // The capture is by reference; results[1] is safe to read only after join.
    std::thread other([&] { results[1] = runProgram(runOf(second)); });
    results[0] = run();
    other.join();

    const std::string log = readFile(product.install("uninst.log"));
    int completed = 0;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const int status = results[i].exitStatus;
        // The later one waits for the first, then finds the new version, or
        // gives up waiting: nothing of either is lost.
        EXPECT_TRUE(status == 0 || status == 4 || status == 8) << status << results[i].err;
        if (status != 0) continue;
        ++completed;
        const std::string folder = i == 0 ? "a" : "b";
        for (int f = 0; f < 300; ++f) {
            const std::string entry = "(\"C:/Games/Sample/" + folder + "/f" + std::to_string(f) + ".dat\")";
            ASSERT_TRUE(contains(log, entry)) << entry;
        }
    }
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(contains(log, "(\"C:\\Games\\Sample\\game.exe\")"));
}

// The test holds an exclusive flock on the installation folder for the whole run. It expects
// status 8, the busy message and no change to the folder's tree.
TEST_F(Safety, AnInstallationInUseEndsWithItsOwnMessageAndStatus8) {
    product.writeList("(file (0 (\"game.exe\" 10 1385280000 0)))");
    product.writePatchFile("game.exe", "game 1.1");
    const auto before = treeOf(product.install());
    const int folder = open(product.install().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);  // as another updater holds it
    const ProgramResult r = run();
    // Closing the descriptor releases the lock, but only after the run has ended.
    close(folder);
    EXPECT_EQ(r.exitStatus, 8) << r.err;
    EXPECT_TRUE(contains(r.err, kBusy)) << r.err;
    // treeChanges gives "" when the two snapshots match.
    EXPECT_EQ(treeChanges(before, treeOf(product.install())), "");
}

// Kills at random moments of an update of many files and a large log: the
// log and "VERSION" are always whole (old or new), "VERSION" never says 1.1
// over files that are not all there, and the next successful run leaves
// no temporary file of ours.
TEST_F(Safety, KilledRunsLoseNothingAndLeaveNothingBehind) {
    // 200 files and a 20000-entry log make the run long enough for kills at 0 to 400 ms to land
    // while it is copying and while it is writing the log.
    writeManyFiles(product.patch(), "data", 200);
    std::string bigLog = "((file";
    for (int i = 0; i < 20000; ++i) bigLog += " (\"C:\\Games\\Sample\\old\\" + std::to_string(i) + ".dat\")";
    bigLog += ") (dir) (reg) (reg-subkey))";
    writeFile(product.install("uninst.log"), bigLog);

    // A fixed seed makes the kill delays the same on every test run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 400);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        ProgramRun killed = runOf(product.patch());
        killed.killAfterMilliseconds = delay(random);
        runProgram(killed);

        const std::string log = readFile(product.install("uninst.log"));
        const std::string version = readFile(product.install("VERSION"));
        // The log is either unchanged, or a whole new log: it starts with "((file (", is longer
        // than the old one (it gained entries) and ends with the 13 characters "(reg-subkey))".
        ASSERT_TRUE(log == bigLog || (log.rfind("((file (", 0) == 0 && log.size() > bigLog.size() &&
                                      log.substr(log.size() - 13) == "(reg-subkey))"))
            << log.size();
        ASSERT_TRUE(version == "1.0" || version == "1.1") << version;
        // VERSION 1.1 is allowed only if all 200 files have their full 2000 bytes. VERSION is then
        // put back to 1.0 so the next round updates again.
        if (version == "1.1") {
            for (int f = 0; f < 200; ++f) {
                const std::string file = product.install("data/f" + std::to_string(f) + ".dat");
                ASSERT_EQ(readFile(file).size(), 2000u) << file;
            }
            writeFile(product.install("VERSION"), "1.0");  // and try again
        }
    }
    // A final run that is not killed must succeed and leave no temporary files anywhere under the
    // installation.
    const ProgramResult last = run();
    ASSERT_EQ(last.exitStatus, 0) << last.err;
    EXPECT_EQ(temporariesBelow(product.install()), std::vector<std::string>{});
}

// A NUL byte is placed at the start of the log, and then 20 characters in. Each time the run must
// end with status 6 and the load-failure message, and change nothing.
TEST_F(Safety, ALogHoldingANulByteIsRefused) {
    product.writeList("(file (0 (\"game.exe\" 10 1385280000 0)))");
    product.writePatchFile("game.exe", "game 1.1");
    const std::string log = readFile(product.install("uninst.log"));
    for (const std::string& damaged : {std::string(1, '\0') + log, log.substr(0, 20) + '\0' + log.substr(20)}) {
        writeFile(product.install("uninst.log"), damaged);
        const auto before = treeOf(product.install());
        const ProgramResult r = run();
        EXPECT_EQ(r.exitStatus, 6) << r.err;
        EXPECT_TRUE(contains(r.err, kLogLoadFailed)) << r.err;
        EXPECT_EQ(treeChanges(before, treeOf(product.install())), "");
    }
}

TEST_F(Safety, EntriesTheLogCouldNotReadBackAreRefusedBeforeAnything) {
    // Within the reader's limit in the list, beyond it once logged with the
    // installation folder in front.
    const std::string longName = std::string(1500, 'x') + "/" + std::string(1459, 'y');
    const struct {
        const char* name;
        // Doubled backslashes and \" are how the registry file escapes a backslash and a quote.
        std::string location;  // InstallLocation as the registry file writes it
        std::string list;
    } cases[] = {
        {"a path beyond the reader's string limit", "C:\\\\Games\\\\Sample\\\\",
         "(file (0 (\"game.exe\" 1 0 0) (\"" + longName + "\" 1 0 0)))"},
        {"an installation folder holding a quote", "C:\\\\Games\\\\Sa\\\"mple\\\\",
         "(file (0 (\"game.exe\" 1 0 0)))"},
    };
    product.writePatchFile("game.exe", "game 1.1");
    // A second installation, in a folder whose name holds a quote, with VERSION 1.0 and a minimal
    // log. The quote case needs it as its target.
    fs::create_directories(product.dir.file("prefix/drive_c/Games/Sa\"mple"));
    writeFile(product.dir.file("prefix/drive_c/Games/Sa\"mple/VERSION"), "1.0");
    writeFile(product.dir.file("prefix/drive_c/Games/Sa\"mple/uninst.log"), "((file))");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites InstallLocation, and so chooses the installation folder.
        product.writeRegistryValues("\"InstallLocation\"=\"" + c.location + "\"\n\"UninstallString\"=\"u\"\n");
        product.writeList(c.list);
        // The whole drive_c is compared, so neither installation folder may change.
        const auto before = treeOf(product.dir.file("prefix/drive_c"));
        const ProgramResult r = run();
        EXPECT_EQ(r.exitStatus, 6) << r.err;
        EXPECT_TRUE(contains(r.err, kListError)) << r.err;
        EXPECT_EQ(treeChanges(before, treeOf(product.dir.file("prefix/drive_c"))), "");
    }
}

// The log and VERSION are moved elsewhere and replaced by symlinks, one absolute and one relative.
// The new content must reach the targets, the links must stay links and no temporary file may be
// left beside the targets.
TEST_F(Safety, LinksAsLogAndVersionAreWrittenThrough) {
    product.writeList("(file (0 (\"game.exe\" 10 1385280000 0)))");
    product.writePatchFile("game.exe", "game 1.1");
    const std::string real = product.dir.file("elsewhere");
    fs::create_directories(real);
    fs::rename(product.install("uninst.log"), real + "/uninst.log");
    fs::rename(product.install("VERSION"), real + "/VERSION");
    fs::create_symlink(real + "/uninst.log", product.install("uninst.log"));
    fs::create_symlink("../../../../elsewhere/VERSION", product.install("VERSION"));
    const ProgramResult r = run();
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(readFile(real + "/VERSION"), "1.1");
    EXPECT_TRUE(contains(readFile(real + "/uninst.log"), "(\"C:/Games/Sample/game.exe\")"));
    EXPECT_TRUE(fs::is_symlink(product.install("uninst.log")));
    EXPECT_TRUE(fs::is_symlink(product.install("VERSION")));
    EXPECT_EQ(temporariesBelow(real), std::vector<std::string>{});
}

// A FIFO, and a symlink to /dev/zero, stand as game.exe's source. Both must end with status 7 and
// leave the installed game.exe as it was.
TEST_F(Safety, ASourceThatIsNoPlainFileIsACopyFailure) {
    product.writeList("(file (0 (\"game.exe\" 10 1385280000 0)))");
    fs::create_directories(product.patch("files"));
    for (const char* kind : {"fifo", "device"}) {
        SCOPED_TRACE(kind);
        fs::remove(product.patch("files/game.exe"));
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(mkfifo(product.patch("files/game.exe").c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/zero", product.patch("files/game.exe"));
        }
        const ProgramResult r = run();
        EXPECT_EQ(r.exitStatus, 7) << r.err;
        EXPECT_TRUE(contains(r.err, kCopyFailed)) << r.err;
        EXPECT_EQ(readFile(product.install("game.exe")), "game 1.0");
    }
}

// Runs the patch as the unprivileged user "nobody".
ProgramRun asNobody(ProgramRun run) {
    // The original program moves into the arguments after setpriv's options, so setpriv starts it
    // as uid and gid 65534 with no supplementary groups.
    run.arguments.insert(run.arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", run.program});
    run.program = "/usr/bin/setpriv";
    return run;
}

// A patch of the game alone, whose folders (but not the installation's)
// other users may enter and read.
void patchTheGameForOthers(SampleProduct& product) {
    product.writeList("(file (0 (\"game.exe\" 10 1385280000 0)))");
    product.writePatchFile("game.exe", "game 1.1");
    // 0755 on each folder on the way to the patch and the prefix lets the other user reach them;
    // the installation folder itself is left as it is.
    for (const std::string& folder : {product.dir.path(), product.patch(), product.patch("files"), product.prefix(),
                                      product.dir.file("prefix/drive_c"), product.dir.file("prefix/drive_c/Games")}) {
        chmod(folder.c_str(), 0755);
    }
}

// The user may create files in the installation folder and write game.exe, but not the log or
// VERSION. The run must fail with status 7 at the log save and leave the log and VERSION
// untouched.
TEST_F(Safety, OnlyFilesTheUserMayWriteAreReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the patch as another user";
    patchTheGameForOthers(product);
    // The user may make files in the installation folder and write the
    // game, but the log and the version are root's.
    chmod(product.install().c_str(), 0777);
    chmod(product.install("game.exe").c_str(), 0666);
    const std::string log = readFile(product.install("uninst.log"));
    const ProgramResult r = runProgram(asNobody(runOf(product.patch())));
    EXPECT_EQ(r.exitStatus, 7) << r.err;
    EXPECT_TRUE(contains(r.err, kLogSaveFailed)) << r.err;
    EXPECT_EQ(readFile(product.install("uninst.log")), log);
    EXPECT_EQ(readFile(product.install("VERSION")), "1.0");
}

TEST_F(Safety, AReadOnlyFolderWithWritableFilesIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the patch as another user";
    patchTheGameForOthers(product);
    for (const char* file : {"game.exe", "uninst.log", "VERSION"}) chmod(product.install(file).c_str(), 0666);
    // 0555 stops new files from being created in the folder. With the three files writable,
    // success shows that they were updated in place.
    chmod(product.install().c_str(), 0555);
    const ProgramResult r = runProgram(asNobody(runOf(product.patch())));
    // The folder's mode is restored before the checks, whatever the run did.
    chmod(product.install().c_str(), 0755);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(readFile(product.install("game.exe")), "game 1.1");
    EXPECT_EQ(readFile(product.install("VERSION")), "1.1");
    EXPECT_TRUE(contains(readFile(product.install("uninst.log")), "(\"C:/Games/Sample/game.exe\")"));
}

// "VERSION" is the commit point: the file system is flushed after the
// copies and before the log and the version take their new content.
TEST_F(Safety, TheCopiesReachTheDiskBeforeTheVersion) {
    product.writeList("(file (0 (\"game.exe\" 10 1385280000 0)))");
    product.writePatchFile("game.exe", "game 1.1");
    const std::string trace = product.dir.file("trace.txt");
    ProgramRun traced = runOf(product.patch());
    // -f follows child processes, -o writes the trace to a file, and only syncfs and the rename
    // calls are traced.
    traced.arguments = {"-f", "-o", trace, "-e", "trace=syncfs,rename,renameat,renameat2", traced.program};
    traced.program = "/usr/bin/strace";
    const ProgramResult r = runProgram(traced);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string calls = readFile(trace);
    const std::size_t sync = calls.find("syncfs(");
    // Each find returns the first occurrence, so the checks below compare where each file first
    // appears in the trace. "game.exe\")" matches a traced path argument that ends with game.exe.
    const std::size_t game = calls.find("game.exe\")");
    const std::size_t log = calls.find("/uninst.log\"");
    const std::size_t version = calls.find("/VERSION\"");
    ASSERT_NE(sync, std::string::npos) << calls;
    ASSERT_NE(version, std::string::npos) << calls;
    EXPECT_LT(game, sync) << calls;
    EXPECT_LT(sync, log) << calls;
    EXPECT_LT(log, version) << calls;
}

// InstallLocation and the list's names differ in letter case from the folders and files on disk.
// Existing files must be updated, and new ones must go inside the existing "data", so the top
// level keeps exactly its four names.
TEST_F(Safety, NamesDifferingInLetterCaseAreOneFile) {
    product.writeRegistryValues(
        "\"InstallLocation\"=\"C:\\\\GAMES\\\\sample\\\\\"\n\"UninstallString\"=\"u\"\n");
    writeFile(product.install("data/config.dat"), "config 1.0");
    product.writeList("(file (0 (\"Data/Config.dat\" 10 1385280000 0) (\"DATA/new/Map.dat\" 3 0 0)))");
    product.writePatchFile("Data/Config.dat", "config 1.1");
    product.writePatchFile("DATA/new/Map.dat", "map");
    const ProgramResult r = run();
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(readFile(product.install("data/config.dat")), "config 1.1");
    EXPECT_EQ(readFile(product.install("data/new/Map.dat")), "map");  // the new folder inside "data"
    EXPECT_EQ(readFile(product.install("VERSION")), "1.1");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(product.install())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"VERSION", "data", "game.exe", "uninst.log"}));
}

}  // namespace
