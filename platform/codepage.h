// Conversion between UTF-16 and the system's ANSI code page (on this system
// code page 932, Japanese Shift JIS in Microsoft's table).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The ANSI code page these conversions use.
unsigned ansiCodePage();

// `count` bytes to UTF-16, precomposed. Every byte is converted, NUL
// included; callers cut at NUL themselves. Invalid or unmapped byte
// sequences never fail the conversion: each becomes U+30FB. A lead byte
// followed by a byte that cannot be a trail byte (or by nothing) becomes
// U+30FB alone, and the next byte is converted on its own, so that a line
// feed or quote after it keeps its meaning; a lead and trail byte pair
// that the table lacks is one U+30FB. (Windows itself may take the byte
// after such a lead byte with it.)
std::u16string multiByteToWide(const char* bytes, std::size_t count);

// `count` UTF-16 units to the ANSI code page without best-fit mapping:
// every character the code page cannot represent (also a lone surrogate)
// becomes one space. A character is representable only when its bytes
// convert back to the same character (so U+00A5 YEN SIGN, U+2014 EM DASH,
// U+301C WAVE DASH become spaces); each half of a surrogate pair becomes a
// space, so a character beyond the BMP gives two.
std::string wideToMultiByte(const char16_t* text, std::size_t count);

}  // namespace platform
