// Writes a large uninstall log for the reading and writing benchmark:
// 100,000 files below several thousand folders and some registry items,
// about 9 MB of text on one line. No backslashes, so that other readers
// (Guile) take the same text.
//
// Usage: sexpr_io_make_log OUTPUT [FILES]
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kFolders = 5000;
constexpr int kRegValues = 300;
constexpr int kRegSubkeys = 100;

const char* const kWords[] = {"data",    "textures", "sound",   "models", "scripts",
                              "locale",  "shaders",  "maps",    "movies", "fonts",
                              "plugins", "config",   "effects", "voices", "ui"};
const char* const kExtensions[] = {".dat", ".png", ".ogg", ".bin", ".txt", ".dll", ".pak"};

// A fixed sequence, so every run benchmarks the same text.
unsigned next(unsigned& state) {
    state = state * 1103515245u + 12345u;
    return state >> 8;
}

std::string folderPath(int index) {
    std::string path = "C:/Program Files/Example Corp/Product ";
    path += std::to_string(index % 3 + 1);
    path += "/";
    path += kWords[index % 15];
    path += "/";
    path += kWords[(index / 15) % 15];
    path += "/group";
    path += std::to_string(index);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT [FILES]\n", argv[0]);
        return 2;
    }
    const int files = argc > 2 ? std::atoi(argv[2]) : 100000;
    std::string text = "((file";
    unsigned state = 20261215;
    for (int i = 0; i < files; ++i) {
        const int folder = int(next(state) % kFolders);
        text += " (\"" + folderPath(folder) + "/" + kWords[next(state) % 15] + "_item" +
                std::to_string(i) + kExtensions[next(state) % 7] + "\")";
    }
    text += ") (dir";
    for (int i = 0; i < kFolders; ++i) text += " (\"" + folderPath(i) + "\")";
    text += ") (reg";
    for (int i = 0; i < kRegValues; ++i) {
        text += " (HKEY_LOCAL_MACHINE \"SOFTWARE/Example Software/Product";
        text += std::to_string(i % 7) + "\" \"Value" + std::to_string(i) + "\")";
    }
    text += ") (reg-subkey";
    for (int i = 0; i < kRegSubkeys; ++i) {
        text += " (HKEY_CURRENT_USER \"Software/Example Software/Settings";
        text += std::to_string(i) + "\")";
    }
    text += "))";
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %s: %zu bytes, %d files, %d folders, %d values, %d keys\n", argv[1],
                text.size(), files, kFolders, kRegValues, kRegSubkeys);
    return 0;
}
