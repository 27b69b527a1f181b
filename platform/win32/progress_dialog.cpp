// The updater's window: dialog template 102 with the status line (control
// 1001) and the progress list (control 1000). The update runs without a
// message loop of its own; message boxes run theirs and repaint it.
#include <windows.h>

#include <memory>

#include "platform/progress_window.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// The same numbers that resource.h gives the dialog, the progress list and the status text.
constexpr int kTemplate = 102;
constexpr int kProgressList = 1000;
constexpr int kStatusText = 1001;

// A ProgressWindow on a dialog created hidden, driven without a message loop of its own, so
// repaint paints on demand.
class DialogProgressWindow final : public ProgressWindow {
public:
    // icon_ is fetched before the dialog is created because WM_INITDIALOG, sent during creation,
    // sets it as the window's icon.
    DialogProgressWindow() {
        win32::initCommonControls();
        icon_ = win32::programIcon();
        window_ = win32::createHiddenDialog(kTemplate, procedure, this);
    }
    // endDialog ignores its argument and does nothing when the window is already gone.
    ~DialogProgressWindow() override { endDialog(IDOK); }
    DialogProgressWindow(const DialogProgressWindow&) = delete;
    DialogProgressWindow& operator=(const DialogProgressWindow&) = delete;

    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override {
        return win32::showMessageBox(window_, caption, text, style);
    }
    void setTitle(const std::u16string& title) override {
        SetWindowTextW(window_, win32::wide(title));
    }
    void show() override {
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
    }
    void hide() override { ShowWindow(window_, SW_HIDE); }
    void setStatus(const std::u16string& text) override {
        SetDlgItemTextW(window_, kStatusText, win32::wide(text));
    }
    void addProgressLine(const std::u16string& line) override {
        // The list box copies the text during the call, so the temporary wide pointer may end
        // afterwards.
        SendDlgItemMessageW(window_, kProgressList, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(win32::wide(line)));
    }
    int progressLineCount() const override {
        return static_cast<int>(SendDlgItemMessageW(window_, kProgressList, LB_GETCOUNT, 0, 0));
    }
    // The index is zero-based; the list scrolls so that this line is the first shown.
    void setTopIndex(int index) override {
        SendDlgItemMessageW(window_, kProgressList, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    }
    void repaint() override {
        // FALSE skips erasing, and UpdateWindow paints at once since no loop will do it later.
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
    void endDialog(int) override {
        // Nulling window_ makes a second call, as from the destructor, do nothing.
        if (window_ != nullptr) DestroyWindow(window_);
        window_ = nullptr;
    }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = win32::dialogContext<DialogProgressWindow>(window, message, lParam);
        if (self == nullptr) return FALSE;
        switch (message) {
            case WM_INITDIALOG:
                SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(self->icon_));
                SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(self->icon_));
                return TRUE;
            case WM_PAINT:
                // Only the minimised state is painted here; otherwise FALSE leaves painting to the
                // default handling.
                return IsIconic(window) ? self->paintMinimised(window) : FALSE;
            case WM_QUERYDRAGICON:
                // The icon is handed out for dragging while minimised.
                return reinterpret_cast<INT_PTR>(self->icon_);
            case win32::kKickIdleMessage:
                SetWindowLongPtrW(window, DWLP_MSGRESULT, win32::applicationIdle(lParam));
                return TRUE;
            default:
                (void)wParam;
                return FALSE;
        }
    }

    // A minimised window shows the icon in the middle of its client area.
    INT_PTR paintMinimised(HWND window) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // The background behind the icon is erased before it is drawn.
        SendMessageW(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        RECT client;
        GetClientRect(window, &client);
        const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(dc, x, y, icon_);
        EndPaint(window, &paint);
        return TRUE;
    }

    HWND window_ = nullptr;
    // Fetched once in the constructor and used for both icon sizes and the minimised painting.
    HICON icon_ = nullptr;
};

}  // namespace

// Each call makes a new, hidden window.
std::unique_ptr<ProgressWindow> createProgressWindow() {
    return std::make_unique<DialogProgressWindow>();
}

}  // namespace platform
