#include "platform/debugger.h"

#include <windows.h>

namespace platform {

bool isDebuggerPresent() { return IsDebuggerPresent() != FALSE; }

// Without a debugger the system offers its just-in-time debugger.
void debugBreak() { DebugBreak(); }

}  // namespace platform
