// How one debug log line is laid out: "[%5s] [%010u] " and the message.
// debugLog builds its lines with this; it is separate so that a line can be
// built into any buffer with a chosen tick count.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "runtime/debug_log.h"

// Length of the line prefix: "[", five letters, "] [", ten digits, "] ".
constexpr std::size_t kLogPrefixLength = 21;

// Units in each thread's line buffer, terminating NUL included.
constexpr std::size_t kLogLineCapacity = 10240;

// The five-letter name of `level` ("WARN " with a blank); "?????" for a
// value that is not one of the five levels.
const char16_t* logLevelName(LogLevel level);

// Writes the prefix for `level` and `tick` into `buffer` and formats the
// message (wide_format.h) right behind it. `capacity` counts units including
// the NUL; a buffer too small for the prefix gets an empty line. A message
// that does not fit is cut. Returns the length of the line.
std::size_t formatLogLine(char16_t* buffer, std::size_t capacity, LogLevel level,
                          std::uint32_t tick, const char16_t* format, va_list args);
