// Diagnostic lines on POSIX: standard output in UTF-8; no debugger output.
#include "platform/debug_output.h"

#include <time.h>

#include <cstdio>
#include <string>

#include "platform/posix/utf8.h"

namespace platform {

void writeStandardOutput(const char16_t* line) {
    if (line == nullptr) return;
    // Through stdio, so that the lines keep their order with the terminal
    // window's output; flushed at once, since a warning is often the last
    // thing a failing program says.
    const std::string text = toUtf8(line);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void writeDebuggerOutput(const char16_t*) {}

std::uint32_t tickCount() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t milliseconds =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace platform
