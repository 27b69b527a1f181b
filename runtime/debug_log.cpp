#include "runtime/debug_log.h"

#include <cstdarg>

#include "platform/debug_output.h"
#include "runtime/log_line.h"

namespace {

// One buffer per thread, so that lines of different threads never share
// storage and no lock is needed; an enabled line allocates nothing.
thread_local char16_t t_line[kLogLineCapacity];

}  // namespace

void debugLog(LogLevel level, const char16_t* format, ...) {
    if ((level & LOG_ENABLED_LEVELS) == 0) return;
    const std::uint32_t tick = platform::tickCount();
    va_list args;
    va_start(args, format);
    formatLogLine(t_line, kLogLineCapacity, level, tick, format, args);
    va_end(args);
    // The finished line is passed as plain text: a "%" from an argument is
    // never read as a format again.
    platform::writeStandardOutput(t_line);
    platform::writeDebuggerOutput(t_line);
}
