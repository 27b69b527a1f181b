// A named mutex is an exclusive flock on a file named after it. The kernel
// drops the lock with the last descriptor, so it dies with the process even
// when the process is killed; O_CLOEXEC keeps started programs from
// inheriting it. flock (not fcntl) because two opens in one process must
// conflict too, as two CreateMutexW calls of two threads would.
#include "platform/mutex.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/utf8.h"
#include "platform/posix/windows_error_code.h"

namespace platform {

struct NamedMutex::Impl {
    int fd = -1;
    ~Impl() {
        if (fd >= 0) ::close(fd);
    }
};

NamedMutex::NamedMutex() = default;
NamedMutex::~NamedMutex() = default;
NamedMutex::NamedMutex(NamedMutex&& other) noexcept = default;
NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept = default;
NamedMutex::NamedMutex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

void NamedMutex::close() { impl_.reset(); }

namespace {

bool isUsableFolder(const std::string& folder) {
    struct stat info{};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The per-user folder under /tmp must be ours and private: another user who
// made it first could otherwise hold or break our mutexes.
bool makePrivateTmpFolder(const std::string& folder, int* errorNumber) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *errorNumber = errno;
        return false;
    }
    struct stat info{};
    if (::lstat(folder.c_str(), &info) != 0) {
        *errorNumber = errno;
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        *errorNumber = EACCES;
        return false;
    }
    return true;
}

bool mutexFolder(std::string* folder, int* errorNumber) {
    const char* overridden = std::getenv("PLATFORM_MUTEX_DIR");
    if (overridden != nullptr && overridden[0] != '\0') {
        *folder = overridden;
        return true;
    }
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir != nullptr && isUsableFolder(runtimeDir)) {
        *folder = runtimeDir;
        return true;
    }
    *folder = "/tmp/named-mutex-" + std::to_string(::geteuid());
    return makePrivateTmpFolder(*folder, errorNumber);
}

NamedMutex failed(unsigned code, unsigned* lastError) {
    *lastError = code;
    return NamedMutex();
}

}  // namespace

NamedMutex createNamedMutex(const std::u16string& name, unsigned* lastError) {
    if (name.empty() || name.find(u'/') != std::u16string::npos) {
        return failed(kErrorInvalidName, lastError);
    }
    std::string folder;
    int errorNumber = 0;
    if (!mutexFolder(&folder, &errorNumber)) {
        return failed(posix::windowsErrorFromErrno(errorNumber), lastError);
    }
    const std::string path = folder + "/" + toUtf8(name);
    // O_NONBLOCK: a FIFO squatting on the name must not hang the open.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return failed(posix::windowsErrorFromErrno(errno), lastError);
    auto impl = std::make_unique<NamedMutex::Impl>();
    impl->fd = fd;

    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return failed(kErrorInvalidHandle, lastError);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        *lastError = 0;
    } else if (errno == EWOULDBLOCK) {
        *lastError = kErrorAlreadyExists;
    } else {
        return failed(posix::windowsErrorFromErrno(errno), lastError);
    }
    return NamedMutex(std::move(impl));
}

}  // namespace platform
