#include "platform/posix/share_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Far beyond any file this system handles, below the largest lock offset.
constexpr off_t kLockBase = off_t{1} << 62;
constexpr off_t kHasRead = kLockBase + 0;
constexpr off_t kHasWrite = kLockBase + 1;
constexpr off_t kDeniesRead = kLockBase + 2;
constexpr off_t kDeniesWrite = kLockBase + 3;

struct flock byteLock(short type, off_t offset) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    return lock;
}

// 0 when nobody else marks `offset`, EACCES when someone does.
int checkFree(int fd, off_t offset) {
    struct flock lock = byteLock(F_WRLCK, offset);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return errno;
    return lock.l_type == F_UNLCK ? 0 : EACCES;
}

int mark(int fd, off_t offset) {
    struct flock lock = byteLock(F_RDLCK, offset);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

int checkAndMark(int fd, const ShareRequest& r) {
    const bool deniesRead = r.share == Share::DenyReadWrite;
    const bool deniesWrite = r.share != Share::DenyNone;
    int error = 0;
    if (error == 0 && r.readAccess) error = checkFree(fd, kDeniesRead);
    if (error == 0 && r.writeAccess) error = checkFree(fd, kDeniesWrite);
    if (error == 0 && deniesRead) error = checkFree(fd, kHasRead);
    if (error == 0 && deniesWrite) error = checkFree(fd, kHasWrite);
    if (error == 0 && r.readAccess) error = mark(fd, kHasRead);
    if (error == 0 && r.writeAccess) error = mark(fd, kHasWrite);
    if (error == 0 && deniesRead) error = mark(fd, kDeniesRead);
    if (error == 0 && deniesWrite) error = mark(fd, kDeniesWrite);
    return error;
}

int flockRetrying(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

int acquireShare(int fd, const ShareRequest& request) {
    if (int error = flockRetrying(fd, LOCK_EX); error != 0) return error;
    const int error = checkAndMark(fd, request);
    if (error != 0) {
        // Leave no half-taken marks behind on a description that stays open.
        struct flock all = byteLock(F_UNLCK, kLockBase);
        all.l_len = 4;
        fcntl(fd, F_OFD_SETLK, &all);
    }
    flockRetrying(fd, LOCK_UN);
    return error;
}

ShareHold::~ShareHold() {
    if (fd_ >= 0) ::close(fd_);
}

int ShareHold::open(const std::string& name, int flags) {
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return 0;
}

}  // namespace platform
