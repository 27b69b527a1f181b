// The update run's file operations on POSIX. Each takes the share marks
// that the Windows call it stands for would take, so that files opened
// through sharedOpen are respected as on Windows.
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/posix/native_path.h"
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

std::string siblingSuffix() {
    static std::atomic<unsigned> counter{0};
    return ".tmp" + std::to_string(getpid()) + "." + std::to_string(counter++);
}

// Creates a new temporary file beside `name`; its name goes to `tempName`.
// Returns the descriptor, or -1 with errno set.
int createSibling(const std::string& name, std::string& tempName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = name + siblingSuffix();
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Pieces of a copy that someone watches: small enough to report a few
// times a second on a slow disk.
constexpr std::size_t kWatchedPiece = std::size_t{8} << 20;

// Copies everything from `in` to `out` in the kernel where it can; 0 or an
// error number. `progress` (when set) hears of every piece.
int copyData(int in, int out, std::uint64_t total, const CopyProgress& progress) {
    const std::size_t piece = progress ? kWatchedPiece : std::size_t{1} << 30;
    std::uint64_t copied = 0;
    bool kernelCopy = true;
    for (;;) {
        const ssize_t n = kernelCopy ? copy_file_range(in, nullptr, out, nullptr, piece, 0)
                                     : sendfile(out, in, nullptr, piece);
        if (n > 0) {
            copied += static_cast<std::uint64_t>(n);
            if (progress) progress(copied, total);
            continue;
        }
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
int fillCopy(int in, const struct stat& source, int out, const CopyProgress& progress) {
    const auto total = static_cast<std::uint64_t>(source.st_size);
    if (const int error = copyData(in, out, total, progress); error != 0) return error;
    if (fchmod(out, source.st_mode & 0777) != 0) return errno;
    const timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
    if (futimens(out, times) != 0) return errno;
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
    if (const int error = hold.open(name, O_RDWR); error != 0) return windowsErrorFromErrno(error, kErrorPathNotFound);
    const int error = hold.take({false, true, Share::DenyNone});
    if (error == EACCES) return kErrorSharingViolation;
    return error == 0 ? 0 : windowsErrorFromErrno(error, kErrorPathNotFound);
}

unsigned copyOverwrite(const std::string& from, const std::string& to, const CopyProgress& progress) {
    ShareHold source;
    if (const int error = source.open(from, O_RDONLY); error != 0) return missingSourceError(from, error);
    if (const int error = source.take({true, false, Share::DenyWrite}); error != 0) {
        return error == EACCES ? kErrorSharingViolation : windowsErrorFromErrno(error, kErrorFileNotFound);
    }
    struct stat info {};
    if (fstat(source.fd(), &info) != 0) return windowsErrorFromErrno(errno, kErrorFileNotFound);
    if (S_ISDIR(info.st_mode)) return kErrorAccessDenied;

    ShareHold destination;
    if (const unsigned code = holdDestination(to, destination); code != 0) return code;

    std::string tempName;
    Descriptor temp(createSibling(to, tempName));
    if (temp.get() < 0) return windowsErrorFromErrno(errno, kErrorPathNotFound);
    int error = fillCopy(source.fd(), info, temp.get(), progress);
    if (error == 0 && rename(tempName.c_str(), to.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(tempName.c_str());
        return windowsErrorFromErrno(error, kErrorPathNotFound);
    }
    return 0;
}

bool flushFolder(const std::string& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && fsync(fd.get()) == 0;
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

bool copyFileOverwrite(const std::u16string& source, const std::u16string& destination, unsigned* error,
                       const CopyProgress& progress) {
    const unsigned code = copyOverwrite(nativePath(source), nativePath(destination), progress);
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

bool replaceFileAtomically(const std::u16string& source, const std::u16string& target) {
    const std::string from = nativePath(source);
    const std::string to = nativePath(target);
    ShareHold hold;
    struct stat info {};
    if (stat(to.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode) || isReadOnly(info)) return false;
        // No access of our own, every access denied to others: refused while
        // anyone has the file open, and nobody gets in until the rename.
        if (hold.open(to, O_RDONLY) != 0 || hold.take({false, false, Share::DenyReadWrite}) != 0) return false;
        // Saving new content changes neither who owns the file nor who may
        // read it; the owner can only be kept when we may give files away.
        if (chmod(from.c_str(), info.st_mode & 07777) != 0) return false;
        if (lchown(from.c_str(), info.st_uid, info.st_gid) != 0 && errno != EPERM) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    if (rename(from.c_str(), to.c_str()) != 0) return false;
    return flushFolder(folderOf(to));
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
    for (;;) {
        const std::string suffix = siblingSuffix();
        struct stat info {};
        // Also when the folder cannot be searched: creating the file will say so.
        if (lstat((name + suffix).c_str(), &info) != 0) return path + fromUtf8(suffix);
    }
}

}  // namespace platform
