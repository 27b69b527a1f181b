// What both programs' windows share on Windows: a dialog made hidden from
// its template in the program's resources, message boxes over it, and the
// framework's rules the Parts rely on. Internal to this backend.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// Icon resource of both programs.
constexpr int kIconResource = 131;

// The framework's idle message (WM_KICKIDLE, lParam the idle count), and
// the application's idle handler: the programs have no idle work, so it
// never asks for more idle passes.
constexpr UINT kKickIdleMessage = 0x036A;
inline BOOL applicationIdle(LPARAM /*count*/) { return FALSE; }

// Initialises the common controls (ICC_WIN95_CLASSES) once per process.
void initCommonControls();

// Creates the dialog `templateId` of the program's resources without
// showing it (WS_VISIBLE is taken out of the template's style), with
// `procedure` as its dialog procedure and `context` passed as the
// WM_INITDIALOG parameter. Null when the template is missing or the
// system refuses.
HWND createHiddenDialog(int templateId, DLGPROC procedure, void* context);

// The program's icon (resource 131); null when missing.
HICON programIcon();

// A modal message box; `window` owns it while it is visible, otherwise the
// box has no owner. Returns the button pressed.
int showMessageBox(HWND window, const std::u16string& caption, const std::u16string& text,
                   unsigned style);

// The context pointer a dialog procedure stored at WM_INITDIALOG.
template <class T>
T* dialogContext(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
        return reinterpret_cast<T*>(lParam);
    }
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace platform::win32
