// The real tamblor program on a scratch prefix and patch folder: the answer
// comes on standard input, the window and message boxes go to standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/sample_product.h"

namespace {

// Runs the built tamblor program as a child process against a SampleProduct: a scratch Wine prefix
// with the product installed and a patch folder with the program, its list and its files. SetUp
// copies the program in and writes a four-entry list; run feeds an answer on standard input with
// WINEPREFIX set to the prefix. Tests read the exit status and standard error, then inspect
// installed files, VERSION and uninst.log, and snapshot trees to prove a failing run wrote
// nothing. The constants are message texts looked for in standard error; kAborted includes the
// "[status]" prefix those status lines carry.
const char kNotInstalled[] = "「Sample」はインストールされていません。終了します。";
const char kWrongVersion[] = "このパッチは、インストールされているバージョン用ではありません。\n終了します。";
const char kConfirm[] = "アップデートを開始しますか？";
const char kCompleted[] = "アップデートを完了しました。終了します。";
const char kListError[] = "ファイルリストにエラーがあります。\nアップデートを中断して終了します。";
const char kAborted[] = "[status] 状態：中断";

// Plain substring search: a message counts as shown wherever it appears in the output.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Tamblor : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy runs from product.patch("tamblor"), next to the list and files written below.
        ASSERT_TRUE(copyProgram(builtTamblor(), product.patch("tamblor")));
        // The list covers a file replaced in place, one two folders deep, one whose second field
        // is a quoted number beyond 32 bits and whose time is before zero, and one with a
        // read-only source; the third field is the time checked after the run.
        product.writeList(
            "; the patch\n"
            "(file (0 (\"game.exe\" 10 1385280000 0)\n"
            "         (\"data/maps/m1.dat\" 10 1385280000 0)\n"
            "         (\"data/new.dat\" \"5000000000\" -3600 0)\n"
            "         (\"data/ro.dat\" 10 0 0)))");
        product.writePatchFile("game.exe", "game 1.1");
        product.writePatchFile("data/maps/m1.dat", "map 1.1");
        product.writePatchFile("data/new.dat", "new");
        product.writePatchFile("data/ro.dat", "read-only source");
        // After the run its installed copy must be writable.
        makeReadOnly(product.patch("files/data/ro.dat"));
        // The old game.exe lets tests see whether it was replaced.
        writeFile(product.install("game.exe"), "game 1.0");
    }
    ProgramResult run(const std::string& answer) {
        // Runs in the scratch folder with the answer as standard input and WINEPREFIX pointing at
        // the product's prefix.
        return runProgram({product.patch("tamblor"), {}, answer, product.dir.path(),
                           {{"WINEPREFIX", product.prefix()}}});
    }
    SampleProduct product;
};

TEST_F(Tamblor, AppliesThePatch) {
    ProgramResult r = run("y\n");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(contains(r.err, kConfirm)) << r.err;
    EXPECT_TRUE(contains(r.err, kCompleted)) << r.err;
    EXPECT_TRUE(contains(r.err, "[status] 状態：完了")) << r.err;
    EXPECT_TRUE(contains(r.err, "[progress] data\\maps\\m1.dat")) << r.err;

    // Before anything reads the files, which would move their access time.
    const std::pair<const char*, long long> times[] = {
        {"game.exe", 1385280000}, {"data/maps/m1.dat", 1385280000}, {"data/new.dat", -3600},
        {"data/ro.dat", 0}};
    for (const auto& [file, seconds] : times) {
        const FileTimes t = fileTimesOf(product.install(file));
        EXPECT_EQ(t.modified, seconds) << file;
        EXPECT_EQ(t.accessed, seconds) << file;
    }

    EXPECT_EQ(readFile(product.install("game.exe")), "game 1.1");
    EXPECT_EQ(readFile(product.install("data/maps/m1.dat")), "map 1.1");
    EXPECT_EQ(readFile(product.install("data/new.dat")), "new");
    EXPECT_TRUE(ownerWritable(product.install("data/ro.dat")));
    // Folders and files of the run appear in forward-slash form next to backslash-form entries
    // such as the install folder, so game.exe is listed twice; each section is sorted and the reg
    // sections are kept.
    EXPECT_EQ(readFile(product.install("uninst.log")),
              "((file (\"C:/Games/Sample/data/maps/m1.dat\") (\"C:/Games/Sample/data/new.dat\") "
              "(\"C:/Games/Sample/data/ro.dat\") (\"C:/Games/Sample/game.exe\") "
              "(\"C:\\Games\\Sample\\game.exe\")) "
              "(dir (\"C:/Games/Sample/data\") (\"C:/Games/Sample/data/maps\") "
              "(\"C:\\Games\\Sample\")) (reg) "
              "(reg-subkey (HKEY_LOCAL_MACHINE \"Software\\Sample\")))");
    // VERSION now holds the new version.
    EXPECT_EQ(readFile(product.install("VERSION")), "1.1");

    // The same patch again: the installed version no longer matches.
    ProgramResult again = run("y\n");
    EXPECT_NE(again.exitStatus, 0);
    EXPECT_TRUE(contains(again.err, kWrongVersion)) << again.err;
    // The version check comes before the question.
    EXPECT_FALSE(contains(again.err, kConfirm)) << again.err;
}

TEST_F(Tamblor, OnlyYesStarts) {
    // Declining, closed input, a blank line and words that only resemble yes all abort and change
    // nothing; each run starts from the same untouched tree.
    for (const char* answer : {"n\n", "", "\n", "yess\n", "ok\n"}) {
        SCOPED_TRACE(answer);
        const auto before = treeOf(product.dir.path());
        ProgramResult r = run(answer);
        EXPECT_NE(r.exitStatus, 0);
        EXPECT_TRUE(contains(r.err, "アップデートを中断します。")) << r.err;
        EXPECT_FALSE(contains(r.err, "[status] 状態：ファイルのコピー中")) << r.err;
        EXPECT_EQ(treeChanges(before, treeOf(product.dir.path())), "");
    }
    // Upper-case YES is accepted, so the answer is compared without regard to case.
    ProgramResult yes = run("YES\n");
    EXPECT_EQ(yes.exitStatus, 0) << yes.err;
}

TEST_F(Tamblor, ProductNotInstalled) {
    struct Case {
        const char* name;
        std::string registryValues;  // "-": no system.reg
        std::string version;         // "-": no VERSION
    };
    const std::string location = "\"InstallLocation\"=\"C:\\\\Games\\\\Sample\\\\\"\n";
    const std::string uninstall = "\"UninstallString\"=\"u\"\n";
    // Each case writes the registry values and VERSION anew, so what an earlier case removed is
    // restored before the next run.
    const Case cases[] = {
        {"no registry", "-", "1.0"},
        {"no key", "@=\"\"\n", "1.0"},  // a key without the values
        {"no InstallLocation", uninstall, "1.0"},
        {"no UninstallString", location, "1.0"},
        {"no VERSION", location + uninstall, "-"},
        {"empty VERSION", location + uninstall, ""},
        {"VERSION too long", location + uninstall, std::string(1001, '1')},
        {"folder elsewhere", "\"InstallLocation\"=\"D:\\\\Sample\"\n" + uninstall, "1.0"},
        {"hostile registry", std::string("\"InstallLocation\"=\"\\x", 21) + "\0\xff[", "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.registryValues == "-") std::filesystem::remove(product.prefix() + "/system.reg");
        else product.writeRegistryValues(c.registryValues);
        if (c.version == "-") std::filesystem::remove(product.install("VERSION"));
        else writeFile(product.install("VERSION"), c.version);
        // The snapshot comes after the case's setup, so only the program's own changes count.
        const auto before = treeOf(product.dir.path());
        ProgramResult r = run("y\n");
        EXPECT_NE(r.exitStatus, 0);
        EXPECT_TRUE(contains(r.err, kNotInstalled)) << r.err;
        EXPECT_EQ(treeChanges(before, treeOf(product.dir.path())), "");
    }
}

TEST_F(Tamblor, WrongVersion) {
    // VERSION must match exactly: a trailing newline or space is a mismatch as much as another
    // number.
    for (const char* version : {"1.1", "1.0\n", "1.0 "}) {
        writeFile(product.install("VERSION"), version);
        ProgramResult r = run("y\n");
        EXPECT_NE(r.exitStatus, 0);
        EXPECT_TRUE(contains(r.err, kWrongVersion)) << r.err;
        // The old file stays because the run stops before copying.
        EXPECT_EQ(readFile(product.install("game.exe")), "game 1.0");
    }
}

TEST_F(Tamblor, BadFilesEndBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::string file;  // relative to the scratch folder
        std::string content;
        std::string message;
        bool asks;  // the question comes before the message
    };
    const std::string logFile = "prefix/drive_c/Games/Sample/uninst.log";
    // asks tells whether the question comes: unreadable log, list or settings stop the program
    // before it, while faults inside group 0 of a readable list are found only after the answer.
    const Case cases[] = {
        {"broken log", logFile, "((file (\"a\")) (reg (HKEY_CLASSES_ROOT \"a\" \"b\")))",
         "uninst.log ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。", false},
        {"log of binary junk", logFile, std::string("\x01((\xff\"\0)", 7),
         "uninst.log ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。", false},
        {"broken list", "patch/patcher.lst", "(file (0 (\"a\" 1 2 3))",
         "patcher.lst ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。", false},
        {"list without group 0", "patch/patcher.lst", "(file (1 (\"game.exe\" 1 2 3)))", kListError,
         true},
        {"group 0 broken", "patch/patcher.lst", "(file (0 (\"game.exe\" 1 \"2\" 3)))", kListError,
         true},
        {"entry leaving the folder", "patch/patcher.lst",
         "(file (0 (\"game.exe\" 1 2 3) (\"../escape.dat\" 1 2 3)))", kListError, true},
        {"settings in another encoding", "patch/patcher.ini",
         std::string("\xff\xfe[\0s\0e\0t\0u\0p\0]\0", 16),
         "patcher.ini ファイルの読み込みに失敗しました:product_titleが空です:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh product, so the bad file is its only fault.
        SampleProduct fresh;
        ASSERT_TRUE(copyProgram(builtTamblor(), fresh.patch("tamblor")));
        fresh.writeList("(file (0 (\"game.exe\" 1 2 3)))");
        fresh.writePatchFile("game.exe", "game 1.1");
        // A real source for "../escape.dat" lies in the patch folder, so only the path check keeps
        // it from being copied out of the install folder.
        writeFile(fresh.patch("escape.dat"), "source of ../escape.dat");
        writeFile(fresh.dir.file(c.file), c.content);
        const auto before = treeOf(fresh.dir.path());
        ProgramResult r = runProgram({fresh.patch("tamblor"), {}, "y\n", fresh.dir.path(),
                                      {{"WINEPREFIX", fresh.prefix()}}});
        EXPECT_NE(r.exitStatus, 0);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(contains(r.err, kConfirm), c.asks) << r.err;
        if (c.asks) {
            EXPECT_TRUE(contains(r.err, kAborted)) << r.err;
        }
        EXPECT_EQ(treeChanges(before, treeOf(fresh.dir.path())), "");
        // "../escape.dat" resolved from the install folder would land here.
        EXPECT_FALSE(fileExists(fresh.dir.file("prefix/drive_c/Games/escape.dat")));
    }
}

TEST_F(Tamblor, FolderThatCannotBeMade) {
    // A plain file named data blocks the folder the list needs.
    writeFile(product.install("data"), "a file in the way");
    ProgramResult r = run("y\n");
    EXPECT_NE(r.exitStatus, 0);
    EXPECT_TRUE(contains(r.err, "ディレクトリの作成に失敗しました。\nアップデートを中断して終了します。\n"
                                "C:\\Games\\Sample\\data\n"))
        << r.err;
    EXPECT_TRUE(contains(r.err, kAborted)) << r.err;
    // game.exe is first in the list yet not copied: every folder is made before any file.
    EXPECT_EQ(readFile(product.install("game.exe")), "game 1.0");
    EXPECT_EQ(readFile(product.install("VERSION")), "1.0");
}

TEST_F(Tamblor, CopyFailureMidRun) {
    const std::string oldLog = readFile(product.install("uninst.log"));
    // The third entry's destination is made read-only, so its copy fails after the first two have
    // succeeded.
    writeFile(product.install("data/new.dat"), "installed, read-only");
    makeReadOnly(product.install("data/new.dat"));
    ProgramResult r = run("y\n");
    EXPECT_NE(r.exitStatus, 0);
    EXPECT_TRUE(contains(r.err, "ファイルのコピーに失敗しました。\nアップデートを中断して終了します。\n" +
                                    product.patch("files/data/new.dat") +
                                    "\nC:/Games/Sample/data/new.dat\n"))
        << r.err;
    EXPECT_TRUE(contains(r.err, kAborted)) << r.err;
    EXPECT_FALSE(contains(r.err, kCompleted)) << r.err;
    EXPECT_EQ(readFile(product.install("game.exe")), "game 1.1");       // before: stays
    EXPECT_EQ(readFile(product.install("data/maps/m1.dat")), "map 1.1");
    EXPECT_EQ(readFile(product.install("data/new.dat")), "installed, read-only");
    EXPECT_FALSE(fileExists(product.install("data/ro.dat")));          // after: not copied
    // After the failed copy neither uninst.log nor VERSION has been rewritten.
    EXPECT_EQ(readFile(product.install("uninst.log")), oldLog);
    EXPECT_EQ(readFile(product.install("VERSION")), "1.0");
}

// A log that needs more memory than the process may have (its address
// space is limited): the load fails with its message, nothing crashes and
// nothing is written.
TEST_F(Tamblor, LogTooLargeForMemoryFailsToLoad) {
    const std::string item = " (\"C:/Games/Sample/data/a_folder_of_the_product/a_file_of_it.dat\")";
    std::string log = "((file";
    while (log.size() < (48u << 20)) log += item;
    log += "))";
    ASSERT_TRUE(writeFile(product.install("uninst.log"), log));
    const auto before = treeOf(product.install("data"));
    // sh -c runs the program under "ulimit -v 98304", an address-space cap of 96 MiB given in
    // kilobytes; the program path arrives as $0 and exec replaces the shell, so the status is the
    // program's own.
    ProgramResult r = runProgram({"/bin/sh",
                                  {"-c", "ulimit -v 98304 && exec \"$0\"", product.patch("tamblor")},
                                  "y\n",
                                  product.dir.path(),
                                  {{"WINEPREFIX", product.prefix()}}});
    EXPECT_NE(r.exitStatus, 0);
    // A shell reports death by signal as 128 plus the signal number, so a value below 128 means
    // the program ended on its own.
    EXPECT_LT(r.exitStatus, 128) << "ended by a signal";
    EXPECT_TRUE(contains(r.err, "uninst.log ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。"))
        << r.err;
    EXPECT_EQ(readFile(product.install("VERSION")), "1.0");
    EXPECT_EQ(treeChanges(before, treeOf(product.install("data"))), "");
    // The log keeps its full size: it was neither rewritten nor cut.
    EXPECT_EQ(readFile(product.install("uninst.log")).size(), log.size());
}

}  // namespace
