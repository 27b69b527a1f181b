// The update run's file operations on the Windows API. A copy and a saved
// file go to a temporary file beside their target first and replace it in
// one step (MoveFileExW), so that a failure never leaves a cut file.
#include "platform/file_ops.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/update_folder.h"
#include "platform/win32/temporary_name.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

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

// The data of the file `path` on disk: the update's copies must be there
// before "VERSION" says the update is done.
bool flushToDisk(const std::u16string& path) {
    // A copy of a read-only file is read-only: flushing needs write access,
    // so the mark comes off for the moment.
    const DWORD attributes = attributesOf(path);
    const bool readOnly = isReadOnly(attributes);
    if (readOnly) SetFileAttributesW(win32::wide(path), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    HANDLE file = CreateFileW(win32::wide(path), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != FALSE;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (readOnly) SetFileAttributesW(win32::wide(path), attributes);
    return flushed;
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
    const std::u16string temporary = win32::temporaryNameIn(win32::folderOf(to));
    // A failed CopyFileW removes what it made; a name taken meanwhile by
    // someone else is not ours to remove.
    if (!CopyFileW(win32::wide(from), win32::wide(temporary), TRUE)) return GetLastError();
    if (flushToDisk(temporary) &&
        MoveFileExW(win32::wide(temporary), win32::wide(to), MOVEFILE_REPLACE_EXISTING)) {
        return 0;
    }
    const DWORD code = GetLastError();
    discard(temporary);
    return code;
}

}  // namespace

unsigned createDirectoryWithParents(const std::u16string& path) {
    return static_cast<unsigned>(SHCreateDirectoryExW(nullptr, win32::wide(win32::backslashed(path)), nullptr));
}

bool copyFileOverwrite(const std::u16string& source, const std::u16string& destination,
                       unsigned* error) {
    const unsigned code = copyOverwrite(win32::backslashed(source), win32::backslashed(destination));
    if (error != nullptr) *error = code;
    return code == 0;
}

// The updater's dialog shows the copy file by file; `progress` is not
// needed here.
bool copyFileForUpdate(const Folder& sourceFolder, const std::u16string& sourceName,
                       const Folder& destinationFolder, const std::u16string& destinationName,
                       std::uint64_t fileTime, unsigned* error, const CopyProgress& /*progress*/) {
    if (!sourceFolder.isOpen() || !destinationFolder.isOpen()) {
        if (error != nullptr) *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    const std::u16string destination = destinationFolder.impl()->path + u"\\" + destinationName;
    if (!copyFileOverwrite(sourceFolder.impl()->path + u"\\" + sourceName, destination, error)) return false;
    setFileAttributesNormal(destination);
    setFileTimes(destination, fileTime);
    return true;
}

bool setFileAttributesNormal(const std::u16string& path) {
    return SetFileAttributesW(win32::wide(win32::backslashed(path)), FILE_ATTRIBUTE_NORMAL) != FALSE;
}

bool setFileTimes(const std::u16string& path, std::uint64_t fileTime) {
    if (fileTime > 0x7FFFFFFFFFFFFFFFull) return false;
    const std::u16string name = win32::backslashed(path);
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

bool removeFile(const std::u16string& path) {
    const std::u16string name = win32::backslashed(path);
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

bool removeStaleTemporaries(const std::u16string& folder) {
    const std::u16string base = win32::backslashed(folder) + u"\\";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(win32::wide(base + u".tamblor-*.tmp"), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool removedAll = true;
    do {
        const std::u16string name = win32::fromWide(found.cFileName);
        // Our temporary files only: never a folder or a link of that name.
        const DWORD skip = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if (!win32::isTemporaryName(name) || (found.dwFileAttributes & skip) != 0) continue;
        SetFileAttributesW(win32::wide(base + name), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(win32::wide(base + name))) removedAll = false;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removedAll;
}

// Every copy was flushed before it took its place (copyOverwrite), so the
// data is on disk already; the volume's buffers (metadata) are flushed
// where the system lets us, which needs administrator rights, and a system
// that cannot flush a volume (Wine) leaves it at that.
bool flushFileSystem(const std::u16string& path) {
    wchar_t volume[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(win32::wide(win32::backslashed(path)), volume, MAX_PATH)) return true;
    std::wstring device = L"\\\\.\\" + std::wstring(volume);
    if (!device.empty() && device.back() == L'\\') device.pop_back();
    HANDLE handle = CreateFileW(device.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return true;
    FlushFileBuffers(handle);
    CloseHandle(handle);
    return true;
}

}  // namespace platform
