// The real tamblor program run unattended: -silent with and without
// -log=FILE, a log file that cannot be opened, and the arguments that stay
// ignored.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/sample_product.h"

namespace {

// Every line of an unattended run: time stamp, tag, text.
const std::regex kLine("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d\\d:\\d\\d \\[[a-z]+\\] .*");

// The lines of a run once time stamps are cut; progress paths come out with backslashes, although
// the file list names "data/new.dat".
const std::vector<std::string> kRunLines = {
    "[title] Sample アップデータ",
    "[status] 状態：確認中",
    "[question] アップデートを開始しますか？",
    "[answer] Yes",
    "[status] 状態：ファイルのコピー中",
    "[progress] game.exe",
    "[progress] data\\new.dat",
    "[status] 状態：完了",
    "[message] アップデートを完了しました。終了します。",
};

// Splits on '\n'; a final line without a newline is kept and a trailing newline adds no empty
// line, so "a\nb" and "a\nb\n" both give {"a", "b"}.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The lines without their time stamps; a line that is not of the unattended
// form stays whole, so that a comparison shows it.
std::vector<std::string> unstamped(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(text)) {
        // For a stamped line, the cut starts just after the first " [", which can only be the one
        // before the tag because the stamp holds no bracket: "… +09:00 [status] x" becomes
        // "[status] x".
        lines.push_back(std::regex_match(line, kLine) ? line.substr(line.find(" [") + 1) : line);
    }
    return lines;
}

class Unattended : public ::testing::Test {
protected:
    void SetUp() override {
        // Copying the program into the patch folder makes that its program folder, where its
        // settings are read.
        ASSERT_TRUE(copyProgram(builtTamblor(), product.patch("tamblor")));
        product.writeList("(file (0 (\"game.exe\" 0 0 0) (\"data/new.dat\" 0 0 0)))");
        product.writePatchFile("game.exe", "game 1.1");
        product.writePatchFile("data/new.dat", "new");
    }
    ProgramResult run(const std::vector<std::string>& arguments, const std::string& input = "") {
        // Every run works in the product folder, which is what a relative -log path resolves
        // against, with the product's prefix as WINEPREFIX so the installation is found.
        return runProgram({product.patch("tamblor"), arguments, input, product.dir.path(),
                           {{"WINEPREFIX", product.prefix()}}});
    }
    SampleProduct product;
};

TEST_F(Unattended, SilentAnswersYesWithoutReadingInput) {
    // "n" on standard input would decline an ordinary run.
    const ProgramResult r = run({"-silent"}, "n\n");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(unstamped(r.err), kRunLines);
    EXPECT_EQ(r.err.find('\r'), std::string::npos);  // no status line on a pipe
    // The update really ran: VERSION now reads 1.1 and the new file is in place.
    EXPECT_EQ(readFile(product.install("VERSION")), "1.1");
    EXPECT_EQ(readFile(product.install("data/new.dat")), "new");
}

TEST_F(Unattended, TheLogFileGetsTheSameLinesAfterWhatItHeld) {
    const struct {
        const char* name;
        std::string argument;
        std::string file;
    } cases[] = {
        {"absolute", "-log=" + product.dir.file("logs/run.log"), product.dir.file("logs/run.log")},
        {"relative to the working folder", "-log=relative.log", product.dir.file("relative.log")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases start from the same installed version, since the first case's run leaves 1.1
        // behind.
        writeFile(product.install("VERSION"), "1.0");
        ASSERT_TRUE(writeFile(c.file, "an earlier run\n"));
        const ProgramResult r = run({"-silent", c.argument});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        // The file keeps what it held and gets exactly the bytes written to standard error, stamps
        // included.
        EXPECT_EQ(readFile(c.file), "an earlier run\n" + r.err);
        EXPECT_EQ(unstamped(r.err), kRunLines);
    }
}

// A missing parent folder, a folder, and an empty name; each ends with status 1 and one error
// line.
TEST_F(Unattended, ALogFileThatCannotBeOpenedEndsBeforeAnythingIsTouched) {
    const struct {
        const char* name;
        std::string argument;
        std::string reason;
    } cases[] = {
        {"missing folder", "-log=" + product.dir.file("missing/run.log"),
         "指定されたパスが見つかりません。:" + product.dir.file("missing/run.log")},
        {"a folder", "-log=" + product.dir.path(), "アクセスが拒否されました。:" + product.dir.path()},
        {"no name", "-log=", "指定されたパスが見つかりません。:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A snapshot of the whole product tree; comparing it afterwards shows the log was opened
        // before any file was touched.
        const auto before = treeOf(product.dir.path());
        const ProgramResult r = run({"-silent", c.argument});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(unstamped(r.err),
                  std::vector<std::string>{"[error] ログファイルを開けませんでした:" + c.reason});
        EXPECT_EQ(treeChanges(before, treeOf(product.dir.path())), "");
    }
}

TEST_F(Unattended, OtherArgumentsLeaveTheOrdinaryRunAsItIs) {
    // The baseline: an ordinary run declined with "n" exits with 2, and each ignored variant must
    // match its standard error and output byte for byte.
    const ProgramResult plain = run({}, "n\n");
    ASSERT_EQ(plain.exitStatus, 2) << plain.err;
    const std::vector<std::string> ignored[] = {
        {"file", "-silent"},      // the scan stops at the first argument without "-"
        {"-SILENT"},
        {"-silently"},
        {"-log=ignored.log"},     // a log only with -silent
        {"-x", "-log=ignored.log", "-debugbreakx"},
    };
    for (const auto& arguments : ignored) {
        SCOPED_TRACE(arguments[0]);
        const ProgramResult r = run(arguments, "n\n");
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(r.err, plain.err);
        EXPECT_EQ(r.out, plain.out);
        // -log=ignored.log without -silent must not create the file.
        EXPECT_FALSE(fileExists(product.dir.file("ignored.log")));
    }
}

}  // namespace
