// Where the running program lives, as GetModuleFileNameW tells it.
#include "platform/program_path.h"

#include <windows.h>
#include <shlwapi.h>

#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// The program's full path, or empty.
std::u16string modulePath() {
    // Zero-filled, with two units to spare behind the capacity given.
    wchar_t buffer[1026] = {};
    if (GetModuleFileNameW(nullptr, buffer, 1024) == 0) return std::u16string();
    return win32::fromWide(buffer);
}

}  // namespace

std::u16string programFolder() {
    std::u16string path = modulePath();
    if (path.empty()) return path;
    PathRemoveFileSpecW(reinterpret_cast<wchar_t*>(path.data()));
    return win32::fromWide(reinterpret_cast<const wchar_t*>(path.c_str()));
}

std::u16string programBaseName() {
    std::u16string path = modulePath();
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot != 0) name.resize(dot);
    return name;
}

}  // namespace platform
