// Diagnostic lines to standard output and to the debugger.
#include "platform/debug_output.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace platform {

// A console gets the UTF-16 text as it is; a file or pipe gets it in the
// ANSI code page, as the C run time's text output would write it.
void writeStandardOutput(const char16_t* line) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    const auto* text = reinterpret_cast<const wchar_t*>(line);
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0) return;
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(out, &mode)) {
        WriteConsoleW(out, text, static_cast<DWORD>(length), &written, nullptr);
        return;
    }
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return;
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
    WriteFile(out, narrow.data(), static_cast<DWORD>(narrow.size()), &written, nullptr);
}

void writeDebuggerOutput(const char16_t* line) {
    OutputDebugStringW(reinterpret_cast<const wchar_t*>(line));
}

std::uint32_t tickCount() { return GetTickCount(); }

}  // namespace platform
