// Makes the data of the large-log benchmark in OUT_DIR: an installed product
// whose uninstall log holds ENTRIES files, and a patch of one small file.
//   install/   a Wine-style prefix: system.reg, drive_c/Games/Example Corp/Sample with
//              VERSION 1.0 and uninst.log
//   patch/     patcher.ini (old and new version both 1.0, so the run can be
//              repeated on the same installation), patcher.lst, files/
//   uninst.log a copy of the log as written, for comparing afterwards
//
// ORDER is how the log lists its files:
//   sorted     as the updater writes it
//   shuffled   in installation order, which is no order at all
//   reverse    descending
//   same       ENTRIES times one path
// The patch's file and folders are already in the log, so that a sorted log
// is written back byte for byte. No backslashes, so that Guile reads the
// same text. About 80 bytes an entry.
//
// Usage: update_run_make_log OUT_DIR ENTRIES ORDER
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/update_run/bench_product.h"

namespace fs = std::filesystem;

namespace {

using bench::writeBytes;

const char* const kWords[] = {"data",    "textures", "sound",   "models", "scripts",
                              "locale",  "shaders",  "maps",    "movies", "fonts",
                              "plugins", "config",   "effects", "voices", "ui"};
const char* const kExtensions[] = {".dat", ".png", ".ogg", ".bin", ".txt", ".dll", ".pak"};
const char kInstall[] = "C:/Games/Example Corp/Sample";
const char kPatchFile[] = "data/patch/readme.txt";
constexpr int kFilesPerFolder = 20;
constexpr int kRegValues = 300;
constexpr int kRegSubkeys = 100;

// A fixed sequence, so that every run benchmarks the same text.
struct Random {
    unsigned long long state = 20261215;
    unsigned next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33);
    }
};

std::string folderPath(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "/d%05d", index);
    return std::string(kInstall) + "/" + kWords[index % 15] + "/" + kWords[(index / 15) % 15] + name;
}

std::vector<std::string> makeFiles(long entries, int folders, Random& random) {
    std::vector<std::string> files;
    files.reserve(entries + 1);
    for (long i = 0; i < entries; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "_item%07ld", i);
        files.push_back(folderPath(int(random.next() % folders)) + "/" + kWords[random.next() % 15] +
                        name + kExtensions[random.next() % 7]);
    }
    return files;
}

void order(std::vector<std::string>& items, const std::string& how, Random& random) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    if (how == "reverse") std::reverse(items.begin(), items.end());
    if (how != "shuffled") return;
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[random.next() % i]);
}

void appendItems(std::string& text, const char* section, const std::vector<std::string>& paths) {
    text += " (";
    text += section;
    for (const std::string& path : paths) text += " (\"" + path + "\")";
    text += ")";
}

std::string logText(long entries, const std::string& how) {
    Random random;
    const int folders = int(std::max(1L, entries / kFilesPerFolder));
    std::vector<std::string> files;
    if (how == "same") {
        files.assign(entries, folderPath(0) + "/same.dat");
    } else {
        files = makeFiles(entries, folders, random);
        files.push_back(std::string(kInstall) + "/" + kPatchFile);
        order(files, how, random);
    }
    std::vector<std::string> dirs = {kInstall + std::string("/data"), kInstall + std::string("/data/patch")};
    for (int i = 0; i < folders; ++i) dirs.push_back(folderPath(i));
    order(dirs, how == "same" ? "sorted" : how, random);

    std::string text = "(";
    appendItems(text, "file", files);
    text.erase(1, 1);  // "((file" with no space inside
    appendItems(text, "dir", dirs);
    text += " (reg";
    for (int i = 0; i < kRegValues; ++i) {
        text += " (HKEY_LOCAL_MACHINE \"SOFTWARE/Example Software/Product" + std::to_string(100 + i / 10) +
                "\" \"Value" + std::to_string(1000 + i) + "\")";
    }
    text += ") (reg-subkey";
    for (int i = 0; i < kRegSubkeys; ++i) {
        text += " (HKEY_CURRENT_USER \"Software/Example Software/Settings" + std::to_string(1000 + i) + "\")";
    }
    return text + "))";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string how = argc == 4 ? argv[3] : "";
    if (how != "sorted" && how != "shuffled" && how != "reverse" && how != "same") {
        std::fprintf(stderr, "usage: %s OUT_DIR ENTRIES sorted|shuffled|reverse|same\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    const long entries = std::atol(argv[2]);
    const fs::path prefix = out / "install";
    const fs::path installed = prefix / "drive_c" / "Games" / "Example Corp" / "Sample";
    const fs::path patch = out / "patch";
    fs::create_directories(installed);
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories((patch / "files" / kPatchFile).parent_path());
    if (!fs::exists(prefix / "dosdevices" / "c:")) fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");

    const std::string log = logText(entries, how);
    bool ok = writeBytes(installed / "uninst.log", log) && writeBytes(out / "uninst.log", log);
    ok = ok && writeBytes(installed / "VERSION", "1.0");
    ok = ok && writeBytes(patch / "files" / kPatchFile, "read me\n");
    ok = ok && writeBytes(patch / "patcher.lst",
                          "(file (0 (\"" + std::string(kPatchFile) + "\" 8 1765800000 0)))\n");
    ok = ok && bench::writeProduct(patch, prefix, "C:\\Games\\Example Corp\\Sample");
    if (!ok) {
        std::fprintf(stderr, "writing the data failed\n");
        return 1;
    }
    std::printf("%s: %zu bytes, %ld entries, %s\n", (installed / "uninst.log").c_str(), log.size(),
                entries, how.c_str());
    return 0;
}
