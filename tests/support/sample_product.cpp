/*
 * Builds the sample product's scratch prefix and patch folder, and supplies the helpers tests use
 * to inspect files after a run. The constructor writes each file through writeFile, which creates
 * missing parent folders, so only the dosdevices folder needs creating by hand for the drive link.
 * The free functions read native metadata or a whole tree, so a test can snapshot the installation
 * before a run and diff it afterwards with treeChanges.
 */
#include "tests/support/sample_product.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The backslashes are doubled twice: once for C++, and once more because the Wine registry text
// itself escapes them, so the file holds "C:\\Games\\Sample\\".
const char kDefaultValues[] =
    "\"InstallLocation\"=\"C:\\\\Games\\\\Sample\\\\\"\n"
    "\"UninstallString\"=\"C:\\\\Games\\\\Sample\\\\uninstall.exe\"\n";

// Lines end in CRLF, as a Windows-saved settings file would.
const char kSettings[] =
    "[setup]\r\n"
    "product_title=Sample\r\n"
    "product_key=SampleKey\r\n"
    "old_version_key=1.0\r\n"
    "new_version_key=1.1\r\n"
    "patch_root=files\r\n";

}  // namespace

SampleProduct::SampleProduct() {
    // Failures here are ignored; a broken prefix shows up later as a failing test rather than as
    // an exception in set-up.
    std::error_code ignored;
    fs::create_directories(dir.file("prefix/dosdevices"), ignored);
    // The relative target is resolved from prefix/dosdevices, so c: leads to prefix/drive_c.
    fs::create_symlink("../drive_c", dir.file("prefix/dosdevices/c:"), ignored);
    writeRegistryValues(kDefaultValues);
    writeFile(install("VERSION"), "1.0");
    writeFile(install("uninst.log"),
              "((file (\"C:\\Games\\Sample\\game.exe\")) (dir (\"C:\\Games\\Sample\")) "
              "(reg) (reg-subkey (HKEY_LOCAL_MACHINE \"Software\\Sample\")))");
    writeFile(patch("patcher.ini"), kSettings);
}

void SampleProduct::writeRegistryValues(const std::string& valueLines) {
    // The header and the uninstall key line come first, and the caller's value lines are appended
    // directly after the key line, so they become that key's values.
    writeFile(dir.file("prefix/system.reg"),
              "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
              "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\"
              "SampleKey] 1765790000\n#time=1dc6da0a1b2c3d4\n" +
                  valueLines);
}

void SampleProduct::writeList(const std::string& text) { writeFile(patch("patcher.lst"), text); }

void SampleProduct::writePatchFile(const std::string& relative, const std::string& content) {
    writeFile(patch("files/" + relative), content);
}

FileTimes fileTimesOf(const std::string& path) {
    FileTimes times;
    struct statx info {};
    // On failure every time stays -1.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return times;
    times.modified = info.stx_mtime.tv_sec;
    times.accessed = info.stx_atime.tv_sec;
    // The creation time is kept only when statx reports that it filled it in; otherwise born stays
    // -1.
    if (info.stx_mask & STATX_BTIME) times.born = info.stx_btime.tv_sec;
    return times;
}

bool ownerWritable(const std::string& path) {
    struct stat info {};
    // A path that cannot be stat'ed also counts as not writable.
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

void makeReadOnly(const std::string& path) {
    std::error_code ignored;
    // The write bits of owner, group and others are all removed; errors, such as a missing path,
    // are ignored.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ignored);
}

std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    std::error_code ignored;
    // When the folder cannot be opened, the iterator equals the end iterator and the result is an
    // empty map.
    for (auto it = fs::recursive_directory_iterator(folder, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        const std::string relative = fs::relative(it->path(), folder, ignored).string();
        // The trailing "/" keeps a folder's key distinct from a file of the same name; entries
        // that are neither files nor folders are left out.
        if (it->is_directory(ignored)) tree[relative + "/"] = "";
        else if (it->is_regular_file(ignored)) tree[relative] = readFile(it->path().string());
    }
    return tree;
}

std::string treeChanges(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
    // Example: before {a:"1", b:"2"} and after {a:"3", c:""} give "changed a; removed b; added c;
    // ", names within each pass coming in std::map key order.
    std::string changes;
    for (const auto& [name, content] : before) {
        auto it = after.find(name);
        if (it == after.end()) changes += "removed " + name + "; ";
        else if (it->second != content) changes += "changed " + name + "; ";
    }
    for (const auto& [name, content] : after) {
        if (before.count(name) == 0) changes += "added " + name + "; ";
    }
    return changes;
}
