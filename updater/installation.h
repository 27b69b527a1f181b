// Finding the installed product through the registry, as the updater's
// installation check does it.
#pragma once

#include <string>

// The uninstall key of all products, below HKEY_LOCAL_MACHINE.
constexpr char16_t kUninstallKey[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// "InstallLocation" as the updater holds folders: one trailing "\\" gone,
// "/" as separator.
std::u16string installFolderFrom(std::u16string location);

// True when the product counts as installed: its uninstall key opens, its
// "InstallLocation" reads, the "VERSION" file there reads and so does its
// "UninstallString". `installDir` is set whenever "InstallLocation" was
// read. The key is closed before it returns.
bool productInstalled(const std::u16string& productKey, std::u16string& installDir);
