// patchtool check through the real program: a sound patch passes, and each
// kind of problem is reported with its file and place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/bitmap_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/patchtool_run.h"

namespace {

namespace fs = std::filesystem;

// CRLF settings with all six keys filled in, so the defaults pass with no finding.
const char kSettings[] =
    "[setup]\r\nproduct_title=Sample\r\nproduct_key=SampleKey\r\nold_version_key=1.0\r\n"
    "new_version_key=1.1\r\npatch_root=files\r\n";
// Each entry's size matches the content SetUp writes: 3 bytes for a.dat, 5 for data/b.dat.
const char kList[] =
    "; two files\n"
    "(file\n"
    " (0 (\"a.dat\" 3 1385280000 0)\n"
    "    (\"data/b.dat\" 5 1385280000 0)))\n";

class CheckPatch : public ::testing::Test {
protected:
    // Builds a complete patch folder with no finding; every case then breaks exactly one thing in
    // it.
    void SetUp() override {
        write("patcher.ini", kSettings);
        write("patcher.lst", kList);
        write("files/a.dat", "aaa");
        write("files/data/b.dat", "bbbbb");
        write("patcher.bmp", bitmapFile(BitmapLayout{}));
        write("tamblor", "program");
        write("veskin", "program");
    }
    void write(const std::string& relative, const std::string& content) {
        writeFile(dir.file("patch/" + relative), content);
    }
    // Runs "patchtool check patch" plus any extra options, handing dir.path() to runPatchtool
    // along with the relative name "patch".
    ProgramResult check(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"check", "patch"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runPatchtool(args, dir.path());
    }

    ScratchDir dir;
};

// Under --strict even a warning would fail, so exit status 0 together with this exact summary
// means no finding at all.
TEST_F(CheckPatch, ASoundPatchPasses) {
    const ProgramResult r = check({"--strict"});
    EXPECT_EQ(r.exitStatus, 0) << r.out;
    EXPECT_EQ(r.out, "patch: 0 errors, 0 warnings\n");
}

// Checks the example patch kept in the source tree, found through TEST_SOURCE_DIR.
TEST(CheckSample, TheBundledSamplePatchHasNoError) {
    const ProgramResult r =
        runPatchtool({"check", std::string(TEST_SOURCE_DIR) + "/examples/sample/patch"}, ".");
    EXPECT_EQ(r.exitStatus, 0) << r.out;
    EXPECT_TRUE(contains(r.out, ": 0 errors,")) << r.out;
}

// One broken variant of the sound patch and the start of the report line it must produce.
struct ProblemCase {
    const char* name;
    const char* file;     // below the patch folder
    std::string content;  // "-": the file is removed
    const char* finding;  // the start of the line that must appear
};

TEST_F(CheckPatch, EachKindOfProblemWithItsPlace) {
    // The explicit length of 16 keeps the embedded zero bytes, which would end a plain C string at
    // the first one.
    const std::string utf16("\xff\xfe[\0s\0e\0t\0u\0p\0]\0", 16);
    const ProblemCase cases[] = {
        // Settings: the five messages and what usually causes them.
        {"settings missing", "patcher.ini", "-", "patcher.ini: error: patcher.ini cannot be opened: not found"},
        {"empty setting", "patcher.ini", "[setup]\nproduct_title=S\nproduct_key=\n",
         "patcher.ini: error: product_key is missing or empty in [setup]; the updater and the launcher "
         "stop with \"product_keyが空です\""},
        {"later empty settings", "patcher.ini", "[setup]\nproduct_title=S\nproduct_key=\n",
         "patcher.ini: error: patch_root is missing or empty in [setup]; (\"patch_rootが空です\""},
        {"byte-order mark", "patcher.ini", "\xEF\xBB\xBF" + std::string(kSettings),
         "patcher.ini:1:1: error: begins with a UTF-8 byte-order mark"},
        {"UTF-8", "patcher.ini", "[setup]\nproduct_title=\xE3\x82\xB5\xE3\x83\xB3\n",
         "patcher.ini:2:15: error: is saved as UTF-8"},
        {"UTF-16", "patcher.ini", utf16, "patcher.ini:1:1: error: is UTF-16 text"},
        {"blanks around =", "patcher.ini", "[setup]\nproduct_title=S\nproduct_key = SampleKey\n",
         "patcher.ini:3:1: error: blanks around \"=\""},
        {"key in another section", "patcher.ini", "[setup]\nproduct_title=S\n[extra]\nproduct_key=K\n",
         "patcher.ini:4:1: error: product_key is in the section [extra]"},
        {"section name in capitals", "patcher.ini", "[Setup]\nproduct_title=S\n",
         "patcher.ini:1:2: error: the updater reads the section named exactly \"setup\""},
        {"header with a blank", "patcher.ini", "[setup] \nproduct_title=S\n",
         "patcher.ini:1:1: error: blanks before \"[\" or after \"]\""},
        {"patch root leaving the folder", "patcher.ini",
         "[setup]\nproduct_title=S\nproduct_key=K\nold_version_key=1\nnew_version_key=2\npatch_root=../f\n",
         "patcher.ini: error: patch_root \"../f\" has a \"..\" part"},
        // The list: syntax, shape, group 0, paths, numbers, sizes.
        {"unbalanced parenthesis", "patcher.lst", "(file\n (0 (\"a.dat\" 3 1 0)\n",
         "patcher.lst:2:2: error: unbalanced parenthesis: the list that begins here is never closed"},
        {"close without open", "patcher.lst", "(file (0 (\"a.dat\" 3 1 0))))",
         "patcher.lst:1:27: error: unbalanced parenthesis: this \")\" closes no list"},
        {"not a section", "patcher.lst", "\"file\"\n(file (0))",
         "patcher.lst:1:1: error: every top-level part must be a list headed by a name"},
        {"three elements", "patcher.lst", "(file (0\n (\"a.dat\" 3 1)))",
         "patcher.lst:2:2: error: the entry (\"a.dat\" 3 1) has 3 elements; it needs four"},
        {"time as a string", "patcher.lst", "(file (0 (\"a.dat\" 3 \"1\" 0)))",
         "patcher.lst:1:21: error: the time is a string"},
        {"time beyond 32 bits", "patcher.lst", "(file (0 (\"a.dat\" 3 4102444800 0)))",
         "patcher.lst:1:21: error: the time 4102444800 does not fit 32 bits"},
        {"group lost behind a broken one", "patcher.lst", "(file (x) (0 (\"a.dat\" 3 1 0)))",
         "patcher.lst:1:1: error: no group 0 reaches the updater"},
        {"no group 0", "patcher.lst", "(file (1 (\"a.dat\" 3 1 0)))",
         "patcher.lst:1:1: error: no group 0 reaches the updater"},
        {"no file section", "patcher.lst", "(files (0 (\"a.dat\" 3 1 0)))",
         "patcher.lst: error: no (file ...) section"},
        {"backslash", "patcher.lst", "(file (0 (\"data\\b.dat\" 5 1 0)))",
         "patcher.lst:1:11: error: \"data\\b.dat\" uses \"\\\" between folders"},
        {"parent folder", "patcher.lst", "(file (0 (\"../a.dat\" 3 1 0)))",
         "patcher.lst:1:11: error: \"../a.dat\" has a \"..\" part"},
        {"wrong size", "patcher.lst", "(file (0 (\"a.dat\" 70 1 0)))",
         "patcher.lst:1:10: error: the list gives 70 as the size of \"a.dat\", but the file has 3 bytes"},
        {"empty list", "patcher.lst", "", "patcher.lst: error: patcher.lst is empty"},
        {"damaged container", "patcher.lst", std::string("EENC\x09\0\0\0abc", 11),
         "patcher.lst: error: patcher.lst is a damaged scrambled container: its header claims 9 bytes, "
         "but it holds 3"},
        // The files.
        {"missing source", "files/data/b.dat", "-",
         "patcher.lst:4:5: error: files/data/b.dat is not found: the updater stops at this file"},
        {"patch root missing", "files", "-", "files: error: the patch root folder (patch_root) is not found"},
        {"unlisted file", "files/extra.dat", "x",
         "files/extra.dat: warning: no entry of group 0 names this file"},
        // What the launcher needs.
        {"picture of another size", "patcher.bmp", bitmapFile(BitmapLayout{640, 480}),
         "patcher.bmp: warning: is 640 by 480 pixels; the launcher's window is 400 by 300"},
        {"no picture", "patcher.bmp", "-", "patcher.bmp: warning: missing"},
        {"not a picture", "patcher.bmp", "BM", "patcher.bmp: warning: not a Windows bitmap"},
        {"no updater", "tamblor", "-", "tamblor.exe: warning: the updater is not in the patch folder"},
    };
    // Each case starts from the same sound patch and applies one change, so a finding can be
    // attributed to that change alone.
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string finding = c.finding;
        // Called again because the end of the previous iteration removed the whole patch folder;
        // on the first pass it only rewrites the same files.
        SetUp();
        // "-" removes the named path with remove_all, which also handles the files folder in
        // "patch root missing".
        if (c.content == "-") {
            fs::remove_all(dir.file(std::string("patch/") + c.file));
        } else {
            write(c.file, c.content);
        }
        const ProgramResult r = check();
        // Prefixing both strings with a newline makes the finding match only at the start of a
        // report line.
        EXPECT_TRUE(contains("\n" + r.out, "\n" + finding)) << r.out;
        // Only findings marked ": error: " must fail the run; warnings leave status 0 without
        // --strict, as WarningsFailOnlyWhenStrict shows.
        const bool error = contains(finding, ": error: ");
        EXPECT_EQ(r.exitStatus, error ? 1 : 0) << r.out;
        // Clears the folder so the next SetUp writes a fresh one.
        fs::remove_all(dir.file("patch"));
    }
}

// Breaks both files in several ways at once; every listed code must appear, showing the check
// continues past the first problem.
TEST_F(CheckPatch, ListsEveryProblemNotOnlyTheFirst) {
    write("patcher.ini",
          "[setup]\nproduct_title=S\nproduct_key = K\nold_version_key=1\nnew_version_key=2\npatch_root=files\n");
    write("patcher.lst", "(file (0 (\"a.dat\" 4 1 0)\n (\"data\\b.dat\" 5 \"1\" 0)\n (\"c.dat\" 1 1 0)))");
    const ProgramResult r = check();
    EXPECT_EQ(r.exitStatus, 1);
    // Each code appears in square brackets somewhere in the text report.
    for (const char* code : {"[ini-blanks]", "[setting-missing]", "[entry-time]", "[entry-size]",
                             "[path-backslash]", "[list-group-dropped]"}) {
        EXPECT_TRUE(contains(r.out, code)) << code << "\n" << r.out;
    }
    // In the order of their places.
    EXPECT_LT(r.out.find("patcher.lst:1:"), r.out.find("patcher.lst:2:"));
}

TEST_F(CheckPatch, JsonGivesTheSameFindings) {
    // The time given as a string is an error; removing veskin adds a warning that has no line or
    // column.
    write("patcher.lst", "(file (0 (\"a.dat\" 3 \"1\" 0)\n (\"data/b.dat\" 5 1 0)))");
    fs::remove(dir.file("patch/veskin"));
    const ProgramResult text = check();
    // The same patch checked twice, once as text and once as JSON, so the two reports can be
    // compared.
    const ProgramResult json = check({"--json"});
    EXPECT_EQ(json.exitStatus, 1);
    // The JSON opens with the patch name and the totals before the list of findings.
    EXPECT_TRUE(contains(json.out, "{\"patch\": \"patch\",\n \"errors\": 3,\n \"warnings\": 2,\n")) << json.out;
    EXPECT_TRUE(contains(json.out,
                         "{\"severity\": \"error\", \"file\": \"patcher.lst\", \"line\": 1, \"column\": 21, "
                         "\"code\": \"entry-time\", \"message\": \"the time is a string; it must be a "
                         "number of seconds since 1970 (UTC)\"}"))
        << json.out;
    // A finding about a whole file carries null for line and column, not zero.
    EXPECT_TRUE(contains(json.out, "\"file\": \"veskin.exe\", \"line\": null, \"column\": null")) << json.out;
    std::size_t objects = 0;
    // Counts the finding objects by their "code" key; ++at steps past each match so the same one
    // is not found again.
    for (std::size_t at = 0; (at = json.out.find("\"code\": ", at)) != std::string::npos; ++at) ++objects;
    // The text report has one line per finding plus the summary line, so its newline count minus
    // one must equal the number of JSON findings.
    EXPECT_EQ(objects, std::count(text.out.begin(), text.out.end(), '\n') - 1);
}

TEST_F(CheckPatch, TheReadersOwnLogLinesStayOutOfTheResults) {
    // An entry name of 3000 characters makes the list reader write its own warning log line.
    write("patcher.lst", "(file (0 (\"" + std::string(3000, 'x') + "\" 1 2 0)))");
    const ProgramResult r = check({"--json"});
    // The JSON must begin at the first byte of standard output, so any log line there would break
    // a JSON reader.
    EXPECT_EQ(r.out.substr(0, 11), "{\"patch\": \"");
    EXPECT_FALSE(contains(r.out, "[WARN")) << r.out;
    // The reader's log line is expected on standard error instead.
    EXPECT_TRUE(contains(r.err, "[WARN ]")) << r.err;
    EXPECT_TRUE(contains(r.out, "\"code\": \"list-syntax\"")) << r.out;
}

TEST_F(CheckPatch, LinksOutOfThePatchFolderDoNotTravel) {
    writeFile(dir.file("elsewhere.dat"), "aaa");
    fs::remove(dir.file("patch/files/a.dat"));
    // a.dat becomes an absolute link to a file beside the patch folder, with the same 3 bytes, so
    // only its location is at fault.
    fs::create_symlink(dir.file("elsewhere.dat"), dir.file("patch/files/a.dat"));
    // A relative link to b.dat stays inside the folder; its target has the 5 bytes the list gives.
    fs::create_symlink("b.dat", dir.file("patch/files/data/inside.dat"));
    write("patcher.lst", "(file (0 (\"a.dat\" 3 1 0) (\"data/b.dat\" 5 1 0) (\"data/inside.dat\" 5 1 0)))");
    const ProgramResult r = check();
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_TRUE(contains(r.out, "patcher.lst:1:10: error: files/a.dat is a link to ")) << r.out;
    EXPECT_TRUE(contains(r.out, "outside the patch folder")) << r.out;
    // Exactly one error: the link outside the folder; the link inside is accepted.
    EXPECT_TRUE(contains(r.out, "1 error,")) << r.out;  // the link inside the folder is fine
}

TEST_F(CheckPatch, AFolderWhereAFileShouldBe) {
    fs::remove(dir.file("patch/patcher.lst"));
    // A folder with something inside, so patcher.lst is a non-empty folder rather than a file.
    fs::create_directories(dir.file("patch/patcher.lst/x"));
    const ProgramResult r = check();
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_TRUE(contains(r.out, "patcher.lst: error: patcher.lst cannot be opened: a folder, not a file"))
        << r.out;
}

// A missing picture only warns, so the exit status depends on --strict alone.
TEST_F(CheckPatch, WarningsFailOnlyWhenStrict) {
    fs::remove(dir.file("patch/patcher.bmp"));
    EXPECT_EQ(check().exitStatus, 0);
    EXPECT_EQ(check({"--strict"}).exitStatus, 1);
}

TEST_F(CheckPatch, AFolderThatIsNoPatchFolder) {
    // The path given to check does not exist at all.
    const ProgramResult r = runPatchtool({"check", "nowhere"}, dir.path());
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_TRUE(contains(r.out, "error: nowhere is not a folder")) << r.out;
}

}  // namespace
