/*
 * Builds the application object, which takes the program's name and folder and sets up the thread
 * and the C locale when constructed. InitInstance then checks the administrator gate, scans the
 * switches, may break into a debugger and runs one dialog, keeping that dialog's exit status.
 */
#include "updater/tamblor_app.h"

#include <clocale>

#include "platform/debugger.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/program_path.h"
#include "runtime/admin_check.h"
#include "updater/patcher_dlg.h"

bool debugBreakRequested = false;

void ScanCommandLine(const std::vector<std::u16string>& arguments) {
    for (const std::u16string& argument : arguments) {
        // An empty argument or one without a leading dash ends the scan, so switches count only
        // before the first other argument.
        if (argument.empty() || argument[0] != u'-') break;
        if (argument.size() > 1 && argument[1] == u'd' && argument == u"-debugbreak") {
            debugBreakRequested = true;
        }
    }
}

CTamblorApp::CTamblorApp(platform::ProgressWindow& window, bool (*adminGate)())
    : m_pszAppName(platform::programBaseName()),
      m_programFolder(platform::programFolder()),
      m_window(window),
      m_adminGate(adminGate) {
    // The process-wide locale of the C library, set to the user's default.
    platform::prepareUserInterfaceThread();
    std::setlocale(LC_ALL, "");
}

bool CTamblorApp::InitInstance(const std::vector<std::u16string>& arguments) {
    if (!m_adminGate()) {
        m_window.messageBox(m_pszAppName, kAdministratorRequiredMessage,
                            platform::withFrameworkIcon(platform::kMbOk));
        // The dialog never runs in this case, so nothing is read or changed.
        m_exitStatus = ExitNoRights;
        return false;
    }
    ScanCommandLine(arguments);
    if (debugBreakRequested) platform::debugBreak();

    CPatcherDlg dialog(*this);
    dialog.OnInitDialog();
    m_exitStatus = dialog.exitStatus();
    return false;
}
