/*
 * Runs the launcher: the administrator gate, then a named mutex that lets one launcher run at a
 * time, then the modal menu dialog. Every system service comes from the LauncherPlatform given to
 * the constructor. Every message box goes through the window with m_pszAppName as caption.
 * InitInstance records whether the dialog started the updater for exitStatus.
 */
#include "launcher/veskin_app.h"

#include <clocale>

#include "launcher/menu_dialog.h"
#include "platform/message_box.h"
#include "platform/program_path.h"
#include "runtime/admin_check.h"

namespace {

constexpr char16_t kMutexName[] = u"__st_menu_setup__";
constexpr int kMutexAttempts = 5;
constexpr unsigned kMutexRetryMilliseconds = 1000;
// These boxes are raised to the foreground, as no launcher window is shown yet.
constexpr unsigned kBusyStyle = platform::kMbOk | platform::kMbIconWarning | platform::kMbSetForeground;

}  // namespace

CVeskinApp::CVeskinApp(platform::MenuWindow& window, LauncherPlatform services)
    : m_pszAppName(platform::programBaseName()), m_window(window), m_services(std::move(services)) {
    platform::prepareUserInterfaceThread();
    std::setlocale(LC_ALL, "");
}

int CVeskinApp::ShowMessage(const std::u16string& text, unsigned style) {
    return m_window.messageBox(m_pszAppName, text, platform::withFrameworkIcon(style));
}

MutexResult CVeskinApp::CreateSingleInstanceMutex(const std::u16string& name,
                                                  platform::NamedMutex& handle) {
    // Cleared first, so that any result but MutexOwned leaves the handle empty.
    handle.close();
    for (int attempt = 1; attempt <= kMutexAttempts; ++attempt) {
        unsigned lastError = 0;
        platform::NamedMutex mutex = m_services.createMutex(name, &lastError);
        // No retry here: a missing handle ends the attempts at once.
        if (!mutex.isValid()) return MutexFailed;
        // Any report at all means another holder, not one particular code.
        if (lastError == 0) {
            handle = std::move(mutex);
            return MutexOwned;
        }
        // Closes only this process's handle; the other holder keeps the mutex. The wait follows
        // every refused attempt, the fifth included, so MutexBusy comes after five waits of 1000
        // ms, about five seconds.
        mutex.close();
        m_services.sleep(kMutexRetryMilliseconds);
    }
    return MutexBusy;
}

bool CVeskinApp::InitInstance() {
    // The gate comes first: a refused start never creates the mutex.
    if (!m_services.adminGatePasses()) {
        ShowMessage(kAdministratorRequiredMessage, platform::kMbOk);
        return false;
    }
    // m_hMutex keeps the mutex through the dialog and after it.
    switch (CreateSingleInstanceMutex(kMutexName, m_hMutex)) {
        case MutexOwned: {
            CMenuDialog dialog(*this);
            dialog.DoModal();
            m_updaterStarted = dialog.updaterStarted();
            break;
        }
        case MutexBusy:
            ShowMessage(u"他のセットアップのプロセスの実行中です。\n終了します", kBusyStyle);
            break;
        case MutexFailed:
            ShowMessage(u"Mutexの作成に失敗しました。\n終了します。", kBusyStyle);
            break;
    }
    return false;
}
