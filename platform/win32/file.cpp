// sharedOpen on the C run time's own shared open (_wfsopen), which gives
// the mode strings, the text mode and the sharing flags as they are.
#include "platform/file.h"

#include <windows.h>
#include <io.h>
#include <share.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win32/file_stream.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// Only binary or text, read or write, each with the run time's sequential-access 'S' suffix.
// Anything else, null included, makes sharedOpen fail with EINVAL.
bool validMode(const char* mode) {
    if (mode == nullptr) return false;
    const std::string m = mode;
    return m == "rbS" || m == "rtS" || m == "wbS" || m == "wtS";
}

// A value outside the enum falls through to the strictest sharing, denying both reading and
// writing.
int shareFlag(Share share) {
    switch (share) {
        case Share::DenyNone: return _SH_DENYNO;
        case Share::DenyWrite: return _SH_DENYWR;
        case Share::DenyReadWrite: return _SH_DENYRW;
    }
    return _SH_DENYRW;
}

}  // namespace

// Owns the stream. writable decides whether read or write is allowed, and lastError keeps the
// latest errno until another failure replaces it.
struct File::Impl {
    FILE* stream = nullptr;
    bool writable = false;
    int lastError = 0;
    ~Impl() {
        if (stream != nullptr) fclose(stream);
    }
};

File::File(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
File::File() = default;
File::~File() = default;
File::File(File&& other) noexcept = default;
File& File::operator=(File&& other) noexcept = default;

// Reading a file opened for writing records EBADF. errno is cleared first, so a short count with
// ferror records this call's errno, or EIO when none was set. A short count at end of file records
// nothing.
std::size_t File::read(void* buffer, std::size_t count) {
    if (!impl_) return 0;
    if (impl_->writable) {
        impl_->lastError = EBADF;
        return 0;
    }
    errno = 0;
    const std::size_t done = fread(buffer, 1, count, impl_->stream);
    if (done < count && ferror(impl_->stream)) impl_->lastError = errno != 0 ? errno : EIO;
    return done;
}

bool File::readLine(char* buffer, std::size_t count) {
    // The buffer is emptied first, so a failing call leaves an empty string. A count below 2 is
    // refused, since fgets needs room for one character and the terminator.
    if (count > 0) buffer[0] = '\0';
    if (!impl_ || count < 2) return false;
    if (impl_->writable) {
        impl_->lastError = EBADF;
        return false;
    }
    // fgets takes an int size, so larger buffers are clamped.
    const int limit = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count);
    if (fgets(buffer, limit, impl_->stream) != nullptr) return true;
    buffer[0] = '\0';
    if (ferror(impl_->stream)) impl_->lastError = errno != 0 ? errno : EIO;
    return false;
}

// Every short write records an error.
std::size_t File::write(const void* data, std::size_t count) {
    if (!impl_) return 0;
    if (!impl_->writable) {
        impl_->lastError = EBADF;
        return 0;
    }
    errno = 0;
    const std::size_t done = fwrite(data, 1, count, impl_->stream);
    if (done < count) impl_->lastError = errno != 0 ? errno : EIO;
    return done;
}

std::int64_t File::size64() const {
    if (!impl_) return -1;
    // The length comes from the descriptor, so it needs no seek. The result is -1 with no file or
    // on failure.
    const __int64 size = _filelengthi64(_fileno(impl_->stream));
    return size < 0 ? -1 : static_cast<std::int64_t>(size);
}

bool File::flushToDisk() {
    if (!impl_) return false;
    // fflush hands the run time's buffer to the system, then _commit asks the system to write it
    // to disk. Both must succeed.
    if (fflush(impl_->stream) == 0 && _commit(_fileno(impl_->stream)) == 0) return true;
    impl_->lastError = errno != 0 ? errno : EIO;
    return false;
}

// The stream is detached before the reset so the Impl destructor does not close it a second time.
// Afterwards the File is empty: read and write return 0, and error() returns 0.
bool File::close() {
    if (!impl_) return false;
    FILE* stream = impl_->stream;
    impl_->stream = nullptr;
    impl_.reset();
    return fclose(stream) == 0;
}

int File::error() const { return impl_ ? impl_->lastError : 0; }

namespace win32 {

File writableFileOn(FILE* stream) {
    auto impl = std::make_unique<File::Impl>();
    impl->stream = stream;
    impl->writable = true;
    // With buffering off, each fwrite reaches the system at once.
    setvbuf(stream, nullptr, _IONBF, 0);
    return File(std::move(impl));
}

}  // namespace win32

File sharedOpen(const std::u16string& path, const char* mode, Share share, int* errorNumber) {
    if (!validMode(mode)) {
        if (errorNumber != nullptr) *errorNumber = EINVAL;
        return File();
    }
    // The read-only attribute refuses writers, administrators included; a
    // system that maps it onto permissions (Wine run by root) would not.
    const DWORD attributes = GetFileAttributesW(win32::wide(path));
    // Only write modes are checked. A missing file passes, so it can be created.
    if (mode[0] == 'w' && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        if (errorNumber != nullptr) *errorNumber = EACCES;
        return File();
    }
    // validMode guarantees three ASCII characters, so copying them unit by unit is exact.
    const wchar_t wideMode[4] = {wchar_t(mode[0]), wchar_t(mode[1]), wchar_t(mode[2]), 0};
    errno = 0;
    FILE* stream = _wfsopen(win32::wide(path), wideMode, shareFlag(share));
    if (stream == nullptr) {
        // A failed open that left errno at 0 is reported as EACCES.
        if (errorNumber != nullptr) *errorNumber = errno != 0 ? errno : EACCES;
        return File();
    }
    auto impl = std::make_unique<File::Impl>();
    impl->stream = stream;
    impl->writable = mode[0] == 'w';
    // Unbuffered writes reach the system before write() returns, so its
    // count is exact and no error is left for close to find.
    if (impl->writable) setvbuf(stream, nullptr, _IONBF, 0);
    // Success also clears the caller's error number.
    if (errorNumber != nullptr) *errorNumber = 0;
    return File(std::move(impl));
}

}  // namespace platform
