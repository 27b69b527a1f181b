// The narrow text of data files is in the system's ANSI code page.
#include "platform/codepage.h"
#include "sexpr/data_file.h"

std::u16string ansiToWide(const std::uint8_t* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0) return std::u16string();
    std::u16string text =
        platform::multiByteToWide(reinterpret_cast<const char*>(bytes), count);
    const std::size_t nul = text.find(u'\0');
    if (nul != std::u16string::npos) text.resize(nul);
    return text;
}

std::u16string bytesToWide(const ByteArray& bytes) {
    return ansiToWide(bytes.data(), bytes.size());
}

std::string wideToAnsi(const std::u16string& text) {
    if (text.empty()) return std::string();
    return platform::wideToMultiByte(text.data(), text.size());
}
