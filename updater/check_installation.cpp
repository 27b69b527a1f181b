// Finding the installed product and checking its version.
#include "platform/message_box.h"
#include "updater/installation.h"
#include "updater/patcher_dlg.h"
#include "updater/update_messages.h"
#include "updater/version_file.h"

void CPatcherDlg::CheckInstallation() {
    const bool installed = productInstalled(m_productKey, m_installDir);
    std::u16string version;
    if (installed && ReadVersionFile(m_installDir + u"/" + u"VERSION", version)) {
        if (version != m_oldVersionKey) {
            ShowMessage(kWrongVersion, platform::kMbOk);
            EndDialog(ExitOtherVersion);
            return;
        }
        RunUpdate();
        return;
    }
    ShowMessage(notInstalledMessage(m_productTitle), platform::kMbOk);
    EndDialog(ExitNotInstalled);
}
