/*
 * Tests CVeskinApp's startup: the administrator gate, the single-instance named mutex with its
 * retries, the menu window that follows and the exit status. Named mutexes are real and live in
 * the fixture's lock folder, so holdMutex takes one exactly as another launcher would. The
 * recorded sleep service never waits, so five retries run at once. CreateSingleInstanceMutex is
 * also driven through a replaced createMutex that scripts each system answer. The scripted answers
 * map to owned, busy or failed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

#include "launcher/veskin_app.h"
#include "platform/program_path.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

// The name the app is shown to create in the test below.
constexpr char16_t kMutexName[] = u"__st_menu_setup__";
// The warning boxes add set-foreground to OK and the warning icon.
constexpr unsigned kWarningStyle = platform::kMbOk | platform::kMbIconWarning | platform::kMbSetForeground;

using VeskinAppTest = LauncherTest;

platform::NamedMutex holdMutex() {
    // Starts nonzero so the expectation proves the call set it to 0 for a new mutex.
    unsigned lastError = 1;
    platform::NamedMutex held = platform::createNamedMutex(kMutexName, &lastError);
    EXPECT_EQ(lastError, 0u);
    return held;
}

// The gate is checked before any mutex is made; InitInstance returns false and the exit status is
// 1.
TEST_F(VeskinAppTest, ARefusedAdministratorStopsBeforeTheMutex) {
    adminGate = false;
    CVeskinApp app(window, services);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(mutexNames.empty());
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].caption, platform::programBaseName());
    EXPECT_EQ(window.boxes[0].text, u"セットアップを続行するには、Administator権限が必要です。\n終了します");
    // MB_OK names no icon: the framework adds the exclamation mark.
    EXPECT_EQ(window.boxes[0].style, platform::kMbOk | platform::kMbIconWarning);
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(app.exitStatus(), 1);
}

// InitInstance returns false even though the window was shown. The mutex stays held after it
// returns, so a second creation reports that it already exists.
TEST_F(VeskinAppTest, TheFirstLauncherOwnsTheMutexAndShowsItsWindow) {
    writeSettings();
    CVeskinApp app(window, services);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(mutexNames, std::vector<std::u16string>{kMutexName});
    EXPECT_TRUE(sleeps.empty());
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.boxes.empty());
    // Held until the process ends: a second creator sees it.
    EXPECT_TRUE(app.m_hMutex.isValid());
    unsigned lastError = 0;
    platform::NamedMutex second = platform::createNamedMutex(kMutexName, &lastError);
    EXPECT_EQ(lastError, platform::kErrorAlreadyExists);
}

// Five attempts, each followed by a 1000 ms sleep, the last one included, then the warning box and
// exit status 1.
TEST_F(VeskinAppTest, ABusyMutexIsTriedFiveTimesOneSecondApart) {
    platform::NamedMutex first = holdMutex();
    CVeskinApp app(window, services);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(mutexNames.size(), 5u);
    EXPECT_EQ(sleeps, std::vector<unsigned>(5, 1000));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].caption, platform::programBaseName());
    EXPECT_EQ(window.boxes[0].text, u"他のセットアップのプロセスの実行中です。\n終了します");
    EXPECT_EQ(window.boxes[0].style, kWarningStyle);
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(app.m_hMutex.isValid());
    EXPECT_EQ(app.exitStatus(), 1);
}

// The held mutex is closed during the second sleep, so the third attempt owns it: three names, two
// sleeps.
TEST_F(VeskinAppTest, TheLauncherGoesOnWhenTheFirstEndsWithinTheWait) {
    writeSettings();
    platform::NamedMutex first = holdMutex();
    onSleep = [&] {
        if (sleeps.size() == 2) first.close();
    };
    CVeskinApp app(window, services);
    app.InitInstance();
    EXPECT_EQ(mutexNames.size(), 3u);
    EXPECT_EQ(sleeps.size(), 2u);
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(app.m_hMutex.isValid());
}

// A directory where the lock belongs makes creation fail with no handle; that failure is not
// retried and has its own message.
TEST_F(VeskinAppTest, ANameTakenByAnotherObjectFailsAtOnce) {
    ASSERT_EQ(mkdir(locks.file("__st_menu_setup__").c_str(), 0700), 0);
    CVeskinApp app(window, services);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(mutexNames.size(), 1u);
    EXPECT_TRUE(sleeps.empty());
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, u"Mutexの作成に失敗しました。\n終了します。");
    EXPECT_EQ(window.boxes[0].style, kWarningStyle);
    EXPECT_FALSE(window.visible);
}

// Asking again with an owned handle succeeds, because the held handle is released before the new
// attempt. A failed attempt leaves the handle invalid.
TEST_F(VeskinAppTest, CreateSingleInstanceMutexClearsTheHandleFirst) {
    CVeskinApp app(window, services);
    platform::NamedMutex handle;
    ASSERT_EQ(app.CreateSingleInstanceMutex(u"other", handle), MutexOwned);
    ASSERT_TRUE(handle.isValid());
    // The old handle goes before the new attempt: the name is free again.
    EXPECT_EQ(app.CreateSingleInstanceMutex(u"other", handle), MutexOwned);
    EXPECT_EQ(app.CreateSingleInstanceMutex(u"bad/name", handle), MutexFailed);
    EXPECT_FALSE(handle.isValid());
}

// What the system answers to one attempt: a handle or none, and the last
// error right after the call.
struct MutexAnswer {
    // Whether a handle comes back, and the last error reported with it.
    bool handle;
    unsigned lastError;
};

// Trace of "free on the third attempt": 183 leads to a sleep, 1 to another, 0 to owned, so two
// sleeps and three calls. A missing handle ends the attempts at once, and any nonzero error with a
// handle leads to a retry.
TEST_F(VeskinAppTest, CreateSingleInstanceMutexFollowsTheSystemsAnswers) {
    struct Case {
        const char* name;
        std::vector<MutexAnswer> answers;
        MutexResult expected;
        std::size_t sleepsExpected;
    };
    const Case cases[] = {
        {"new at once", {{true, 0}}, MutexOwned, 0},
        {"no handle at once", {{false, 2}}, MutexFailed, 0},
        {"already exists five times", std::vector<MutexAnswer>(5, {true, 183}), MutexBusy, 5},
        // Any report after a handle means another holder, not just 183.
        {"another code five times", std::vector<MutexAnswer>(5, {true, 5}), MutexBusy, 5},
        {"free on the third attempt", {{true, 183}, {true, 1}, {true, 0}}, MutexOwned, 2},
        {"no handle on the second attempt", {{true, 183}, {false, 6}}, MutexFailed, 1},
        {"free only on the fifth attempt", {{true, 183}, {true, 183}, {true, 183}, {true, 183}, {true, 0}},
         MutexOwned, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sleeps.clear();
        std::size_t calls = 0;
        services.createMutex = [&](const std::u16string&, unsigned* lastError) {
            // at() throws if the app calls more times than scripted.
            const MutexAnswer answer = c.answers.at(calls);
            // A real handle on a name of its own stands for the system's.
            unsigned ignored = 0;
            platform::NamedMutex handle;
            if (answer.handle) {
                // A distinct name per call ('a' plus the call count) keeps these handles from
                // colliding with one another or with kMutexName.
                const char16_t suffix = static_cast<char16_t>(u'a' + calls);
                handle = platform::createNamedMutex(u"scripted" + std::u16string(1, suffix), &ignored);
            }
            ++calls;
            *lastError = answer.lastError;
            return handle;
        };
        CVeskinApp app(window, services);
        platform::NamedMutex handle;
        EXPECT_EQ(app.CreateSingleInstanceMutex(kMutexName, handle), c.expected);
        EXPECT_EQ(calls, c.answers.size());
        EXPECT_EQ(sleeps, std::vector<unsigned>(c.sleepsExpected, 1000));
        // A handle is kept only when the result is MutexOwned.
        EXPECT_EQ(handle.isValid(), c.expected == MutexOwned);
    }
}

// Ok starts the updater and gives status 0. The mutex is then released so the second app, on a
// fresh window whose script is Cancel, can own it and exit with 1.
TEST_F(VeskinAppTest, TheExitStatusTellsWhetherTheUpdaterWasStarted) {
    writeSettings();
    window.commands = {platform::MenuWindow::Command::Ok};
    CVeskinApp started(window, services);
    started.InitInstance();
    EXPECT_EQ(started.exitStatus(), 0);
    started.m_hMutex.close();

    ScriptedMenuWindow closing;
    closing.commands = {platform::MenuWindow::Command::Cancel};
    CVeskinApp cancelled(closing, services);
    cancelled.InitInstance();
    EXPECT_EQ(cancelled.exitStatus(), 1);
}

}  // namespace
