// Debugger presence through the kernel's record of our tracer.
#include "platform/debugger.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {

bool isDebuggerPresent() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
    return false;
}

void debugBreak() {
    if (isDebuggerPresent()) {
        raise(SIGTRAP);
        return;
    }
    // Windows would offer a just-in-time debugger here; we carry on.
    std::fputs("debugBreak: no debugger is attached; going on\n", stderr);
}

}  // namespace platform
