// The two outputs of diagnostic lines, and the system tick count.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Writes `line` to standard output exactly as given (no formatting; POSIX:
// as UTF-8, flushed at once).
void writeStandardOutput(const char16_t* line);

// Passes `line` to the debugger's output (OutputDebugStringW on Windows;
// nothing listens on POSIX unless the backend is told otherwise).
void writeDebuggerOutput(const char16_t* line);

// Milliseconds since the system started, wrapping at 2^32.
std::uint32_t tickCount();

}  // namespace platform
