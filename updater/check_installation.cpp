// Finding the installed product and checking its version.
#include "platform/message_box.h"
#include "platform/registry.h"
#include "runtime/path_form.h"
#include "updater/patcher_dlg.h"
#include "updater/registry_string.h"
#include "updater/version_file.h"

namespace {

const char16_t kUninstallKey[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char16_t kWrongVersion[] =
    u"このパッチは、インストールされているバージョン用ではありません。\n終了します。";

// "InstallLocation" as the updater holds folders: one trailing "\\" gone,
// "/" as separator.
std::u16string installFolderFrom(std::u16string location) {
    if (!location.empty() && location.back() == u'\\') location.pop_back();
    return withSlashes(std::move(location));
}

}  // namespace

void CPatcherDlg::CheckInstallation() {
    bool installed = false;
    {
        platform::RegistryKey key;
        const std::u16string subkey = std::u16string(kUninstallKey) + u"\\" + m_productKey;
        std::u16string location;
        if (platform::openLocalMachineKey(subkey, key) == platform::kRegSuccess &&
            ReadRegistryString(key, u"InstallLocation", location) == 0) {
            m_installDir = installFolderFrom(location);
            std::u16string version, uninstallString;
            installed = ReadVersionFile(m_installDir + u"/" + u"VERSION", version) &&
                        ReadRegistryString(key, u"UninstallString", uninstallString) == 0;
        }
    }  // the key is closed here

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
