// The launcher core on a scripted window, with a scratch program folder, a
// lock folder of its own and recorded calls of the system services.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/veskin_app.h"
#include "platform/posix/utf8.h"
#include "tests/launcher/scripted_menu_window.h"
#include "tests/support/scratch_dir.h"

// The arguments of one recorded shellExecute call.
struct StartCall {
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
    platform::NativeWindow owner;
};

class LauncherTest : public ::testing::Test {
protected:
    // The mutex folder variable points named mutexes at this test's own lock folder. Each service
    // is a lambda that captures this and reads fixture fields when called, so a test may change
    // adminGate, startError, debuggerPresent or programFolder at any time before the call.
    void SetUp() override {
        setenv("PLATFORM_MUTEX_DIR", locks.path().c_str(), 1);
        programFolder = platform::fromUtf8(folder.path());
        services.adminGatePasses = [this] { return adminGate; };
        // Records the name, then creates a real named mutex, so two creators in one test really
        // collide.
        services.createMutex = [this](const std::u16string& name, unsigned* lastError) {
            mutexNames.push_back(name);
            return platform::createNamedMutex(name, lastError);
        };
        // Records the wait without waiting, and onSleep lets a test act between attempts.
        services.sleep = [this](unsigned ms) {
            sleeps.push_back(ms);
            if (onSleep) onSleep();
        };
        services.programFolder = [this] { return programFolder; };
        services.isDebuggerPresent = [this] { return debuggerPresent; };
        // Reports success exactly when startError is zero.
        services.shellExecute = [this](platform::NativeWindow owner, const std::u16string& file,
                                       const std::u16string& parameters,
                                       const std::u16string& directory, unsigned* error) {
            starts.push_back({file, parameters, directory, owner});
            *error = startError;
            return startError == 0;
        };
    }
    // Removes the variable so it does not outlive this test.
    void TearDown() override { unsetenv("PLATFORM_MUTEX_DIR"); }

    // The default text is a [setup] section whose product title is Sample.
    void writeSettings(const std::string& text = "[setup]\nproduct_title=Sample\nproduct_key=K\n"
                                                 "old_version_key=1.0\nnew_version_key=1.1\n"
                                                 "patch_root=files\n") {
        ASSERT_TRUE(writeFile(folder.file("patcher.ini"), text));
    }

    ScratchDir folder;
    ScratchDir locks;
    LauncherPlatform services;
    ScriptedMenuWindow window;

    bool adminGate = true;
    bool debuggerPresent = false;
    unsigned startError = 0;
    std::u16string programFolder;
    std::function<void()> onSleep;

    std::vector<std::u16string> mutexNames;
    std::vector<unsigned> sleeps;
    std::vector<StartCall> starts;
};
