// Integer conversions of the reader, with the results the C library's
// formatted input gives for "%d" and "%x" on this platform (glibc, 64-bit
// long): the text is converted like strtol/strtoul into 64 bits, clamped
// at the 64-bit limits, and the low 32 bits are kept. So 4294967297 reads
// as 1, 99999999999999999999 as -1, -99999999999999999999 as 0, 0xFFFFFFFF
// as -1, 0x123456789 as 0x23456789, and "0x" without a digit as 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tokenizer {

// "%d" of `chars[0..count)`: optional sign, then decimal digits.
std::int32_t convertDecimal(const char16_t* chars, std::size_t count);

// "%x" of `chars[0..count)`: leading white space, optional sign, optional
// "0x"/"0X", then hexadecimal digits; 0 when no number starts there.
std::int32_t convertHex(const char16_t* chars, std::size_t count);

}  // namespace tokenizer
