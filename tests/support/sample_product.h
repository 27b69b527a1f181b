// A scratch Wine-style prefix with one installed product, and a patch
// folder for it, for the updater's tests. Everything lives in one scratch
// folder; paths are UTF-8.
//
//   prefix/system.reg               uninstall key "SampleKey" (32-bit view, win64 prefix)
//   prefix/dosdevices/c: -> ../drive_c
//   prefix/drive_c/Games/Sample/    the installation: VERSION, uninst.log
//   patch/                          patcher.ini, patcher.lst, files/...
#pragma once

#include <map>
#include <string>

#include "tests/support/scratch_dir.h"

class SampleProduct {
public:
    // Writes the registry, the installation (VERSION "1.0", a small log) and
    // the patch's settings; the file list and patch files are left to the test.
    SampleProduct();

    std::string prefix() const { return dir.file("prefix"); }
    std::string install() const { return dir.file("prefix/drive_c/Games/Sample"); }
    std::string install(const std::string& relative) const { return install() + "/" + relative; }
    std::string patch() const { return dir.file("patch"); }
    std::string patch(const std::string& relative) const { return patch() + "/" + relative; }
    // The installation folder as the updater sees it through the registry.
    static constexpr char kInstallDir[] = "C:/Games/Sample";

    // The uninstall key's value lines (Wine format), replacing the default
    // InstallLocation "C:\\Games\\Sample\\" and UninstallString.
    void writeRegistryValues(const std::string& valueLines);
    // Writes "patcher.lst" holding `text`.
    void writeList(const std::string& text);
    // Writes patch/files/<relative> holding `content`.
    void writePatchFile(const std::string& relative, const std::string& content);

    ScratchDir dir;
};

// Seconds since 1970 of the native file's last write, access and status
// change; creation where the file system keeps it (else -1).
struct FileTimes {
    long long modified = -1, accessed = -1, born = -1;
};
FileTimes fileTimesOf(const std::string& path);
// True when the owner may write the file (not read-only in Windows terms).
bool ownerWritable(const std::string& path);
// Clears the write bits (read-only in Windows terms).
void makeReadOnly(const std::string& path);
// Every file below `folder` with its content and every folder (key ending in
// "/", empty content), relative paths as keys.
std::map<std::string, std::string> treeOf(const std::string& folder);
// What differs between two trees of treeOf, by name only ("added x",
// "removed y", "changed z"); empty when they are equal.
std::string treeChanges(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after);
