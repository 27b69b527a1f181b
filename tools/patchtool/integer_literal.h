// What an integer in a data file's text says, before the reader keeps the
// low 32 bits of it (so 4294967297 reads as 1, silently).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads the integer written at `offset` of `text` (decimal with an
// optional sign, or 0x hexadecimal) into `value`, clamped to the 64-bit
// range. True when it fits the reader's signed 32 bits: a decimal within
// -2147483648..2147483647 or at most eight hexadecimal digits; character
// codes (#\c, #uXXXX) always fit.
bool integerFits(std::u16string_view text, std::size_t offset, std::int64_t& value);
