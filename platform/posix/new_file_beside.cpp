/*
 * Creates a file beside its target, either unnamed through O_TMPFILE or under an exclusive
 * temporary name, and later gives it the target name in one step with linkat or renameat. The
 * calls run in order: create, writes through fd(), placeAs, then close. The destructor closes the
 * descriptor and removes a temporary name that was never placed. An unnamed file that is never
 * placed vanishes with its last descriptor.
 */
#include "platform/posix/new_file_beside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform::posix {
namespace {

constexpr char kPrefix[] = ".tamblor-";
constexpr char kSuffix[] = ".tmp";

std::string temporaryName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    static const std::string process = std::to_string(getpid());
    // The pid and the per-process counter keep names apart within and across processes. For
    // example, the third call in process 412 gives ".tamblor-412-2.tmp".
    return folder + "/" + kPrefix + process + "-" + std::to_string(counter++) + kSuffix;
}

bool digitsBetween(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// File systems without unnamed files answer O_TMPFILE with one of these.
bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

}  // namespace

bool isTemporaryName(const std::string& name) {
    const std::size_t prefix = sizeof kPrefix - 1;
    const std::size_t suffix = sizeof kSuffix - 1;
    // The shortest valid name is the prefix, a digit, a dash, a digit and the suffix: 9 + 3 + 4 =
    // 16 characters.
    if (name.size() < prefix + suffix + 3 || name.compare(0, prefix, kPrefix) != 0) return false;
    if (name.compare(name.size() - suffix, suffix, kSuffix) != 0) return false;
    const std::size_t dash = name.find('-', prefix);
    const std::size_t end = name.size() - suffix;
    return dash != std::string::npos && dash < end && digitsBetween(name, prefix, dash) &&
           digitsBetween(name, dash + 1, end);
}

NewFileBeside::~NewFileBeside() {
    close();
    if (!placed_ && !temporary_.empty()) unlinkat(base_, temporary_.c_str(), 0);
}

int NewFileBeside::create(int base, const std::string& folder, mode_t mode) {
    base_ = base;
    folder_ = folder;
    // With O_TMPFILE, `folder` names the directory and the file itself gets no name.
    fd_ = ::openat(base, folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) return 0;
    // Other errors, such as a missing folder, are returned as they are, with no fallback.
    if (!noUnnamedFiles(errno)) return errno;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(folder);
        fd_ = ::openat(base, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temporary_ = name;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    // Every one of the 100 names tried was already taken.
    return EEXIST;
}

int NewFileBeside::placeAs(const std::string& target, bool targetMissing) {
    // A link made through this /proc entry with AT_SYMLINK_FOLLOW names the open file itself,
    // whether it has a name or not.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (temporary_.empty() && targetMissing) {
        // linkat never replaces: a file that appeared meanwhile makes it
        // fail, and the way through a temporary name below takes over.
        if (linkat(AT_FDCWD, self.c_str(), base_, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            placed_ = true;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    if (temporary_.empty()) {
        // An unnamed file gets a temporary name first: linkat cannot
        // replace, rename can. Only a kill between the two leaves the name.
        const std::string name = temporaryName(folder_);
        if (linkat(AT_FDCWD, self.c_str(), base_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
        temporary_ = name;
    }
    // renameat replaces the target in one step. If it fails, the temporary name stays and the
    // destructor removes it.
    if (renameat(base_, temporary_.c_str(), base_, target.c_str()) != 0) return errno;
    placed_ = true;
    return 0;
}

int NewFileBeside::close() {
    if (fd_ < 0) return 0;
    const int fd = fd_;
    fd_ = -1;
    // A disowned descriptor belongs to another object and is only forgotten here.
    if (!owned_) return 0;
    // EINTR counts as success, because the descriptor is given up either way.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace platform::posix
