// The launcher's window: dialog template 130, the picture painted as its
// background, the one button (control 1, IDOK) with the shield.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "platform/menu_window.h"
#include "platform/win32/bitmap_handle.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// Dialog resource number for createHiddenDialog; it equals IDD_MENU_DIALOG in resource.h.
constexpr int kTemplate = 130;
// Only this many pixels from the bitmap's upper left corner are copied to the window.
constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 300;

// A MenuWindow on a dialog created hidden: callers set it up, call show(), then waitForCommand
// pumps messages until procedure records a press or a close in command_.
class DialogMenuWindow final : public MenuWindow {
public:
    // Passing this lets procedure reach the object through dialogContext.
    DialogMenuWindow() {
        win32::initCommonControls();
        window_ = win32::createHiddenDialog(kTemplate, procedure, this);
    }
    // window_ stays null when creation failed, so nothing is destroyed then.
    ~DialogMenuWindow() override {
        if (window_ != nullptr) DestroyWindow(window_);
    }
    // A copy would destroy the same HWND twice, and the dialog's context points at one object
    // only.
    DialogMenuWindow(const DialogMenuWindow&) = delete;
    DialogMenuWindow& operator=(const DialogMenuWindow&) = delete;

    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override {
        return win32::showMessageBox(window_, caption, text, style);
    }
    void setIcon(int resourceId) override {
        // LoadIconW reads from the running module's resources; the same icon serves both sizes.
        HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    void setTitle(const std::u16string& title) override {
        SetWindowTextW(window_, win32::wide(title));
    }
    // Only the pointer is kept, so the Bitmap must stay alive while the window may paint; erasing
    // with TRUE makes WM_ERASEBKGND draw it again.
    void setPicture(const Bitmap* picture) override {
        picture_ = picture;
        InvalidateRect(window_, nullptr, TRUE);
    }
    // Example: window 416 by 339 with client 400 by 300 has borders of 16 and 39, so asking for
    // 400 by 300 keeps 416 by 339.
    void setClientSize(int width, int height) override {
        RECT frame;
        RECT client;
        GetWindowRect(window_, &frame);
        GetClientRect(window_, &client);
        const int outerWidth = (frame.right - frame.left) - (client.right - client.left) + width;
        const int outerHeight = (frame.bottom - frame.top) - (client.bottom - client.top) + height;
        SetWindowPos(window_, nullptr, 0, 0, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOMOVE);
    }
    // Only the button's width and height are taken from GetWindowRect; for a 75 by 23 button with
    // right 390 and bottom 290 it moves to 315, 267.
    void placeButtonLowerRight(int right, int bottom) override {
        HWND button = GetDlgItem(window_, IDOK);
        RECT box;
        GetWindowRect(button, &box);
        SetWindowPos(button, nullptr, right - (box.right - box.left), bottom - (box.bottom - box.top),
                     0, 0, SWP_NOZORDER | SWP_NOSIZE);
    }
    void setShield(bool shield) override {
        // A non-zero lParam shows the shield on the IDOK button and zero removes it.
        SendDlgItemMessageW(window_, IDOK, BCM_SETSHIELD, 0, shield ? 1 : 0);
    }
    void show() override { ShowWindow(window_, SW_SHOW); }

    // The dialog's own message loop, until the button or the close box.
    Command waitForCommand() override {
        // Reset first, so a press from an earlier wait cannot end this one.
        command_ = Pending;
        MSG message;
        while (command_ == Pending) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            // GetMessageW gives 0 for WM_QUIT and -1 on error; the quit is posted again so an
            // outer loop still sees it, and either case answers Cancel.
            if (got <= 0) {
                if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
                return Command::Cancel;
            }
            // IsDialogMessageW handles keyboard use of the dialog, turning Enter and Escape into
            // IDOK and IDCANCEL commands.
            if (!IsDialogMessageW(window_, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        // Closed, and nothing else, gives Cancel here.
        return command_ == Pressed ? Command::Ok : Command::Cancel;
    }
    NativeWindow nativeHandle() override { return window_; }

private:
    // Pending while waitForCommand loops; procedure sets Pressed or Closed to end it.
    enum State { Pending, Pressed, Closed };

    // Returns FALSE for messages it leaves to the default handling; a result other than TRUE or
    // FALSE is set with DWLP_MSGRESULT.
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = win32::dialogContext<DialogMenuWindow>(window, message, lParam);
        if (self == nullptr) return FALSE;
        switch (message) {
            case WM_INITDIALOG:
                return TRUE;
            case WM_ERASEBKGND:
                // With no picture, FALSE lets the default erase fill the background.
                if (!self->paintPicture(reinterpret_cast<HDC>(wParam))) return FALSE;
                SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
                return TRUE;
            case WM_CTLCOLORBTN:
                // The picture shows around the button's face.
                if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDOK) return FALSE;
                // The null brush paints no background behind the button.
                return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
            case WM_COMMAND:
                if (LOWORD(wParam) == IDOK) self->command_ = Pressed;
                // IDCANCEL arrives from the close box or from Escape.
                if (LOWORD(wParam) == IDCANCEL) self->command_ = Closed;
                return TRUE;
            case win32::kKickIdleMessage:
                // The answer of applicationIdle goes back to the sender through DWLP_MSGRESULT.
                SetWindowLongPtrW(window, DWLP_MSGRESULT, win32::applicationIdle(lParam));
                return TRUE;
            default:
                return FALSE;
        }
    }

    // Copies the picture's upper left 400 by 300 pixels to the window;
    // false when there is no picture (the standard background then).
    bool paintPicture(HDC target) {
        // The bitmap's handle is selected into a memory DC compatible with the target and copied,
        // then the previous object is put back before the DC is deleted.
        if (picture_ == nullptr || !picture_->isLoaded()) return false;
        HDC memory = CreateCompatibleDC(target);
        if (memory == nullptr) return true;
        HGDIOBJ previous = SelectObject(memory, picture_->impl()->handle);
        BitBlt(target, 0, 0, kPictureWidth, kPictureHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        return true;
    }

    // Null when the dialog could not be created.
    HWND window_ = nullptr;
    // Not owned; set by setPicture and read on every erase.
    const Bitmap* picture_ = nullptr;
    State command_ = Pending;
};

}  // namespace

// Each call makes a new, hidden window.
std::unique_ptr<MenuWindow> createMenuWindow() { return std::make_unique<DialogMenuWindow>(); }

}  // namespace platform
