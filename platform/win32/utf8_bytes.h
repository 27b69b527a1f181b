// UTF-16 text as UTF-8 bytes, for what this backend writes to files and
// pipes that scripts read. Internal to this backend.
#pragma once

#include <windows.h>

#include <climits>
#include <string>

namespace platform::win32 {

// Lone surrogates become U+FFFD, as the system converts them.
inline std::string utf8Bytes(const std::u16string& text) {
    if (text.empty() || text.size() > INT_MAX / 3) return std::string();
    const auto* units = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, units, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

}  // namespace platform::win32
