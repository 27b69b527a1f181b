// printf-like formatting over UTF-16 into a caller's fixed buffer, without
// heap allocation. The C library's wide printf works on wchar_t, which is
// not 16 bits everywhere, so the diagnostics bring their own.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats `format` with `args` into `out`, which has room for `capacity`
// units including the terminating NUL (capacity 0: nothing is written).
// Output that does not fit is cut off, never split inside a surrogate pair;
// the result is always NUL-terminated. Returns the number of units stored
// before the NUL.
//
// Conversions: %s (const char16_t*, "(null)" for a null pointer; "%ls" is
// the same), %c (a UTF-16 unit passed as int), %d %i (signed), %u %x %X
// (unsigned), %% (a percent sign). Length modifiers: l (long), ll (long
// long), z (size_t). Flags "-", "0", "+", " " and "#" (0x prefix for %x);
// width and precision as numbers or "*" (taken from the arguments). An
// unknown conversion is copied to the output as written.
std::size_t formatWide(char16_t* out, std::size_t capacity, const char16_t* format,
                       va_list args);

// The same with the arguments given directly.
std::size_t formatWideArgs(char16_t* out, std::size_t capacity, const char16_t* format, ...);
