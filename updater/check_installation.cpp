// Finding the installed product and checking its version.
#include "platform/folder_lock.h"
#include "platform/message_box.h"
#include "updater/installation.h"
#include "updater/patcher_dlg.h"
#include "updater/update_messages.h"
#include "updater/version_file.h"

namespace {

// How long a second updater waits for the first to finish with the same
// installation before it gives up.
constexpr unsigned kInstallationLockWait = 5000;

}  // namespace

void CPatcherDlg::CheckInstallation() {
    const bool installed = productInstalled(m_productKey, m_installDir);
    // From here to the end of the run no other updater works on this
    // installation: the version, the log read and the log written all
    // belong to this run. (Taken before the version is read for the
    // comparison, so that a run that just finished is seen.)
    if (installed && !platform::lockFolder(m_installDir, kInstallationLockWait, m_installationLock)) {
        ShowMessage(kInstallationBusy, platform::kMbOk);
        EndDialog(ExitBusy);
        return;
    }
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
