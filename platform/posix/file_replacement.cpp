// The new content goes to an unnamed file in the target's folder, which is
// named and renamed over the target only once it is on disk; see
// new_file_beside.h. The target's share marks are held from the start, so
// that nobody opens it in between.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/native_path.h"
#include "platform/posix/new_file_beside.h"
#include "platform/posix/share_lock.h"
#include "platform/posix/utf8.h"

namespace platform {
namespace {

using posix::NewFileBeside;

// The file a chain of symbolic links standing as `name` leads to (the
// name itself when it is none); ELOOP after too many links.
int followLinks(std::string name, std::string& out) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            out = name;
            return 0;
        }
        char link[4096];
        const ssize_t length = readlink(name.c_str(), link, sizeof link - 1);
        if (length < 0) return errno;
        const std::string next(link, static_cast<std::size_t>(length));
        name = next[0] == '/' ? next : folderOf(name) + "/" + next;
    }
    return ELOOP;
}

// Whether the caller may write the existing file: not a folder, not
// read-only (the owner write bit, which holds also for root), writable for
// the caller's effective identity.
int checkWritable(const std::string& name, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if ((info.st_mode & S_IWUSR) == 0) return EACCES;
    if (faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

mode_t defaultFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool folderRefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Hands an error number to the caller; true when there is none.
bool report(int error, int* errorNumber) {
    if (errorNumber != nullptr) *errorNumber = error;
    return error == 0;
}

}  // namespace

struct FileReplacement::Impl {
    std::string target;     // the file that gets the content, links followed
    bool existed = false;
    struct stat old {};
    bool inPlace = false;
    ShareHold hold;  // the old file's marks: nobody else opens it meanwhile
    NewFileBeside fresh;
    File file;

    int prepare(const std::u16string& path, const char* mode);
    int openInPlace(const char* mode);
    int place();
    int commit();
};

int FileReplacement::Impl::prepare(const std::u16string& path, const char* mode) {
    const std::string m = mode == nullptr ? "" : mode;
    if (m != "wbS" && m != "wtS") return EINVAL;
    if (const int error = followLinks(nativePath(path), target); error != 0) return error;
    existed = stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) return errno;
    if (existed) {
        if (const int error = checkWritable(target, old); error != 0) return error;
        if (const int error = hold.open(target, O_RDONLY | O_NOFOLLOW); error != 0) return error;
        if (const int error = hold.take({false, false, Share::DenyReadWrite}); error != 0) return error;
    }
    const int error = fresh.create(AT_FDCWD, folderOf(target), 0600);
    if (error != 0) return existed && folderRefusesNewFiles(error) ? openInPlace(mode) : error;
    fresh.disown();
    file = posix::writableFileOn(fresh.fd(), m[1] == 't');
    return 0;
}

// No file can be made beside the target: write the target itself, as a
// plain write would.
int FileReplacement::Impl::openInPlace(const char* mode) {
    hold.close();
    inPlace = true;
    int error = 0;
    file = sharedOpen(fromUtf8(target), mode, Share::DenyReadWrite, &error);
    return error;
}

int FileReplacement::Impl::place() {
    const int fd = fresh.fd();
    if (existed) {
        if (fchmod(fd, old.st_mode & 07777) != 0) return errno;
        // Only root may give a file away; others keep their own.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return errno;
    } else if (fchmod(fd, defaultFileMode()) != 0) {
        return errno;
    }
    if (const int error = fresh.placeAs(target); error != 0) return error;
    // The new content stands now; a folder that cannot be flushed does not
    // undo that.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return 0;
}

int FileReplacement::Impl::commit() {
    if (!file.flushToDisk()) return file.error();
    if (!inPlace) {
        if (const int error = place(); error != 0) return error;
    }
    return file.close() ? 0 : EIO;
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

bool FileReplacement::inPlace() const { return impl_ && impl_->inPlace; }

bool FileReplacement::commit(int* errorNumber) {
    return report(impl_ ? impl_->commit() : EBADF, errorNumber);
}

}  // namespace platform
