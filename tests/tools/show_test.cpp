// patchtool show through the real program: readable and canonical forms,
// errors with their places, nesting of any depth.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/tools/patchtool_run.h"

namespace {

// show writes `content` to data.txt in a scratch folder and runs show on it, with --canonical when
// asked; errors therefore name data.txt.
class Show : public ::testing::Test {
protected:
    ProgramResult show(const std::string& content, bool canonical) {
        writeFile(dir.file("data.txt"), content);
        std::vector<std::string> args = {"show", "data.txt"};
        if (canonical) args.push_back("--canonical");
        return runPatchtool(args, dir.path());
    }
    ScratchDir dir;
};

TEST_F(Show, ReadableFormOneItemALine) {
    // Two top-level forms after a comment line: an uninstall log and a file list.
    const ProgramResult r =
        show("; the log\n((file (\"C:/a\") (\"C:/b\")) (dir) (reg (HKEY_LOCAL_MACHINE \"S\" \"V\")) "
             "(reg-subkey))  (file (0 (\"x\" 1 2 0)) (1))",
             false);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // Each top-level form starts a line; a list that holds lists puts each further item on its own
    // line, one blank deeper than that list's parenthesis, while a list of atoms stays on one
    // line.
    EXPECT_EQ(r.out,
              "((file\n"
              "  (\"C:/a\")\n"
              "  (\"C:/b\"))\n"
              " (dir)\n"
              " (reg\n"
              "  (HKEY_LOCAL_MACHINE \"S\" \"V\"))\n"
              " (reg-subkey))\n"
              "(file\n"
              " (0\n"
              "  (\"x\" 1 2 0))\n"
              " (1))\n");
}

TEST_F(Show, CanonicalFormIsWhatTheUpdatersPrinterWrites) {
    struct Case {
        const char* text;
        const char* canonical;
    };
    // Comments and extra blanks go, top-level forms are joined by CRLF with none after the last,
    // 'q becomes (quote q), 0x10 becomes 16, a newline inside a string becomes CRLF, and empty
    // input gives empty output.
    const Case cases[] = {
        {"((file (\"C:/a\")) (dir) (reg) (reg-subkey))", "((file (\"C:/a\")) (dir) (reg) (reg-subkey))"},
        {"; comment\n(  (file\n (\"C:/a\" ) )\n)\n", "((file (\"C:/a\")))"},
        {"(a . b) 'q #x41 0x10 #t", "(a . b)\r\n(quote q)\r\nx41\r\n16\r\n#t"},
        {"(\"line\nbreak\")", "(\"line\r\nbreak\")"},
        {"(() ())", "(() ())"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const ProgramResult r = show(c.text, true);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out, c.canonical) << c.text;
    }
}

TEST_F(Show, ReadableFormReadsBackToTheSameData) {
    const std::string text =
        "((file (\"a\") (\"b\" 1 (2 (3 . 4)))) (x . y) (() (z)) (k \"s t\" -5 #f))";
    const ProgramResult readable = show(text, false);
    const ProgramResult once = show(text, true);
    // Showing the readable output canonically must equal showing the original canonically, so the
    // readable form loses nothing.
    const ProgramResult again = show(readable.out, true);
    EXPECT_EQ(again.out, once.out);
}

TEST_F(Show, CodePage932TextComesOutAsUtf8OrUnchanged) {
    // Code page 932 bytes become UTF-8 in the readable form but pass through unchanged in the
    // canonical form.
    const std::string sjis = "(\"\x83\x54\x83\x93\x83\x76\x83\x8B\")";  // サンプル
    EXPECT_EQ(show(sjis, false).out, "(\"\xE3\x82\xB5\xE3\x83\xB3\xE3\x83\x97\xE3\x83\xAB\")\n");
    EXPECT_EQ(show(sjis, true).out, sjis);
}

TEST_F(Show, SyntaxErrorsWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Places are line:column; a list never closed is reported where it begins, at the second
    // line's second column for " (dir".
    const Case cases[] = {
        {"((file (\"a\"))\n (dir", "data.txt:2:2: unbalanced parenthesis: the list that begins here is never closed"},
        {"(a))", "data.txt:1:4: unbalanced parenthesis: this \")\" closes no list"},
        {"\n\n  (. a)", "data.txt:3:4: dot must appear inter tokens"},
        {"(a . b . c)", "data.txt:1:8: dot must not appear twice or more"},
    };
    for (const Case& c : cases) {
        // Both forms report the error, with exit status 1 and nothing on stdout.
        for (bool canonical : {false, true}) {
            const ProgramResult r = show(c.text, canonical);
            EXPECT_EQ(r.exitStatus, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        }
    }
}

TEST_F(Show, NestingOfAnyDepth) {
    // 200000 nested lists must be read and written back; canonical output must equal the input
    // exactly.
    const std::size_t depth = 200000;
    const std::string text = std::string(depth, '(') + "x" + std::string(depth, ')');
    const ProgramResult canonical = show(text, true);
    EXPECT_EQ(canonical.exitStatus, 0);
    EXPECT_EQ(canonical.out, text);
    const std::string branches = "(a " + std::string(depth, '(') + "x" + std::string(depth, ')') + " b)";
    const ProgramResult readable = show(branches, false);
    EXPECT_EQ(readable.exitStatus, 0);
    // The readable form of a deep branch between two atoms must read back to the same data.
    EXPECT_EQ(show(readable.out, true).out, branches);
}

TEST_F(Show, AMissingFile) {
    const ProgramResult r = runPatchtool({"show", "nothing.log"}, dir.path());
    EXPECT_EQ(r.exitStatus, 1);
    // A file that cannot be read gives exit status 1 and names the file and the reason.
    EXPECT_TRUE(contains(r.err, "nothing.log cannot be opened: not found")) << r.err;
}

}  // namespace
