// What both makers of benchmark data write alike: files, the patch's
// settings and the installed product's registry entry.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

inline bool writeBytes(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

// patcher.ini in `patch`, with old and new version both 1.0 so that the same
// installation can be patched again and again, and the Wine registry of
// `prefix` with the product installed in `location` (a Windows path, "\\"
// between its parts).
inline bool writeProduct(const std::filesystem::path& patch, const std::filesystem::path& prefix,
                         std::string location) {
    std::string escaped;
    for (char c : location) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return writeBytes(patch / "patcher.ini",
                      "[setup]\r\nproduct_title=Bench\r\nproduct_key=BenchKey\r\n"
                      "old_version_key=1.0\r\nnew_version_key=1.0\r\npatch_root=files\r\n") &&
           writeBytes(prefix / "system.reg",
                      "WINE REGISTRY Version 2\n\n#arch=win64\n\n"
                      "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\"
                      "Uninstall\\\\BenchKey] 1765790000\n"
                      "\"InstallLocation\"=\"" + escaped + "\"\n"
                      "\"UninstallString\"=\"" + escaped + "\\\\uninstall.exe\"\n");
}

}  // namespace bench
