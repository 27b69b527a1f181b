// Makes the data of a patch benchmark in OUT_DIR:
//   patch/     patcher.ini (old and new version both 1.0, so that the same
//              installation can be patched again), patcher.lst and files/
//   install/   a Wine-style prefix with the product installed
// SHAPE is the patch:
//   small      3,000 files of 4 KiB in 150 folders and four of 16 MiB, all
//              new to the installation
//   large      four files of 64 MiB that replace older versions of them
// Usage: update_run_make_data OUT_DIR small|large
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/update_run/bench_product.h"

namespace fs = std::filesystem;

namespace {

using bench::writeBytes;

constexpr long kFileTime = 1765800000;

struct Shape {
    int folders;
    int filesPerFolder;
    std::size_t smallBytes;
    int bigFiles;
    std::size_t bigBytes;
    bool bigInstalled;  // an older version of each big file is installed
};

constexpr Shape kSmall{150, 20, 4096, 4, 16u << 20, false};
constexpr Shape kLarge{0, 0, 0, 4, 64u << 20, true};

// Content that differs per file and per version, so nothing is deduplicated.
std::string filler(std::size_t bytes, unsigned seed) {
    std::string s(bytes, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>('a' + x % 26);
    }
    return s;
}

std::string entry(const std::string& name, std::size_t bytes) {
    return " (\"" + name + "\" " + std::to_string(bytes) + " " + std::to_string(kFileTime) + " 0)\n";
}

// The patch's files, and the older versions the installation holds; the
// file list's text.
bool writeFiles(const Shape& shape, const fs::path& files, const fs::path& installed, std::string& list) {
    bool ok = true;
    for (int d = 0; d < shape.folders; ++d) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "data/d%03d", d);
        fs::create_directories(files / folder);
        for (int f = 0; f < shape.filesPerFolder; ++f) {
            const int index = d * shape.filesPerFolder + f;
            const std::string name = std::string(folder) + "/f" + std::to_string(10000 + index) + ".dat";
            ok = ok && writeBytes(files / name, filler(shape.smallBytes, unsigned(index)));
            list += entry(name, shape.smallBytes);
        }
    }
    fs::create_directories(files / "big");
    if (shape.bigInstalled) fs::create_directories(installed / "big");
    for (int b = 0; b < shape.bigFiles; ++b) {
        const std::string name = "big/b" + std::to_string(b) + ".pak";
        ok = ok && writeBytes(files / name, filler(shape.bigBytes, 900000 + b));
        if (shape.bigInstalled) ok = ok && writeBytes(installed / name, filler(shape.bigBytes, 800000 + b));
        list += entry(name, shape.bigBytes);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[2] : "";
    if (kind != "small" && kind != "large") {
        std::fprintf(stderr, "usage: %s OUT_DIR small|large\n", argv[0]);
        return 2;
    }
    const Shape& shape = kind == "small" ? kSmall : kLarge;
    const fs::path out = argv[1];
    const fs::path prefix = out / "install";
    const fs::path installed = prefix / "drive_c" / "Games" / "Sample";
    fs::create_directories(installed);
    fs::create_directories(prefix / "dosdevices");
    fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");

    std::string list = "(file (0\n";
    bool ok = writeFiles(shape, out / "patch" / "files", installed, list);
    list += "))\n";
    ok = ok && writeBytes(out / "patch" / "patcher.lst", list);
    ok = ok && bench::writeProduct(out / "patch", prefix, "C:\\Games\\Sample");
    ok = ok && writeBytes(installed / "VERSION", "1.0");
    ok = ok && writeBytes(installed / "uninst.log",
                          "((file (\"C:/Games/Sample/uninstall.exe\")) (dir (\"C:/Games/Sample\")) "
                          "(reg) (reg-subkey))");
    if (!ok) {
        std::fprintf(stderr, "writing the data failed\n");
        return 1;
    }
    return 0;
}
