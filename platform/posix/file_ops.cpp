// The update run's file operations on POSIX. Each takes the share marks
// that the Windows call it stands for would take, so that files opened
// through sharedOpen are respected as on Windows.
#include "platform/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/posix/native_path.h"
#include "platform/posix/new_file_beside.h"
#include "platform/posix/share_lock.h"
#include "platform/posix/utf8.h"
#include "platform/posix/windows_error_code.h"

namespace platform {
namespace {

using namespace posix;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool isReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// Copies everything from `in` to `out` in the kernel where it can; 0 or an
// error number.
int copyData(int in, int out) {
    bool kernelCopy = true;
    for (;;) {
        const ssize_t n = kernelCopy ? copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0)
                                     : sendfile(out, in, nullptr, std::size_t{1} << 30);
        if (n > 0) continue;
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        // Older kernels and some file systems cannot copy between these two.
        if (kernelCopy && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            kernelCopy = false;
            continue;
        }
        return errno;
    }
}

// The file data, mode and time of `in` into the new file `out`.
int fillCopy(int in, const struct stat& source, int out) {
    if (const int error = copyData(in, out); error != 0) return error;
    if (fchmod(out, source.st_mode & 0777) != 0) return errno;
    const timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
    if (futimens(out, times) != 0) return errno;
    return 0;
}

// The same into an existing file of someone else's: its mode and time stay
// where only the owner may change them.
int fillInPlace(int in, const struct stat& source, int out) {
    if (const int error = copyData(in, out); error != 0) return error;
    if (fchmod(out, source.st_mode & 0777) != 0 && errno != EPERM) return errno;
    const timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
    if (futimens(out, times) != 0 && errno != EPERM) return errno;
    return 0;
}

// Folder part of a native name, for flushing a rename.
std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Windows tells a missing file (2) from a missing folder (3).
unsigned missingSourceError(const std::string& name, int error) {
    struct stat folder {};
    if (error == ENOENT && stat(folderOf(name).c_str(), &folder) != 0) return kErrorPathNotFound;
    return windowsErrorFromErrno(error, kErrorFileNotFound);
}

// Everything CopyFileW checks of an existing destination; 0 or a code.
unsigned holdDestination(const std::string& name, ShareHold& hold) {
    struct stat info {};
    if (stat(name.c_str(), &info) != 0) return errno == ENOENT ? 0 : windowsErrorFromErrno(errno, kErrorPathNotFound);
    if (S_ISDIR(info.st_mode) || isReadOnly(info)) return kErrorAccessDenied;
    // A file the caller may not write is not the caller's to replace.
    if (faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) return kErrorAccessDenied;
    if (const int error = hold.open(name, O_RDWR); error != 0) return windowsErrorFromErrno(error, kErrorPathNotFound);
    const int error = hold.take({false, true, Share::DenyNone});
    if (error == EACCES) return kErrorSharingViolation;
    return error == 0 ? 0 : windowsErrorFromErrno(error, kErrorPathNotFound);
}

unsigned copyOverwrite(const std::string& from, const std::string& to) {
    ShareHold source;
    // Non-blocking, so that a FIFO standing as the source cannot hang us.
    if (const int error = source.open(from, O_RDONLY | O_NONBLOCK); error != 0) return missingSourceError(from, error);
    if (const int error = source.take({true, false, Share::DenyWrite}); error != 0) {
        return error == EACCES ? kErrorSharingViolation : windowsErrorFromErrno(error, kErrorFileNotFound);
    }
    struct stat info {};
    if (fstat(source.fd(), &info) != 0) return windowsErrorFromErrno(errno, kErrorFileNotFound);
    // Only a file's content is copied: a folder, a device or a FIFO is not
    // a patch file (a device could even be endless).
    if (!S_ISREG(info.st_mode)) return kErrorAccessDenied;

    ShareHold destination;
    if (const unsigned code = holdDestination(to, destination); code != 0) return code;

    NewFileBeside copy;
    if (const int error = copy.create(folderOf(to), 0600); error != 0) {
        // A folder that takes no new file: an existing destination the
        // caller may write is overwritten in place, as CopyFileW would.
        const bool inPlace = destination.fd() >= 0 && (error == EACCES || error == EPERM || error == EROFS);
        if (!inPlace) return windowsErrorFromErrno(error, kErrorPathNotFound);
        const int written = ftruncate(destination.fd(), 0) == 0 ? fillInPlace(source.fd(), info, destination.fd()) : errno;
        return written == 0 ? 0 : windowsErrorFromErrno(written, kErrorPathNotFound);
    }
    int error = fillCopy(source.fd(), info, copy.fd());
    if (error == 0) error = copy.placeAs(to);
    if (error == 0) error = copy.close();
    return error == 0 ? 0 : windowsErrorFromErrno(error, kErrorPathNotFound);
}

// FILETIME to the POSIX time of the same instant.
bool toTimespec(std::uint64_t fileTime, timespec& out) {
    constexpr std::int64_t kUnitsPerSecond = 10000000;
    constexpr std::int64_t kUnixEpoch = 116444736000000000;  // 1970-01-01 as a FILETIME
    if (fileTime > static_cast<std::uint64_t>(INT64_MAX)) return false;
    const std::int64_t units = static_cast<std::int64_t>(fileTime) - kUnixEpoch;
    std::int64_t seconds = units / kUnitsPerSecond;
    std::int64_t remainder = units % kUnitsPerSecond;
    if (remainder < 0) {  // floor, so that nanoseconds stay positive
        remainder += kUnitsPerSecond;
        seconds -= 1;
    }
    out.tv_sec = static_cast<time_t>(seconds);
    out.tv_nsec = static_cast<long>(remainder * 100);
    return true;
}

}  // namespace

bool copyFileOverwrite(const std::u16string& source, const std::u16string& destination, unsigned* error) {
    const unsigned code = copyOverwrite(nativePath(source), nativePath(destination));
    if (error != nullptr) *error = code;
    return code == 0;
}

bool setFileAttributesNormal(const std::u16string& path) {
    const std::string name = nativePath(path);
    struct stat info {};
    if (stat(name.c_str(), &info) != 0) return false;
    if (!isReadOnly(info)) return true;
    return chmod(name.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool setFileTimes(const std::u16string& path, std::uint64_t fileTime) {
    timespec time{};
    if (!toTimespec(fileTime, time)) return false;
    const std::string name = nativePath(path);
    struct stat info {};
    if (stat(name.c_str(), &info) != 0 || S_ISDIR(info.st_mode) || isReadOnly(info)) return false;
    ShareHold hold;
    if (hold.open(name, O_RDWR) != 0 || hold.take({false, true, Share::DenyReadWrite}) != 0) return false;
    if (fileTime == 0) return true;
    const timespec times[2] = {time, time};
    return futimens(hold.fd(), times) == 0;
}

bool removeFile(const std::u16string& path) {
    const std::string name = nativePath(path);
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    ShareHold hold;
    // A file we may not read is one that no opener of ours can hold either.
    if (S_ISREG(info.st_mode) && hold.open(name, O_RDONLY | O_NOFOLLOW) == 0 &&
        hold.take({false, false, Share::DenyReadWrite}) != 0) {
        return false;
    }
    return unlink(name.c_str()) == 0;
}

std::u16string uniqueSiblingName(const std::u16string& path) {
    const std::string name = nativePath(path);
    static std::atomic<unsigned> counter{0};
    for (;;) {
        const std::string suffix = ".tmp" + std::to_string(getpid()) + "." + std::to_string(counter++);
        struct stat info {};
        // Also when the folder cannot be searched: creating the file will say so.
        if (lstat((name + suffix).c_str(), &info) != 0) return path + fromUtf8(suffix);
    }
}

bool removeStaleTemporaries(const std::u16string& folder) {
    const std::string name = nativePath(folder);
    DIR* listing = opendir(name.c_str());
    if (listing == nullptr) return errno == ENOENT;
    const int fd = dirfd(listing);
    bool removedAll = true;
    while (const dirent* entry = readdir(listing)) {
        if (!isTemporaryName(entry->d_name)) continue;
        struct stat info {};
        // Our temporary files only: never a link or a folder of that name.
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (unlinkat(fd, entry->d_name, 0) != 0) removedAll = false;
    }
    closedir(listing);
    return removedAll;
}

bool flushFileSystem(const std::u16string& path) {
    Descriptor fd(::open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    return fd.get() >= 0 && syncfs(fd.get()) == 0;
}

}  // namespace platform
