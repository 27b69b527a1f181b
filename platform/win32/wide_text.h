// UTF-16 strings of the core as the W functions take them: wchar_t is 16
// bits on Windows, so the units pass unchanged. Internal to this backend.
#pragma once

#include <string>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t holds UTF-16 units on Windows");

namespace platform::win32 {

inline const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string fromWide(const wchar_t* text) {
    return text == nullptr ? std::u16string() : std::u16string(reinterpret_cast<const char16_t*>(text));
}

inline std::u16string fromWide(const wchar_t* text, std::size_t count) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), count);
}

// `path` with "\\" between its parts, as every W call of the backend takes it.
inline std::u16string backslashed(std::u16string path) {
    for (char16_t& unit : path) {
        if (unit == u'/') unit = u'\\';
    }
    return path;
}

}  // namespace platform::win32
