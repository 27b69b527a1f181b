// The system's texts for error codes (FormatMessageW from the system table).
#include "platform/system_error.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

bool systemErrorText(unsigned code, std::u16string* text) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
        nullptr, code, 0x0400, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (length == 0 || message == nullptr) return false;
    *text = win32::fromWide(message, length);
    LocalFree(message);
    return true;
}

}  // namespace platform
