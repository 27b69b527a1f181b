// The unattended run in process: its switches, the lines its window gives
// for what the dialog would have shown, their time stamps and the log file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/posix/utf8.h"
#include "tests/support/sample_product.h"
#include "tests/support/scratch_dir.h"
#include "updater/exit_status.h"
#include "updater/tamblor_app.h"
#include "updater/unattended_log.h"
#include "updater/unattended_options.h"
#include "updater/unattended_window.h"

namespace {

using platform::fromUtf8;
using platform::toUtf8;

// -silent and -log= are matched case-sensitively and whole, and -log= takes the rest of the
// argument, spaces and backslashes included. A later -log replaces an earlier one, "-log="
// requests a log with an empty path, "-log" alone requests nothing, and the scan stops at the
// first argument without a dash.
TEST(UnattendedOptions, FoundByTheScanOfLeadingDashArguments) {
    const struct {
        std::vector<std::u16string> arguments;
        bool silent;
        bool log;
        std::u16string logPath;
    } cases[] = {
        {{}, false, false, u""},
        {{u"-silent"}, true, false, u""},
        {{u"-SILENT"}, false, false, u""},
        {{u"-silently"}, false, false, u""},
        {{u"-debugbreak", u"-silent"}, true, false, u""},
        {{u"file", u"-silent"}, false, false, u""},  // the scan stops at "file"
        {{u"-silent", u"file", u"-log=a.log"}, true, false, u""},
        {{u"-log=a.log"}, false, true, u"a.log"},
        {{u"-silent", u"-log=C:\\logs\\run 1.log"}, true, true, u"C:\\logs\\run 1.log"},
        {{u"-log=a", u"-silent", u"-log=b"}, true, true, u"b"},
        {{u"-log="}, false, true, u""},
        {{u"-log"}, false, false, u""},
        {{u"-LOG=a"}, false, false, u""},
    };
    for (const auto& c : cases) {
        std::string trace;
        // The arguments joined by spaces name the failing case.
        for (const std::u16string& a : c.arguments) trace += toUtf8(a) + " ";
        SCOPED_TRACE(trace);
        const UnattendedOptions options = scanUnattendedOptions(c.arguments);
        EXPECT_EQ(options.silent, c.silent);
        EXPECT_EQ(options.logRequested, c.log);
        // Compared as UTF-8 so a failure prints readable text.
        EXPECT_EQ(toUtf8(options.logPath), toUtf8(c.logPath));
    }
}

// One instant, 12:00 UTC, in zones east and west, with offsets that include minutes. A POSIX TZ
// sign is inverted, so "JST-9" gives 21:00 +09:00 and "NST3:30" gives 08:30 -03:30.
TEST(TimeStamp, LocalTimeWithItsOffset) {
    // TZ is process-wide and is restored at the end; the value is copied because setenv may
    // invalidate the pointer getenv returned.
    const char* savedZone = std::getenv("TZ");
    const std::string saved = savedZone ? savedZone : "";
    const struct {
        const char* zone;
        std::time_t time;
        const char* stamp;
    } cases[] = {
        {"UTC0", 0, "1970-01-01 00:00:00 +00:00"},
        {"JST-9", 1765800000, "2025-12-15 21:00:00 +09:00"},
        {"EST5", 1765800000, "2025-12-15 07:00:00 -05:00"},
        {"NPT-5:45", 1765800000, "2025-12-15 17:45:00 +05:45"},
        {"NST3:30", 1765800000, "2025-12-15 08:30:00 -03:30"},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        // tzset makes the C library reread TZ; without it local time could still use the previous
        // zone.
        tzset();
        EXPECT_EQ(toUtf8(timeStamp(c.time)), c.stamp) << c.zone;
    }
    if (savedZone) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(UnattendedLog, AppendsStampedLinesToTheFile) {
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("run.log"), "an earlier run\n"));
    {
        UnattendedLog log;
        std::u16string failure;
        ASSERT_TRUE(log.openFile(fromUtf8(dir.file("run.log")), failure)) << toUtf8(failure);
        log.writeLine(u"[status] 状態：完了");
        log.writeLine(u"[message] 終了します。");
    }
    // The earlier content stays first, and each line follows its own stamp and ends with '\n'.
    const std::regex expected(
        "an earlier run\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d\\d:\\d\\d \\[status\\] 状態：完了\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d\\d:\\d\\d \\[message\\] 終了します。\n");
    const std::string written = readFile(dir.file("run.log"));
    EXPECT_TRUE(std::regex_match(written, expected)) << written;
}

// Each failure text is a fixed prefix, the reason, a colon and the path as given; an empty path
// leaves nothing after the last colon.
TEST(UnattendedLog, AFileThatCannotBeOpenedIsToldWithItsReason) {
    ScratchDir dir;
    const struct {
        const char* name;
        std::string path;
        std::string failure;
    } cases[] = {
        {"missing folder", dir.file("missing/run.log"),
         "ログファイルを開けませんでした:指定されたパスが見つかりません。:" + dir.file("missing/run.log")},
        {"a folder", dir.path(), "ログファイルを開けませんでした:アクセスが拒否されました。:" + dir.path()},
        {"no name", "", "ログファイルを開けませんでした:指定されたパスが見つかりません。:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedLog log;
        std::u16string failure;
        EXPECT_FALSE(log.openFile(fromUtf8(c.path), failure));
        EXPECT_EQ(toUtf8(failure), c.failure);
    }
}

bool gatePasses() { return true; }
bool gateRefuses() { return false; }

// The whole program on the unattended window, against a scratch product.
class UnattendedRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefix is where the run finds the installed product; TearDown removes the variable
        // again.
        setenv("WINEPREFIX", product.prefix().c_str(), 1);
        product.writeList("(file (0 (\"data/a.dat\" 0 0 0) (\"b.dat\" 0 0 0)))");
        product.writePatchFile("data/a.dat", "A");
        product.writePatchFile("b.dat", "B");
    }
    void TearDown() override { unsetenv("WINEPREFIX"); }

    // The lines of a run with `gate`, and its exit status.
    std::vector<std::string> run(bool (*gate)() = gatePasses) {
        std::vector<std::string> lines;
        // Each line the window would show reaches this callback and is kept as UTF-8.
        UnattendedWindow window([&lines](const std::u16string& line) { lines.push_back(toUtf8(line)); });
        CTamblorApp app(window, gate);
        // The patch folder holds patcher.ini, so the settings come from the scratch product.
        app.m_programFolder = fromUtf8(product.patch());
        // InitInstance reports false in every run here, finished or not; the outcome is read from
        // exitStatus.
        EXPECT_FALSE(app.InitInstance({u"-silent"}));
        status = app.exitStatus();
        return lines;
    }

    SampleProduct product;
    // -1 until a run sets it, so a run that never got this far shows up.
    int status = -1;
};

// The question is answered Yes with no input, and the tagged lines match the end-to-end run; the
// subfolder path is shown with a backslash.
TEST_F(UnattendedRun, AnswersYesAndTellsEverythingAsLines) {
    EXPECT_EQ(run(), (std::vector<std::string>{
                         "[title] Sample アップデータ",
                         "[status] 状態：確認中",
                         "[question] アップデートを開始しますか？",
                         "[answer] Yes",
                         "[status] 状態：ファイルのコピー中",
                         "[progress] data\\a.dat",
                         "[progress] b.dat",
                         "[status] 状態：完了",
                         "[message] アップデートを完了しました。終了します。",
                     }));
    EXPECT_EQ(status, ExitCompleted);
    EXPECT_EQ(readFile(product.install("VERSION")), "1.1");
    EXPECT_EQ(readFile(product.install("data/a.dat")), "A");
}

TEST_F(UnattendedRun, AMessageOfSeveralLinesGivesATaggedLineEach) {
    // A read-only installed b.dat makes its copy fail, so the run stops after data/a.dat.
    writeFile(product.install("b.dat"), "installed, read-only");
    makeReadOnly(product.install("b.dat"));
    const std::vector<std::string> lines = run();
    // Only the last five lines are checked: the stopped status, then one [message] line for each
    // line of the message, ending with the source and target paths.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{
                  "[status] 状態：中断",
                  "[message] ファイルのコピーに失敗しました。",
                  "[message] アップデートを中断して終了します。",
                  "[message] " + product.patch("files/b.dat"),
                  "[message] C:/Games/Sample/b.dat",
              }));
    EXPECT_EQ(status, ExitUpdateFailed);
}

TEST_F(UnattendedRun, BeforeTheWindowWouldShowOnlyTheMessageIsTold) {
    // Refused rights end before the dialog, with status 9.
    EXPECT_EQ(run(gateRefuses), (std::vector<std::string>{
                                    "[message] セットアップを続行するには、Administator権限が必要です。",
                                    "[message] 終了します",
                                }));
    EXPECT_EQ(status, ExitNoRights);

    // Settings that cannot be read: the window never shows, nor its title.
    std::filesystem::remove(product.patch("patcher.ini"));
    EXPECT_EQ(run(), (std::vector<std::string>{
                         "[message] patcher.ini ファイルの読み込みに失敗しました:ファイルオープンに失敗:" +
                             product.patch("patcher.ini"),
                     }));
    EXPECT_EQ(status, ExitSettingsRefused);
}

}  // namespace
