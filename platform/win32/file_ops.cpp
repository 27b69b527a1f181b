// The update run's file operations on the Windows API. A copy and a saved
// file go to a temporary file beside their target first and replace it in
// one step (MoveFileExW), so that a failure never leaves a cut file.
#include "platform/file_ops.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace platform {
namespace {

std::u16string backslashed(std::u16string path) {
    for (char16_t& unit : path) {
        if (unit == u'/') unit = u'\\';
    }
    return path;
}

// The attributes of `path`, or INVALID_FILE_ATTRIBUTES when it is missing.
DWORD attributesOf(const std::u16string& path) { return GetFileAttributesW(win32::wide(path)); }

bool exists(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES; }

// The read-only attribute refuses writing on Windows even to administrators;
// checked by hand as well, since a system that maps it onto file
// permissions (Wine run by root) would let an administrator through.
bool isReadOnly(DWORD attributes) {
    return exists(attributes) && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// 0 when `path` may be written now, ERROR_SHARING_VIOLATION while someone
// holds it against writers; what CopyFileW finds before it writes.
DWORD writeAccess(const std::u16string& path) {
    HANDLE file = CreateFileW(win32::wide(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return 0;
}

// Removes a temporary file of ours, also when the copy made it read-only.
void discard(const std::u16string& path) {
    SetFileAttributesW(win32::wide(path), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(win32::wide(path));
}

// CopyFileW(source, destination, FALSE) through a temporary file; 0 or the
// system's error code.
unsigned copyOverwrite(const std::u16string& from, const std::u16string& to) {
    // What CopyFileW refuses of an existing destination, refused here too.
    const DWORD target = attributesOf(to);
    const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    if (exists(target) && (target & refused) != 0) return kErrorAccessDenied;
    if (exists(target)) {
        if (const DWORD code = writeAccess(to); code != 0) return code;
    }
    const std::u16string temporary = uniqueSiblingName(to);
    // A failed CopyFileW removes what it made; a name taken meanwhile by
    // someone else is not ours to remove.
    if (!CopyFileW(win32::wide(from), win32::wide(temporary), TRUE)) return GetLastError();
    if (MoveFileExW(win32::wide(temporary), win32::wide(to), MOVEFILE_REPLACE_EXISTING)) return 0;
    const DWORD code = GetLastError();
    discard(temporary);
    return code;
}

}  // namespace

unsigned createDirectoryWithParents(const std::u16string& path) {
    return static_cast<unsigned>(SHCreateDirectoryExW(nullptr, win32::wide(backslashed(path)), nullptr));
}

// The updater's dialog shows the copy's progress file by file; the
// callback is not needed here.
bool copyFileOverwrite(const std::u16string& source, const std::u16string& destination,
                       unsigned* error, const CopyProgress& /*progress*/) {
    const unsigned code = copyOverwrite(backslashed(source), backslashed(destination));
    if (error != nullptr) *error = code;
    return code == 0;
}

bool setFileAttributesNormal(const std::u16string& path) {
    return SetFileAttributesW(win32::wide(backslashed(path)), FILE_ATTRIBUTE_NORMAL) != FALSE;
}

bool setFileTimes(const std::u16string& path, std::uint64_t fileTime) {
    if (fileTime > 0x7FFFFFFFFFFFFFFFull) return false;
    const std::u16string name = backslashed(path);
    if (isReadOnly(attributesOf(name))) return false;
    HANDLE file = CreateFileW(win32::wide(name), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(fileTime);
    time.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
    const bool set = SetFileTime(file, &time, &time, &time) != FALSE;
    CloseHandle(file);
    return set;
}

bool replaceFileAtomically(const std::u16string& source, const std::u16string& target) {
    const std::u16string from = backslashed(source);
    const std::u16string to = backslashed(target);
    const DWORD attributes = attributesOf(to);
    if (exists(attributes)) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || isReadOnly(attributes)) return false;
        // The new content keeps the old file's hidden, system and archive marks.
        SetFileAttributesW(win32::wide(from), attributes);
    }
    return MoveFileExW(win32::wide(from), win32::wide(to),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool removeFile(const std::u16string& path) {
    const std::u16string name = backslashed(path);
    const DWORD attributes = attributesOf(name);
    if (!exists(attributes) || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(win32::wide(name), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
    if (DeleteFileW(win32::wide(name))) return true;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) SetFileAttributesW(win32::wide(name), attributes);
    return false;
}

std::u16string uniqueSiblingName(const std::u16string& path) {
    static unsigned counter = 0;
    const std::u16string stem = path + u".tmp";
    for (;;) {
        const std::string suffix =
            std::to_string(GetCurrentProcessId()) + "." + std::to_string(counter++);
        const std::u16string candidate = stem + std::u16string(suffix.begin(), suffix.end());
        if (!exists(attributesOf(candidate))) return candidate;
    }
}

}  // namespace platform
