/*
 * Turns the product's uninstall registry entry into the folder the updater works in, and decides
 * whether the product counts as installed. CheckInstallation calls productInstalled before it
 * locks that folder and reads the version for itself.
 */
#include "updater/installation.h"

#include "platform/registry.h"
#include "runtime/path_form.h"
#include "updater/registry_string.h"
#include "updater/version_file.h"

std::u16string installFolderFrom(std::u16string location) {
    // Only one trailing backslash is removed: "C:\Game\" becomes "C:/Game".
    if (!location.empty() && location.back() == u'\\') location.pop_back();
    return withSlashes(std::move(location));
}

bool productInstalled(const std::u16string& productKey, std::u16string& installDir) {
    platform::RegistryKey key;
    const std::u16string subkey = std::u16string(kUninstallKey) + u"\\" + productKey;
    std::u16string location;
    if (platform::openLocalMachineKey(subkey, key) != platform::kRegSuccess ||
        ReadRegistryString(key, u"InstallLocation", location) != 0) {
        return false;
    }
    installDir = installFolderFrom(location);
    std::u16string version, uninstallString;
    return ReadVersionFile(installDir + u"/" + u"VERSION", version) &&
           ReadRegistryString(key, u"UninstallString", uninstallString) == 0;
}
