// The ANSI code page through the system's own conversion calls.
#include "platform/codepage.h"

#include <windows.h>

#include <climits>

namespace platform {

unsigned ansiCodePage() { return GetACP(); }

// Measures first, with a null buffer and size 0, to get the number of UTF-16 units needed, then
// converts into a string of exactly that size. Empty input, input over INT_MAX bytes and a failed
// conversion all give an empty string, so the caller cannot tell them apart.
std::u16string multiByteToWide(const char* bytes, std::size_t count) {
    if (count == 0) return std::u16string();
    if (count > INT_MAX) return std::u16string();
    const int length = static_cast<int>(count);
    const int units = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, length, nullptr, 0);
    if (units <= 0) return std::u16string();
    // The length is passed explicitly, so no terminator is counted and the result holds only the
    // converted units.
    std::u16string out(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, length,
                        reinterpret_cast<wchar_t*>(out.data()), units);
    return out;
}

std::string wideToMultiByte(const char16_t* text, std::size_t count) {
    if (count == 0) return std::string();
    // Counts above INT_MAX / 2 give an empty string, the same result as a failed conversion.
    if (count > INT_MAX / 2) return std::string();
    const auto* units = reinterpret_cast<const wchar_t*>(text);
    const int length = static_cast<int>(count);
    // No best fit: what the code page cannot represent becomes a space.
    const char kDefault[] = " ";
    // The same measure-then-fill pattern as multiByteToWide. kDefault is the replacement the
    // system uses for each unit the code page lacks.
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, length, nullptr, 0,
                                          kDefault, nullptr);
    if (bytes <= 0) return std::string();
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, length, out.data(), bytes, kDefault,
                        nullptr);
    return out;
}

}  // namespace platform
