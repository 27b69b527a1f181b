/*
 * Shared Windows dialog support. initCommonControls registers the common control classes once per
 * process. createHiddenDialog finds a dialog template (resource type 5, RT_DIALOG) in the
 * program's own module and copies it. It then clears WS_VISIBLE in the copy's style word and
 * creates a modeless dialog from the copy. The context given to createHiddenDialog arrives as the
 * WM_INITDIALOG lParam, which is where dialogContext picks it up. showMessageBox gives the box an
 * owner only while that window is visible.
 */
#include "platform/win32/dialog_window.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// Offset of the style in an extended dialog template (DLGTEMPLATEEX:
// dlgVer, signature, helpID, exStyle, style) and in a plain one.
constexpr std::size_t kExtendedStyleOffset = 12;
// A plain DLGTEMPLATE begins with its style DWORD.
constexpr std::size_t kPlainStyleOffset = 0;

bool isExtendedTemplate(const unsigned char* bytes, std::size_t size) {
    // An extended template starts with dlgVer 1 and signature 0xFFFF as little-endian words,
    // giving the bytes 01 00 FF FF.
    return size >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
}

}  // namespace

void initCommonControls() {
    // The flag is set before the call, so a failing InitCommonControlsEx is not tried again.
    static bool done = false;
    if (done) return;
    done = true;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
}

HWND createHiddenDialog(int templateId, DLGPROC procedure, void* context) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5));
    if (resource == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    const DWORD size = SizeofResource(instance, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    // Sixteen bytes cover the style at either offset. Example: an extended template's style
    // occupies bytes 12 to 15.
    if (bytes == nullptr || size < 16) return nullptr;

    // A copy whose style lacks WS_VISIBLE: the window appears only when the
    // program shows it.
    std::vector<unsigned char> copy(static_cast<const unsigned char*>(bytes),
                                    static_cast<const unsigned char*>(bytes) + size);
    const std::size_t offset =
        isExtendedTemplate(copy.data(), copy.size()) ? kExtendedStyleOffset : kPlainStyleOffset;
    DWORD style;
    // memcpy reads and writes the DWORD without assuming the byte buffer is aligned.
    std::memcpy(&style, copy.data() + offset, sizeof style);
    // Only the WS_VISIBLE bit is cleared; every other style bit is kept.
    style &= ~DWORD{WS_VISIBLE};
    std::memcpy(copy.data() + offset, &style, sizeof style);
    return CreateDialogIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(copy.data()),
                                      nullptr, procedure, reinterpret_cast<LPARAM>(context));
}

HICON programIcon() {
    return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource));
}

int showMessageBox(HWND window, const std::u16string& caption, const std::u16string& text,
                   unsigned style) {
    // A null or hidden window gives no owner, so the box does not hang off an invisible window.
    HWND owner = window != nullptr && IsWindowVisible(window) ? window : nullptr;
    return MessageBoxW(owner, wide(text), wide(caption), style);
}

}  // namespace platform::win32
