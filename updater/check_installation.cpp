// Finding the installed product and checking its version.
#include "platform/message_box.h"
#include "updater/installation.h"
#include "updater/patcher_dlg.h"
#include "updater/version_file.h"

namespace {

const char16_t kWrongVersion[] =
    u"このパッチは、インストールされているバージョン用ではありません。\n終了します。";

}  // namespace

void CPatcherDlg::CheckInstallation() {
    const bool installed = productInstalled(m_productKey, m_installDir);
    std::u16string version;
    if (installed && ReadVersionFile(m_installDir + u"/" + u"VERSION", version)) {
        if (version != m_oldVersionKey) {
            ShowMessage(kWrongVersion, platform::kMbOk);
            EndDialog();
            return;
        }
        RunUpdate();
        return;
    }
    ShowMessage(u"「" + m_productTitle + u"」はインストールされていません。終了します。",
                platform::kMbOk);
    EndDialog();
}
