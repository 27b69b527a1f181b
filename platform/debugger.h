// Debugger presence and breakpoints.
#pragma once

namespace platform {

// True when a debugger is attached (on Linux: a tracer).
bool isDebuggerPresent();

// Breaks into an attached debugger. Without one, Windows would offer a
// just-in-time debugger; the POSIX backend says so on standard error and
// goes on instead of killing the process.
void debugBreak();

}  // namespace platform
