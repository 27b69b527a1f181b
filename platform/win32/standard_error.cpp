// Standard error on Windows. A GUI program has one only when its starter
// passed it (a redirection, a script's pipe); then a console gets UTF-16,
// a file or pipe UTF-8.
#include "platform/standard_error.h"

#include <windows.h>

#include <string>

#include "platform/win32/utf8_bytes.h"

namespace platform {
namespace {

std::size_t statusLength = 0;  // units of the status line shown, 0: none

HANDLE standardError() {
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && GetConsoleMode(handle, &mode) != FALSE;
}

void writeConsole(HANDLE console, const std::u16string& text) {
    DWORD written = 0;
    WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text.data()),
                  static_cast<DWORD>(text.size()), &written, nullptr);
}

// Overwrites the status line with blanks: consoles of older systems know
// no escape sequences.
void clearStatus(HANDLE console) {
    if (statusLength == 0) return;
    writeConsole(console, u"\r" + std::u16string(statusLength, u' ') + u"\r");
    statusLength = 0;
}

}  // namespace

void writeStandardErrorLine(const std::u16string& line) {
    HANDLE handle = standardError();
    if (handle == nullptr) return;
    if (isConsole(handle)) {
        clearStatus(handle);
        writeConsole(handle, line + u"\r\n");
        return;
    }
    const std::string bytes = win32::utf8Bytes(line) + "\r\n";
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool standardErrorShowsStatus() { return isConsole(standardError()); }

void showStandardErrorStatus(const std::u16string& text) {
    HANDLE handle = standardError();
    if (!isConsole(handle)) return;
    clearStatus(handle);
    if (text.empty()) return;
    writeConsole(handle, text);
    statusLength = text.size();
}

}  // namespace platform
