// The real tamblor program's exit status for every ending, the same whether
// the answer comes on standard input or the run is unattended (-silent).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/sample_product.h"
#include "updater/exit_status.h"

namespace {

// One row per way the program can end. The row's message is matched only as the start of the last
// box or message, so any detail printed after it does not matter. Only rows with unattended set
// are run again under -silent; the two declined rows are not.
struct Ending {
    const char* name;
    // Called after runEnding has written the standard list and patch files, so it can delete or
    // overwrite any of them (for example, writing "0.9" into VERSION).
    std::function<void(SampleProduct&)> arrange;
    const char* answer;    // on standard input, in the ordinary run
    int status;
    std::string message;   // the first line of the last message
    bool unattended;       // -silent can end this way as well
};

// Used for the endings that need the product exactly as runEnding leaves it.
void nothing(SampleProduct&) {}

const Ending kEndings[] = {
    {"completed", nothing, "y\n", ExitCompleted, "アップデートを完了しました。終了します。", true},
    {"declined", nothing, "n\n", ExitDeclined, "アップデートを中断します。", false},
    {"declined by the end of input", nothing, "", ExitDeclined, "アップデートを中断します。", false},
    {"not installed", [](SampleProduct& p) { std::filesystem::remove(p.install("VERSION")); }, "y\n",
     ExitNotInstalled, "「Sample」はインストールされていません。終了します。", true},
    {"other version", [](SampleProduct& p) { writeFile(p.install("VERSION"), "0.9"); }, "y\n",
     ExitOtherVersion, "このパッチは、インストールされているバージョン用ではありません。", true},
    {"settings missing", [](SampleProduct& p) { std::filesystem::remove(p.patch("patcher.ini")); }, "y\n",
     ExitSettingsRefused, "patcher.ini ファイルの読み込みに失敗しました:", true},
    {"settings invalid",
     [](SampleProduct& p) { writeFile(p.patch("patcher.ini"), "[setup]\nproduct_title=Sample\n"); }, "y\n",
     ExitSettingsRefused, "patcher.ini ファイルの読み込みに失敗しました:product_keyが空です:", true},
    {"log unreadable", [](SampleProduct& p) { writeFile(p.install("uninst.log"), "((file"); }, "y\n",
     ExitDataFileRefused, "uninst.log ファイルの読み込みに失敗しました。", true},
    {"list unreadable", [](SampleProduct& p) { p.writeList("(file (0 (\"a\" 1 2 3))"); }, "y\n",
     ExitDataFileRefused, "patcher.lst ファイルの読み込みに失敗しました。", true},
    {"list without group 0", [](SampleProduct& p) { p.writeList("(file (1 (\"game.exe\" 1 2 3)))"); },
     "y\n", ExitDataFileRefused, "ファイルリストにエラーがあります。", true},
    {"list entry leaving the folder",
     [](SampleProduct& p) { p.writeList("(file (0 (\"game.exe\" 0 0 0) (\"../x.dat\" 0 0 0)))"); }, "y\n",
     ExitDataFileRefused, "ファイルリストにエラーがあります。", true},
    {"folder not made", [](SampleProduct& p) { writeFile(p.install("data"), "a file in the way"); }, "y\n",
     ExitUpdateFailed, "ディレクトリの作成に失敗しました。", true},
    {"copy failed",
     [](SampleProduct& p) {
         // A read-only file already sits where the list's data/new.dat entry must be copied, so
         // that copy cannot replace it.
         writeFile(p.install("data/new.dat"), "read-only");
         makeReadOnly(p.install("data/new.dat"));
     },
     "y\n", ExitUpdateFailed, "ファイルのコピーに失敗しました。", true},
    {"log not saved", [](SampleProduct& p) { makeReadOnly(p.install("uninst.log")); }, "y\n",
     ExitUpdateFailed, "uninst.log ファイルの保存に失敗しました。", true},
    {"version not written", [](SampleProduct& p) { makeReadOnly(p.install("VERSION")); }, "y\n",
     ExitUpdateFailed, "VERSION ファイルの更新に失敗しました。", true},
};

// A fresh product for `ending`, the program run on it with `arguments`.
ProgramResult runEnding(const Ending& ending, const std::vector<std::string>& arguments,
                        const std::string& answer) {
    // A new SampleProduct for every call, so one row's damage never reaches the next row.
    SampleProduct product;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(copyProgram(builtTamblor(), product.patch("tamblor")));
    // The shared list is group 0 with game.exe and data/new.dat. The second entry is what needs
    // the data folder, so "folder not made" and "copy failed" depend on it.
    product.writeList("(file (0 (\"game.exe\" 0 0 0) (\"data/new.dat\" 0 0 0)))");
    product.writePatchFile("game.exe", "game 1.1");
    product.writePatchFile("data/new.dat", "new");
    // Runs last, so the row's changes override the defaults written above.
    ending.arrange(product);
    // The copied program runs in the product's folder with the given arguments and the answer as
    // standard input. WINEPREFIX points at the product's own prefix.
    return runProgram({product.patch("tamblor"), arguments, answer, product.dir.path(),
                       {{"WINEPREFIX", product.prefix()}}});
}

// The text of the last box in the ordinary run's output: the lines after
// its "--- caption ---" header.
std::string lastBox(const std::string& err) {
    // rfind finds the last header. A header at the very start of err, with no newline before it,
    // is not found, and the result is "".
    const std::size_t header = err.rfind("\n--- ");
    if (header == std::string::npos) return "";
    // Searches from header + 1 to step past the newline before "---" and find the end of the
    // header line. For "x\n--- T ---\nA\nB\n" the result is "A\nB\n".
    const std::size_t text = err.find('\n', header + 1);
    return text == std::string::npos ? "" : err.substr(text + 1);
}

// The unattended run's last message: the "[message]" lines it ends with,
// without their time stamps and tags.
std::string lastMessage(const std::string& err) {
    // Walks err backwards one line at a time and stops at the first line without the tag. It
    // expects err to end in a newline, because each line is cut off one character before `end`.
    std::string message;
    std::size_t end = err.size();
    while (end > 0) {
        // Searching from end - 2 steps over the newline that ends the current line, to find the
        // one before it.
        const std::size_t start = err.rfind('\n', end - 2);
        const std::size_t lineStart = start == std::string::npos ? 0 : start + 1;
        const std::string line = err.substr(lineStart, end - 1 - lineStart);
        const std::size_t tag = line.find(" [message] ");
        if (tag == std::string::npos) break;
        // The 11 characters skipped are " [message] ". Adding each earlier line in front keeps the
        // lines in their original order. For "a\nT [message] x\nT [message] y\n" the result is
        // "x\ny".
        message = line.substr(tag + 11) + (message.empty() ? "" : "\n") + message;
        end = lineStart;
    }
    return message;
}

// rfind from position 0 can only match at position 0, so this is a prefix test.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Ordinary runs: each row gets its own answer on standard input, and its status and last box are
// checked. r.err is printed when a check fails.
TEST(ExitStatus, EveryEndingHasItsOwn) {
    for (const Ending& e : kEndings) {
        // Names the row in every failure message from this iteration.
        SCOPED_TRACE(e.name);
        const ProgramResult r = runEnding(e, {}, e.answer);
        EXPECT_EQ(r.exitStatus, e.status) << r.err;
        EXPECT_TRUE(startsWith(lastBox(r.err), e.message)) << r.err;
    }
}

// The same rows under -silent with empty standard input. The message is taken from the trailing
// "[message]" lines instead of a box.
TEST(ExitStatus, TheUnattendedRunEndsAlike) {
    for (const Ending& e : kEndings) {
        if (!e.unattended) continue;
        SCOPED_TRACE(e.name);
        const ProgramResult r = runEnding(e, {"-silent"}, "");
        EXPECT_EQ(r.exitStatus, e.status) << r.err;
        EXPECT_TRUE(startsWith(lastMessage(r.err), e.message)) << r.err;
    }
}

}  // namespace
