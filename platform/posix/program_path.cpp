// The running program's place, from /proc/self/exe.
#include "platform/program_path.h"

#include <unistd.h>

#include <string>

#include "platform/posix/utf8.h"

namespace platform {
namespace {

std::string executablePath() {
    // readlink writes no terminator and cuts a result that does not fit. A result that fills the
    // buffer may therefore be cut, so the buffer doubles and the read repeats.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        // On failure the path is empty, so programFolder returns empty and programBaseName returns
        // an empty name.
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::u16string programFolder() {
    const std::string path = executablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return fromUtf8(slash == 0 ? std::string("/") : path.substr(0, slash));
}

std::u16string programBaseName() {
    const std::string path = executablePath();
    std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot is kept: ".tool" stays whole, while "tool.exe" becomes "tool".
    if (dot != std::string::npos && dot != 0) name.resize(dot);
    return fromUtf8(name);
}

}  // namespace platform
