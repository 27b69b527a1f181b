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

#include "platform/posix/update_folder.h"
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

// A file as a name below a folder: a directory descriptor of an open
// Folder, or AT_FDCWD with a whole native path.
struct Place {
    int folder;
    std::string name;
};

// Pieces of a copy that someone watches: small enough to report a few
// times a second on a slow disk.
constexpr std::size_t kWatchedPiece = std::size_t{8} << 20;

// Copies everything from `in` to `out` in the kernel where it can; 0 or an
// error number. Stops once `size` bytes are copied, without the call that
// would report the end; a source that shrinks meanwhile ends it earlier.
// `progress` (when set) hears of every piece.
int copyData(int in, int out, off_t size, const CopyProgress& progress) {
    const std::size_t piece = progress ? kWatchedPiece : std::size_t{1} << 30;
    bool kernelCopy = true;
    off_t copied = 0;
    for (;;) {
        if (size > 0 && copied >= size) return 0;
        const ssize_t n = kernelCopy ? copy_file_range(in, nullptr, out, nullptr, piece, 0)
                                     : sendfile(out, in, nullptr, piece);
        if (n > 0) {
            copied += n;
            if (progress) progress(static_cast<std::uint64_t>(copied), static_cast<std::uint64_t>(size));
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

// What the new copy gets besides the data: the source's mode and
// last-write time, or, for the update run, a mode without read-only and
// the list's times; and who hears how far the data is.
struct Finish {
    bool plain = false;     // the owner write bit set, as after setFileAttributesNormal
    bool setTimes = false;  // both times `time`, as after setFileTimes
    timespec time{};
    CopyProgress progress;  // told of every piece of the data, when set
};

// The file data, mode and times of `in` into `out`. `inPlace`: `out` is
// an existing file that may be someone else's, whose mode and times only
// its owner may change; they then stay as they are.
int fillCopy(int in, const struct stat& source, int out, const Finish& finish, bool inPlace = false) {
    if (const int error = copyData(in, out, source.st_size, finish.progress); error != 0) return error;
    const mode_t mode = (source.st_mode & 0777) | (finish.plain ? S_IWUSR : 0);
    if (fchmod(out, mode) != 0 && !(inPlace && errno == EPERM)) return errno;
    const timespec sourceTimes[2] = {{0, UTIME_OMIT}, source.st_mtim};
    const timespec listTimes[2] = {finish.time, finish.time};
    if (futimens(out, finish.setTimes ? listTimes : sourceTimes) != 0 && !(inPlace && errno == EPERM)) {
        return errno;
    }
    return 0;
}

// Windows tells a missing file (2) from a missing folder (3).
unsigned missingSourceError(const Place& source, int error) {
    struct stat folder {};
    if (error == ENOENT && fstatat(source.folder, folderOf(source.name).c_str(), &folder, 0) != 0) {
        return kErrorPathNotFound;
    }
    return windowsErrorFromErrno(error, kErrorFileNotFound);
}

// Everything CopyFileW checks of an existing destination; 0 or a code. The
// open itself tells whether there is one, and what it is.
unsigned holdDestination(const Place& destination, ShareHold& hold) {
    if (const int error = hold.open(destination.name, O_RDWR, destination.folder); error != 0) {
        return error == ENOENT ? 0 : windowsErrorFromErrno(error, kErrorPathNotFound);
    }
    struct stat info {};
    if (fstat(hold.fd(), &info) != 0) return windowsErrorFromErrno(errno, kErrorPathNotFound);
    if (isReadOnly(info)) return kErrorAccessDenied;
    // A file the caller may not write is not the caller's to replace.
    if (faccessat(destination.folder, destination.name.c_str(), W_OK, AT_EACCESS) != 0) return kErrorAccessDenied;
    const int error = hold.take({false, true, Share::DenyNone});
    if (error == EACCES) return kErrorSharingViolation;
    return error == 0 ? 0 : windowsErrorFromErrno(error, kErrorPathNotFound);
}

unsigned copyOverwrite(const Place& from, const Place& to, const Finish& finish) {
    ShareHold source;
    // Non-blocking, so that a FIFO standing as the source cannot hang us.
    if (const int error = source.open(from.name, O_RDONLY | O_NONBLOCK, from.folder); error != 0) {
        return missingSourceError(from, error);
    }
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
    if (const int error = copy.create(to.folder, folderOf(to.name), 0600); error != 0) {
        // A folder that takes no new file: an existing destination the
        // caller may write is overwritten in place, as CopyFileW would.
        const bool inPlace = destination.fd() >= 0 && (error == EACCES || error == EPERM || error == EROFS);
        if (!inPlace) return windowsErrorFromErrno(error, kErrorPathNotFound);
        const int written = ftruncate(destination.fd(), 0) == 0
                                ? fillCopy(source.fd(), info, destination.fd(), finish, true)
                                : errno;
        return written == 0 ? 0 : windowsErrorFromErrno(written, kErrorPathNotFound);
    }
    int error = fillCopy(source.fd(), info, copy.fd(), finish);
    if (error == 0) error = copy.placeAs(to.name, destination.fd() < 0);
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
    const unsigned code = copyOverwrite({AT_FDCWD, nativePath(source)}, {AT_FDCWD, nativePath(destination)}, {});
    if (error != nullptr) *error = code;
    return code == 0;
}

bool copyFileForUpdate(const Folder& sourceFolder, const std::u16string& sourceName,
                       const Folder& destinationFolder, const std::u16string& destinationName,
                       std::uint64_t fileTime, unsigned* error, const CopyProgress& progress) {
    unsigned code = kErrorPathNotFound;
    if (sourceFolder.isOpen() && destinationFolder.isOpen()) {
        Finish finish;
        finish.plain = true;
        finish.progress = progress;
        // A time of 0 leaves the times as they are, an invalid one fails
        // setFileTimes: the copy keeps its own either way.
        finish.setTimes = fileTime != 0 && toTimespec(fileTime, finish.time);
        code = copyOverwrite({sourceFolder.impl()->fd, nativeName(sourceFolder, sourceName)},
                             {destinationFolder.impl()->fd, nativeName(destinationFolder, destinationName)},
                             finish);
    }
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
