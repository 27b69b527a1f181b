#include "platform/posix/share_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Far beyond any file this system handles, below the largest lock offset.
constexpr off_t kLockBase = off_t{1} << 62;

// The mark bytes, one bit each, at kLockBase + bit number. The order puts
// the marks and checks of the common requests next to each other, so that
// one lock call covers them.
constexpr unsigned kHasRead = 1u << 0;
constexpr unsigned kDeniesWrite = 1u << 1;
constexpr unsigned kDeniesRead = 1u << 2;
constexpr unsigned kHasWrite = 1u << 3;
constexpr int kMarkCount = 4;

struct flock rangeLock(short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

// Calls apply(start, length) for each run of adjacent bits of `bits`; stops
// at the first error.
template <typename Apply>
int forEachRun(unsigned bits, Apply apply) {
    for (int i = 0; i < kMarkCount;) {
        if ((bits >> i & 1u) == 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < kMarkCount && (bits >> j & 1u) != 0) ++j;
        if (const int error = apply(kLockBase + i, off_t{j - i}); error != 0) return error;
        i = j;
    }
    return 0;
}

// 0 when no other opener holds a mark in the range, EACCES when one does.
int checkFree(int fd, off_t start, off_t length) {
    struct flock lock = rangeLock(F_WRLCK, start, length);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return errno;
    return lock.l_type == F_UNLCK ? 0 : EACCES;
}

int mark(int fd, off_t start, off_t length) {
    struct flock lock = rangeLock(F_RDLCK, start, length);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

int checkAndMark(int fd, const ShareRequest& r) {
    const bool deniesRead = r.share == Share::DenyReadWrite;
    const bool deniesWrite = r.share != Share::DenyNone;
    // Conflicts: someone forbids what we do, or does what we forbid.
    const unsigned checks = (r.readAccess ? kDeniesRead : 0) | (r.writeAccess ? kDeniesWrite : 0) |
                            (deniesRead ? kHasRead : 0) | (deniesWrite ? kHasWrite : 0);
    const unsigned marks = (r.readAccess ? kHasRead : 0) | (r.writeAccess ? kHasWrite : 0) |
                           (deniesRead ? kDeniesRead : 0) | (deniesWrite ? kDeniesWrite : 0);
    const int error = forEachRun(checks, [fd](off_t start, off_t length) { return checkFree(fd, start, length); });
    if (error != 0) return error;
    return forEachRun(marks, [fd](off_t start, off_t length) { return mark(fd, start, length); });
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
        struct flock all = rangeLock(F_UNLCK, kLockBase, kMarkCount);
        fcntl(fd, F_OFD_SETLK, &all);
    }
    flockRetrying(fd, LOCK_UN);
    return error;
}

ShareHold::~ShareHold() { close(); }

void ShareHold::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int ShareHold::open(const std::string& name, int flags, int folder) {
    const int fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return 0;
}

}  // namespace platform
