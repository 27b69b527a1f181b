// The system services the launcher calls, gathered so that tests can put
// their own in place of single ones. The defaults are the platform's.
#pragma once

#include <functional>
#include <string>

#include "platform/mutex.h"
#include "platform/process.h"

struct LauncherPlatform {
    // True when the user may go on (administrator gate).
    std::function<bool()> adminGatePasses;
    std::function<platform::NamedMutex(const std::u16string& name, unsigned* lastError)> createMutex;
    std::function<void(unsigned milliseconds)> sleep;
    // Folder of the running program in the system's form.
    std::function<std::u16string()> programFolder;
    std::function<bool()> isDebuggerPresent;
    std::function<bool(platform::NativeWindow owner, const std::u16string& file,
                       const std::u16string& parameters, const std::u16string& directory,
                       unsigned* error)>
        shellExecute;
};

// Every service from the platform.
LauncherPlatform systemLauncherPlatform();
