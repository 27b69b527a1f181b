/*
 * Writes a fixed 21-unit prefix of level name and zero-padded tick, then formats the message right
 * behind it in the rest of the buffer.
 */
#include "runtime/log_line.h"

#include "runtime/wide_format.h"

const char16_t* logLevelName(LogLevel level) {
    switch (level) {
        case LOG_TRACE: return u"TRACE";
        case LOG_DEBUG: return u"DEBUG";
        case LOG_WARN: return u"WARN ";
        case LOG_ERROR: return u"ERROR";
        case LOG_FATAL: return u"FATAL";
    }
    return u"?????";
}

std::size_t formatLogLine(char16_t* buffer, std::size_t capacity, LogLevel level,
                          std::uint32_t tick, const char16_t* format, va_list args) {
    if (capacity <= kLogPrefixLength) {
        if (capacity > 0) buffer[0] = u'\0';
        return 0;
    }
    // Capacity 22 fits exactly the prefix and its NUL; the message then overwrites that NUL.
    const std::size_t prefix = formatWideArgs(buffer, kLogPrefixLength + 1, u"[%5s] [%010u] ",
                                              logLevelName(level), static_cast<unsigned>(tick));
    return prefix + formatWide(buffer + prefix, capacity - prefix, format, args);
}
