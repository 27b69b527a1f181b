/*
 * Starts the updater's dialog. OnInitDialog loads the settings from the program folder, copies the
 * product's names, version keys and patch root into members, and sets the title. It then runs the
 * installation check, which either goes on into the update or ends the dialog. ShowMessage and
 * EndDialog are the exits that every later step uses.
 */
#include "updater/patcher_dlg.h"

#include "platform/message_box.h"
#include "runtime/path_form.h"
#include "setupini/program_settings.h"
#include "updater/tamblor_app.h"
#include "updater/update_messages.h"

namespace {

const char16_t kStatusChecking[] = u"状態：確認中";

}  // namespace

CPatcherDlg::CPatcherDlg(CTamblorApp& app) : m_app(&app), m_window(app.window()) {}

bool CPatcherDlg::OnInitDialog() {
    m_window.hide();
    m_window.setStatus(kStatusChecking);  // the template's text

    // Settings and patch sources are found by joining onto this "/" form of the program folder.
    m_exeDir = withSlashes(m_app->m_programFolder);
    std::u16string failure;
    if (!ns_SetupIni::loadProgramSettings(m_settings, m_exeDir, failure)) {
        ShowMessage(failure, platform::kMbOk | platform::kMbIconError);
        EndDialog(ExitSettingsRefused);
        // True even on failure, because the dialog has already been told to end with
        // ExitSettingsRefused.
        return true;
    }
    m_productTitle = m_settings.getProductTitle();
    m_productKey = m_settings.getProductKey();
    m_oldVersionKey = m_settings.getOldVersionKey();
    m_newVersionKey = m_settings.getNewVersionKey();
    m_patchRoot = m_settings.getPatchRoot();

    // From here on every message box bears the product's title.
    const std::u16string title = ns_SetupIni::programTitle(m_productTitle);
    m_app->m_pszAppName = title;
    m_window.setTitle(title);
    m_window.show();

    CheckInstallation();
    return true;
}

void CPatcherDlg::SetStatus(const std::u16string& text) { m_window.setStatus(text); }

int CPatcherDlg::ShowMessage(const std::u16string& text, unsigned style) {
    return m_window.messageBox(m_app->m_pszAppName, text, platform::withFrameworkIcon(style));
}

void CPatcherDlg::EndDialog(int exitStatus) {
    // Only the first ending counts; a later call keeps the exit status already set.
    if (m_ended) return;
    m_ended = true;
    m_exitStatus = exitStatus;
    m_window.endDialog(platform::kIdOk);
}
