// Diagnostic lines: "[LEVEL] [tick] message" to standard output and to the
// debugger's output. Only the levels in LOG_ENABLED_LEVELS are written.
#pragma once

enum LogLevel : unsigned {
    LOG_TRACE = 1,
    LOG_DEBUG = 2,
    LOG_WARN = 4,
    LOG_ERROR = 8,
    LOG_FATAL = 16,
};

constexpr unsigned LOG_ENABLED_LEVELS = LOG_WARN | LOG_ERROR | LOG_FATAL;

// `format` is printf-like over UTF-16: %s takes a const char16_t* (use
// .c_str() of a std::u16string), %d/%u/%x take int/unsigned, %lld takes
// long long, %c a char16_t passed as int, %% a percent sign; flags, width
// and precision as in printf. A message longer than the line buffer is cut
// to fit. No line break is added.
void debugLog(LogLevel level, const char16_t* format, ...);
