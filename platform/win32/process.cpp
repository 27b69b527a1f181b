// Starting programs through the shell, and the set-up of the user-interface
// thread.
#include "platform/process.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <clocale>

#include "platform/win32/wide_text.h"

namespace platform {

bool shellExecute(NativeWindow owner, const std::u16string& file, const std::u16string& parameters,
                  const std::u16string& directory, unsigned* error) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No error box of the shell's own, and no process handle asked for.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = static_cast<HWND>(owner);
    info.lpFile = win32::wide(file);
    info.lpParameters = parameters.empty() ? nullptr : win32::wide(parameters);
    info.lpDirectory = win32::wide(directory);
    info.nShow = SW_SHOWNORMAL;
    const bool started = ShellExecuteExW(&info) != FALSE;
    const DWORD code = started ? 0 : GetLastError();
    if (error != nullptr) *error = code;
    return started;
}

void prepareUserInterfaceThread() {
    // The locale set next is the process-wide one, not this thread's own.
    _configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
    // Never uninitialised: it lasts as long as the thread.
    CoInitialize(nullptr);
}

}  // namespace platform
