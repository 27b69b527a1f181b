// The new content goes to a file of our temporary form beside the target,
// made exclusively, and replaces the target with MoveFileExW once it is on
// disk. Where the folder takes no new file, the target is written in place.
#include "platform/file_replacement.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <string>

#include "platform/win32/file_stream.h"
#include "platform/win32/temporary_name.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// 0 when nobody holds the file and the caller may write it; the read-only
// attribute refuses administrators too, so it is checked by hand as well.
int writableNow(const std::u16string& path, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
    HANDLE probe = CreateFileW(win32::wide(path), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return EACCES;
    CloseHandle(probe);
    return 0;
}

bool report(int error, int* errorNumber) {
    if (errorNumber != nullptr) *errorNumber = error;
    return error == 0;
}

}  // namespace

struct FileReplacement::Impl {
    std::u16string target;
    std::u16string temporary;  // empty when written in place
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    File file;
    bool committed = false;

    ~Impl() {
        file = File();
        if (!committed && !temporary.empty()) DeleteFileW(win32::wide(temporary));
    }

    int prepare(const std::u16string& path, const char* mode);
    int commit();
};

int FileReplacement::Impl::prepare(const std::u16string& path, const char* mode) {
    const std::string m = mode == nullptr ? "" : mode;
    if (m != "wbS" && m != "wtS") return EINVAL;
    target = win32::backslashed(path);
    attributes = GetFileAttributesW(win32::wide(target));
    const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (existed) {
        if (const int error = writableNow(target, attributes); error != 0) return error;
    }
    temporary = win32::temporaryNameIn(win32::folderOf(target));
    HANDLE handle = CreateFileW(win32::wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        temporary.clear();
        if (!existed || code != ERROR_ACCESS_DENIED) return code == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
        int error = 0;
        file = sharedOpen(target, mode, Share::DenyReadWrite, &error);
        return error;
    }
    const bool text = m[1] == 't';
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | (text ? _O_TEXT : _O_BINARY));
    FILE* stream = fd >= 0 ? _fdopen(fd, text ? "wt" : "wb") : nullptr;
    if (stream == nullptr) {
        if (fd >= 0) _close(fd); else CloseHandle(handle);
        return EIO;
    }
    file = win32::writableFileOn(stream);
    return 0;
}

int FileReplacement::Impl::commit() {
    if (!file.flushToDisk()) return file.error() != 0 ? file.error() : EIO;
    if (!file.close()) return EIO;
    if (temporary.empty()) return 0;
    // The new content keeps the old file's hidden, system and archive marks.
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(win32::wide(temporary), attributes);
    if (!MoveFileExW(win32::wide(temporary), win32::wide(target),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return EACCES;
    }
    committed = true;
    return 0;
}

FileReplacement::FileReplacement() = default;
FileReplacement::~FileReplacement() = default;

bool FileReplacement::open(const std::u16string& target, const char* mode, int* errorNumber) {
    impl_ = std::make_unique<Impl>();
    const int error = impl_->prepare(target, mode);
    if (error != 0) impl_.reset();
    return report(error, errorNumber);
}

File& FileReplacement::file() { return impl_->file; }

bool FileReplacement::inPlace() const { return impl_ && impl_->temporary.empty(); }

bool FileReplacement::commit(int* errorNumber) {
    return report(impl_ ? impl_->commit() : EBADF, errorNumber);
}

}  // namespace platform
