// patchtool make through the real program: the patch it writes, applied by
// the real updater, turns the old installation into the new one; bad trees
// and arguments are refused with nothing left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/sample_product.h"
#include "tests/tools/patchtool_run.h"

namespace {

namespace fs = std::filesystem;

// The last-write time set on NEW's game.exe; it appears unchanged in patcher.lst and must come
// back on the installed game.exe after the update.
constexpr long long kGameTime = 1385280000;   // 2013-11-24
// A negative time, so both the list (written as -3600) and the updated file must carry seconds
// before 1970.
constexpr long long kFreshTime = -3600;       // before 1970
constexpr long long kLogTime = 1765800000;

// The sample installation as OLD, a next version as NEW, both beside it.
class MakePatch : public ::testing::Test {
protected:
    // Each test starts from freshly built trees; the refusal test rebuilds them again for every
    // case.
    void SetUp() override { buildTrees(); }

    // OLD and NEW afresh, and no OUT.
    void buildTrees() {
        // Removing first lets buildTrees run again inside one test, and leaves OUT absent, because
        // make refuses an OUT that already exists.
        for (const std::string& root : {oldDir(), newDir(), out()}) fs::remove_all(root);
        // The installation, OLD and NEW start with the same three files; readme.txt and
        // data/maps/m1.dat stay equal in NEW, which gives the two equal files make reports leaving
        // out.
        for (const std::string& root : {product.install(), oldDir(), newDir()}) {
            writeFile(root + "/game.exe", "game 1.0");
            writeFile(root + "/data/maps/m1.dat", "map 1.0");
            writeFile(root + "/readme.txt", "the same in both");
        }
        // OLD takes the installation's VERSION, so the old version make reads is the one the
        // updater will find installed (1.0 in the settings below).
        for (const std::string& root : {oldDir(), newDir()}) {
            writeFile(root + "/VERSION", readFile(product.install("VERSION")));
            writeFile(root + "/uninst.log", readFile(product.install("uninst.log")));
        }
        // NEW differs from OLD by a changed game.exe, a new file in a new folder, the version 1.1
        // and a different uninst.log that the patch must not carry.
        writeFile(newDir() + "/game.exe", "game 1.1");
        writeFile(newDir() + "/data/new/fresh.dat", "fresh");
        writeFile(newDir() + "/VERSION", "1.1");
        writeFile(newDir() + "/uninst.log", "((file (\"changed but never delivered\")))");
        // The times are set after the writes, since writing a file moves its last-write time.
        setModified(newDir() + "/game.exe", kGameTime);
        setModified(newDir() + "/data/new/fresh.dat", kFreshTime);
    }

    // make gets the relative names old, new and out and runs in product.dir, so these paths must
    // name the same folders.
    std::string oldDir() const { return product.dir.file("old"); }
    std::string newDir() const { return product.dir.file("new"); }
    std::string out() const { return product.dir.file("out"); }

    // The required arguments come first and `extra` is appended after them, so a test can add or
    // override options such as --new-version.
    ProgramResult make(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"make", "old", "new", "out", "--product-key", "SampleKey",
                                         "--title", "Sample"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runPatchtool(args, product.dir.path());
    }

    SampleProduct product;
};

TEST_F(MakePatch, WritesTheChangedFilesTheListAndTheSettings) {
    const ProgramResult r = make();
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // VERSION and uninst.log differ between OLD and NEW but are counted neither as new nor as
    // changed files.
    EXPECT_TRUE(contains(r.out, "1 new and 1 changed files; 2 equal files left out")) << r.out;
    // CRLF line ends, all entries in group 0, each with its size in bytes (5 for "fresh", 8 for
    // "game 1.1"), the time set in buildTrees and a trailing 0; data/new/fresh.dat is listed
    // before game.exe.
    EXPECT_EQ(readFile(out() + "/patcher.lst"),
              "; made by patchtool make: 1.0 -> 1.1\r\n"
              "; entry: path, size, last-write time (seconds since 1970 UTC), 0\r\n"
              "(file\r\n"
              " (0\r\n"
              "  (\"data/new/fresh.dat\" 5 -3600 0)\r\n"
              "  (\"game.exe\" 8 1385280000 0)))\r\n");
    // Both versions come from the VERSION files, and patch_root is files when --patch-root is not
    // given.
    EXPECT_EQ(readFile(out() + "/patcher.ini"),
              "[setup]\r\nproduct_title=Sample\r\nproduct_key=SampleKey\r\nold_version_key=1.0\r\n"
              "new_version_key=1.1\r\npatch_root=files\r\n");
    // files/ must hold exactly these entries, folders written with a trailing slash and empty
    // content; VERSION and uninst.log are not among them.
    EXPECT_EQ(treeChanges(treeOf(out() + "/files"), {{"game.exe", "game 1.1"},
                                                      {"data/", ""},
                                                      {"data/new/", ""},
                                                      {"data/new/fresh.dat", "fresh"}}),
              "");
}

TEST_F(MakePatch, TheRealUpdaterTurnsOldIntoNew) {
    ASSERT_EQ(make().exitStatus, 0);
    // The updater is started from OUT, beside the patcher.lst, patcher.ini and files that make
    // wrote.
    ASSERT_TRUE(copyProgram(builtTamblor(), out() + "/tamblor"));
    // "y" answers the updater's prompt; WINEPREFIX points it at the sample product's prefix, which
    // holds the installation.
    const ProgramResult update =
        runProgram({out() + "/tamblor", {}, "y\n", product.dir.path(), {{"WINEPREFIX", product.prefix()}}});
    ASSERT_EQ(update.exitStatus, 0) << update.err;

    // Before anything reads the files, which would move their access time.
    EXPECT_EQ(fileTimesOf(product.install("game.exe")).modified, kGameTime);
    // setModified gave fresh.dat the same negative value for both times, so its access time must
    // arrive unchanged too.
    EXPECT_EQ(fileTimesOf(product.install("data/new/fresh.dat")).accessed, kFreshTime);
    auto installed = treeOf(product.install());
    auto expected = treeOf(newDir());
    // uninst.log is compared on its own below, because the update writes its own log instead of
    // delivering NEW's.
    installed.erase("uninst.log");
    expected.erase("uninst.log");
    EXPECT_EQ(treeChanges(expected, installed), "");
    // The whole log is compared, so any missing, extra or reordered entry fails.
    EXPECT_EQ(readFile(product.install("uninst.log")),
              "((file (\"C:/Games/Sample/data/new/fresh.dat\") (\"C:/Games/Sample/game.exe\") "
              "(\"C:\\Games\\Sample\\game.exe\")) "
              "(dir (\"C:/Games/Sample/data\") (\"C:/Games/Sample/data/new\") (\"C:\\Games\\Sample\")) "
              "(reg) (reg-subkey (HKEY_LOCAL_MACHINE \"Software\\Sample\")))");
}

TEST_F(MakePatch, OptionsAndVersionFilesGiveTheSettings) {
    // Without NEW's VERSION the new version comes from --new-version, while the old one still
    // comes from OLD's VERSION.
    fs::remove(newDir() + "/VERSION");
    // A version holding a blank and a patch root two folders deep must both pass into the settings
    // unchanged.
    const ProgramResult r = make({"--new-version", "2.0 beta", "--patch-root", "payload/v2"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(contains(readFile(out() + "/patcher.ini"),
                         "old_version_key=1.0\r\nnew_version_key=2.0 beta\r\npatch_root=payload/v2\r\n"));
    // The changed files go below the given patch root, not below files.
    EXPECT_EQ(readFile(out() + "/payload/v2/game.exe"), "game 1.1");
    // check reads the OUT that make wrote and must find no errors, so the two commands agree on a
    // nested root and such a version.
    const ProgramResult check = runPatchtool({"check", "out"}, product.dir.path());
    EXPECT_TRUE(contains(check.out, "0 errors")) << check.out;
}

TEST_F(MakePatch, AnEqualTreeGivesAPatchThatOnlySetsTheVersion) {
    // NEW becomes an exact copy of OLD, VERSION included, so only the version given by
    // --new-version differs.
    fs::remove_all(newDir());
    fs::copy(oldDir(), newDir(), fs::copy_options::recursive);
    const ProgramResult r = make({"--new-version", "1.0.1"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The warning goes to stderr while the exit status stays 0.
    EXPECT_TRUE(contains(r.err, "only sets the new version")) << r.err;
    // The list still holds group 0, with no entries in it.
    EXPECT_TRUE(contains(readFile(out() + "/patcher.lst"), "(file\r\n (0))"));
    // The patch root folder is created even when no file goes into it.
    EXPECT_TRUE(fs::is_directory(out() + "/files"));
}

TEST_F(MakePatch, TellsWhatThePatchCannotDo) {
    // A file gone from NEW and an empty new folder are only warned about, as the exit status 0
    // below shows.
    fs::remove(newDir() + "/readme.txt");
    fs::create_directories(newDir() + "/empty");
    const ProgramResult r = make();
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "readme.txt is gone from NEW, but the updater cannot remove files"))
        << r.err;
    EXPECT_TRUE(contains(r.err, "empty is a new folder without files")) << r.err;
}

TEST_F(MakePatch, RefusesWhatItCannotDeliverAndWritesNothing) {
    // spoil gets NEW's path and the scratch folder that holds old, new and out, and breaks the
    // setup in one way; message is a part of the expected error.
    struct Case {
        const char* name;
        void (*spoil)(const std::string& newDir, const std::string& scratch);
        const char* message;
    };
    // Each case damages freshly built trees once and expects make to refuse with exit status 1 and
    // to leave the scratch folder as it found it.
    const Case cases[] = {
        {"output exists", [](const std::string&, const std::string& s) { fs::create_directory(s + "/out"); },
         "out exists already"},
        {"link out of the tree",
         [](const std::string& n, const std::string& s) {
             // The link's target lies in the scratch folder, outside NEW, so the link leaves the
             // tree.
             writeFile(s + "/outside.txt", "x");
             fs::create_symlink(s + "/outside.txt", n + "/link.txt");
         },
         "link.txt is a link to"},
        {"link leading nowhere",
         [](const std::string& n, const std::string&) { fs::create_symlink("missing", n + "/dead"); },
         "dead is a link that leads nowhere"},
        {"link to a folder",
         [](const std::string& n, const std::string&) { fs::create_directory_symlink("data", n + "/alias"); },
         "alias is a link to a folder"},
        {"name beyond code page 932",
         [](const std::string& n, const std::string&) { writeFile(n + "/price\xE2\x82\xAC.txt", "x"); },
         "code page 932 cannot hold the characters \"\xE2\x82\xAC\""},
        {"name Windows forbids",
         [](const std::string& n, const std::string&) { writeFile(n + "/data/a:b.dat", "x"); },
         "holds a character Windows forbids"},
        {"time beyond 2038",
         [](const std::string& n, const std::string&) { setModified(n + "/game.exe", 4102444800LL); },
         "last written 2100-01-01 00:00:00 UTC"},
        {"names differing in letter case",
         [](const std::string& n, const std::string&) { writeFile(n + "/GAME.EXE", "x"); },
         "one file on Windows"},
        {"old folder missing", [](const std::string&, const std::string& s) { fs::remove_all(s + "/old"); },
         "old is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for every case so that no earlier spoil carries over; buildTrees also removes
        // any OUT.
        buildTrees();
        c.spoil(newDir(), product.dir.path());
        // Taken after spoil, so what spoil itself added (out, outside.txt) is in both listings and
        // only what make leaves behind would differ.
        const std::string before = namesIn(product.dir.path());
        const ProgramResult r = make();
        // A refused tree gives 1, unlike wrong arguments, which give 2.
        EXPECT_EQ(r.exitStatus, 1) << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(namesIn(product.dir.path()), before);
    }
}

TEST_F(MakePatch, TheOutputsFolderMustExist) {
    // The parent of missing/out does not exist, and make refuses instead of creating it.
    const ProgramResult r = runPatchtool({"make", "old", "new", "missing/out", "--product-key", "K"},
                                         product.dir.path());
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_TRUE(contains(r.err, "/missing, where OUT goes, is not a folder")) << r.err;
    // Nothing is created on the way, not even the parent folder.
    EXPECT_FALSE(fileExists(product.dir.file("missing")));
}

TEST_F(MakePatch, WrongArgumentsAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each argument list is wrong in one way: a missing or unknown option, a missing or extra
    // positional argument, a patch root that climbs out with "..", a title code page 932 cannot
    // hold, an unknown command.
    const Case cases[] = {
        {{"make", "old", "new", "out"}, "--product-key is needed"},
        {{"make", "old", "new", "--product-key", "K"}, "missing OUT"},
        {{"make", "old", "new", "out", "x", "--product-key", "K"}, "unexpected argument x"},
        {{"make", "old", "new", "out", "--product-key"}, "--product-key needs a value"},
        {{"make", "old", "new", "out", "--product-key", "K", "--colour", "red"}, "unknown option --colour"},
        {{"make", "old", "new", "out", "--product-key", "K", "--patch-root", "../up"}, "\"..\""},
        {{"make", "old", "new", "out", "--product-key", "K", "--title", "\xE2\x82\xAC"},
         "--title: code page 932 cannot hold"},
        {{"frobnicate"}, "unknown command frobnicate"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = runPatchtool(c.args, product.dir.path());
        EXPECT_EQ(r.exitStatus, 2) << c.message;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        // No OUT appears for any usage error, even when OUT was named.
        EXPECT_FALSE(fileExists(out()));
    }
    // With OLD's VERSION gone and no --old-version given, the old version is unknown; this runs
    // after the loop because it changes OLD.
    fs::remove(oldDir() + "/VERSION");
    EXPECT_TRUE(contains(runPatchtool({"make", "old", "new", "out", "--product-key", "K"},
                                      product.dir.path()).err,
                         "--old-version is needed"));
}

TEST(PatchtoolHelp, EveryCommandHasHelp) {
    // Every command answers --help with exit status 0 and its own usage line on stdout.
    for (const char* command : {"make", "check", "pack", "unpack", "show", "plan"}) {
        const ProgramResult r = runPatchtool({command, "--help"}, ".");
        EXPECT_EQ(r.exitStatus, 0) << command;
        EXPECT_TRUE(contains(r.out, std::string("usage: patchtool ") + command)) << r.out;
    }
    // No command at all is a usage error, status 2, with the general usage on stderr.
    const ProgramResult none = runPatchtool({}, ".");
    EXPECT_EQ(none.exitStatus, 2);
    EXPECT_TRUE(contains(none.err, "usage: patchtool COMMAND")) << none.err;
}

}  // namespace
