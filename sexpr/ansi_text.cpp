// The narrow text of data files is in the system's ANSI code page.
#include <cstring>

#include "platform/codepage.h"
#include "sexpr/data_file.h"

std::u16string ansiToWide(const std::uint8_t* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0) return std::u16string();
    // No byte of a character other than NUL is 0 in this code page, so
    // cutting the bytes gives the text cut at its first NUL character.
    const void* nul = std::memchr(bytes, 0, count);
    if (nul != nullptr) count = static_cast<const std::uint8_t*>(nul) - bytes;
    return platform::multiByteToWide(reinterpret_cast<const char*>(bytes), count);
}

std::u16string bytesToWide(const ByteArray& bytes) {
    return ansiToWide(bytes.data(), bytes.size());
}

std::string wideToAnsi(std::u16string_view text) {
    if (text.empty()) return std::string();
    return platform::wideToMultiByte(text.data(), text.size());
}
