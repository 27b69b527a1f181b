/*
 * Runs the launcher's dialog over a platform MenuWindow. DoModal calls OnInitDialog, which reads
 * the settings beside the program, sets title and picture and shows the window. It then waits for
 * the window's commands until EndDialog sets m_ended. The Ok command starts the updater, and any
 * other command cancels. Folder lookup, debugger check and process start go through
 * CVeskinApp::services, so a test's services take their place.
 */
#include "launcher/menu_dialog.h"

#include "platform/system_error.h"
#include "runtime/path_form.h"
#include "setupini/program_settings.h"

namespace {

// The client size is fixed, whatever size the loaded picture has.
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 300;
// Lower right corner of the button, 10 pixels in from the client edges.
constexpr int kButtonRight = 390;
// Derived by hand from kClientWidth and kClientHeight, so a new client size needs new values here
// too.
constexpr int kButtonBottom = 290;

}  // namespace

bool CMenuDialog::ShellExecuteProgram(platform::NativeWindow window, const std::u16string& file,
                                      const std::u16string& parameters,
                                      const std::u16string& directory, unsigned* error) {
    unsigned code = 0;
    const bool started = m_app->services().shellExecute(window, file, parameters, directory, &code);
    // Whatever the service left in the code on success is dropped, so callers may test *error
    // alone.
    if (error != nullptr) *error = started ? 0 : code;
    return started;
}

std::u16string CMenuDialog::GetSystemErrorText(unsigned code) {
    std::u16string text;
    // The fallback text is returned as it is and is appended to the caller's message in place of
    // the system's text.
    if (!platform::systemErrorText(code, &text)) return u"（エラーメッセージの生成に失敗）";
    return text;
}

CMenuDialog::CMenuDialog(CVeskinApp& app) : m_app(&app), m_window(app.window()) {}

int CMenuDialog::DoModal() {
    OnInitDialog();
    // OnInitDialog may already have ended the dialog over a refused settings file; the loop then
    // never runs and the result is kIdOk, with the window never shown.
    while (!m_ended) {
        if (m_window.waitForCommand() == platform::MenuWindow::Command::Ok) {
            OnBnClickedOk();
        } else {
            OnCancel();
        }
    }
    return m_result;
}

void CMenuDialog::EndDialog(int result) {
    // Only marks the end; DoModal's loop stops once the current handler returns, and a later
    // call's result replaces this one.
    m_ended = true;
    m_result = result;
}

int CMenuDialog::ShowMessage(const std::u16string& text, unsigned style) {
    return m_app->ShowMessage(text, style);
}

bool CMenuDialog::OnInitDialog() {
    m_window.setIcon(kIconResource);
    // Two forms of one folder: the system's form for starting the updater, the "/" form for the
    // settings loader and the picture path.
    m_exeFolder = m_app->services().programFolder();
    m_exeDir = withSlashes(m_exeFolder);

    std::u16string failure;
    if (!ns_SetupIni::loadProgramSettings(m_settings, m_exeDir, failure)) {
        ShowMessage(failure, platform::kMbOk | platform::kMbIconError);
        OnOK();
        return true;
    }
    m_productTitle = m_settings.getProductTitle();
    const std::u16string title = ns_SetupIni::programTitle(m_productTitle);
    // Every later message box of the launcher bears the title.
    m_app->m_pszAppName = title;
    m_window.setTitle(title);

    ShowPicture();
    LayOutWindow();
    m_window.show();
    return true;
}

void CMenuDialog::ShowPicture() {
    // Built with "/" and then turned into the system's separators for the bitmap loader.
    const std::u16string picturePath = withBackslashes(m_exeDir + u"/" + u"patcher.bmp");
    // A missing or broken picture leaves the standard background, silently.
    m_background = platform::loadBitmapFile(picturePath);
    m_window.setPicture(m_background.isLoaded() ? &m_background : nullptr);
}

void CMenuDialog::LayOutWindow() {
    // The client area, not the picture, sets the size; the window keeps the
    // position that centring gave it for the template's size.
    m_window.setClientSize(kClientWidth, kClientHeight);
    m_window.placeButtonLowerRight(kButtonRight, kButtonBottom);
    m_window.setShield(true);
}

void CMenuDialog::OnBnClickedOk() {
    const std::u16string file = m_exeFolder + u"\\" + u"tamblor.exe";
    const std::u16string parameters =
        m_app->services().isDebuggerPresent() ? u"-debugbreak" : u"";
    unsigned error = 0;
    // The updater runs in the launcher's own folder. m_updaterStarted is set before OnOK so that
    // CVeskinApp reads it for the exit status.
    if (ShellExecuteProgram(m_window.nativeHandle(), file, parameters, m_exeFolder, &error)) {
        m_updaterStarted = true;
        OnOK();
        return;
    }
    // The dialog stays open, so the user may press the button again or cancel.
    ShowMessage(u"パッチプログラム本体の起動に失敗しました\n\n" + GetSystemErrorText(error),
                platform::kMbOk | platform::kMbIconError);
}
