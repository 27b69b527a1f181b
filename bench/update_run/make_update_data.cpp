// Makes the data of the update-run benchmark in OUT_DIR:
//   patch/            patcher.ini, patcher.lst and files/: 5000 files of 4 KiB
//                     in 200 folders, and 10 files of 20 MiB in big/
//   install/          a Wine-style prefix with the product installed: the
//                     200 folders holding older versions of the small files
// Usage: update_run_make_data OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 25;
constexpr std::size_t kSmallBytes = 4096;
constexpr int kBigFiles = 10;
constexpr std::size_t kBigBytes = 20u << 20;
constexpr long kFileTime = 1765800000;

bool writeBytes(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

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

std::string smallName(int folder, int file) {
    char name[64];
    std::snprintf(name, sizeof name, "data/d%03d/f%04d.dat", folder, folder * kFilesPerFolder + file);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path files = out / "patch" / "files";
    const fs::path prefix = out / "install";
    const fs::path installed = prefix / "drive_c" / "Games" / "Sample";
    fs::create_directories(files / "big");
    fs::create_directories(prefix / "dosdevices");
    fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");

    std::string list = "(file (0\n";
    bool ok = true;
    for (int d = 0; d < kFolders; ++d) {
        fs::create_directories(files / "data" / ("d" + std::to_string(1000 + d).substr(1)));
        fs::create_directories(installed / "data" / ("d" + std::to_string(1000 + d).substr(1)));
        for (int f = 0; f < kFilesPerFolder; ++f) {
            const std::string name = smallName(d, f);
            const unsigned seed = static_cast<unsigned>(d * kFilesPerFolder + f);
            ok = ok && writeBytes(files / name, filler(kSmallBytes, seed));
            ok = ok && writeBytes(installed / name, filler(kSmallBytes, seed + 100000));
            list += " (\"" + name + "\" 4096 " + std::to_string(kFileTime) + " 0)\n";
        }
    }
    for (int b = 0; b < kBigFiles; ++b) {
        const std::string name = "big/b" + std::to_string(b) + ".dat";
        ok = ok && writeBytes(files / name, filler(kBigBytes, 900000 + b));
        list += " (\"" + name + "\" 20971520 " + std::to_string(kFileTime) + " 0)\n";
    }
    list += "))\n";
    ok = ok && writeBytes(out / "patch" / "patcher.lst", list);
    ok = ok && writeBytes(out / "patch" / "patcher.ini",
                          "[setup]\r\nproduct_title=Bench\r\nproduct_key=BenchKey\r\n"
                          "old_version_key=1.0\r\nnew_version_key=1.1\r\npatch_root=files\r\n");
    ok = ok && writeBytes(prefix / "system.reg",
                          "WINE REGISTRY Version 2\n\n#arch=win64\n\n"
                          "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\"
                          "Uninstall\\\\BenchKey] 1765790000\n"
                          "\"InstallLocation\"=\"C:\\\\Games\\\\Sample\"\n"
                          "\"UninstallString\"=\"C:\\\\Games\\\\Sample\\\\uninstall.exe\"\n");
    ok = ok && writeBytes(installed / "VERSION", "1.0");
    ok = ok && writeBytes(installed / "uninst.log",
                          "((file (\"C:\\Games\\Sample\\VERSION\")) (dir (\"C:\\Games\\Sample\")) "
                          "(reg) (reg-subkey))");
    if (!ok) {
        std::fprintf(stderr, "writing the data failed\n");
        return 1;
    }
    return 0;
}
