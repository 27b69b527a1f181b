// Folders on POSIX: stat, opendir, realpath, mkdir, rmdir, renameat2.
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/posix/native_path.h"
#include "platform/posix/utf8.h"
#include "platform/posix/windows_error_code.h"

namespace platform {
namespace {

using namespace posix;

EntryInfo infoFrom(const struct stat& status) {
    EntryInfo info;
    if (S_ISREG(status.st_mode)) {
        info.kind = EntryKind::File;
    } else if (S_ISDIR(status.st_mode)) {
        info.kind = EntryKind::Folder;
    } else if (S_ISLNK(status.st_mode)) {
        info.kind = EntryKind::Link;
    }
    if (info.kind == EntryKind::File) info.size = static_cast<std::uint64_t>(status.st_size);
    info.lastWriteSeconds = status.st_mtim.tv_sec;
    info.readOnly = (status.st_mode & S_IWUSR) == 0;
    return info;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Lexically removes "." and ".." parts and doubled separators of an
// absolute "/" path.
std::u16string normalised(const std::u16string& path) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/') continue;
        const std::u16string part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == u".") continue;
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::u16string result;
    for (const std::u16string& part : parts) result += u"/" + part;
    return result.empty() ? u"/" : result;
}

}  // namespace

unsigned entryInfo(const std::u16string& path, bool followLinks, EntryInfo& info) {
    const std::string name = nativePath(path);
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0) return windowsErrorFromErrno(errno);
    if (followLinks && S_ISLNK(status.st_mode) && stat(name.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ELOOP ? kErrorCantResolveFilename
                                                 : windowsErrorFromErrno(errno);
    }
    info = infoFrom(status);
    return 0;
}

unsigned listFolder(const std::u16string& path, std::vector<FolderEntry>& entries) {
    entries.clear();
    const std::string name = nativePath(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOTDIR ? kErrorDirectory : windowsErrorFromErrno(errno);
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return windowsErrorFromErrno(errno);
    }
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string child = entry->d_name;
        if (child == "." || child == "..") continue;
        struct stat status {};
        if (fstatat(fd, child.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            entries.clear();
            return windowsErrorFromErrno(errno);
        }
        entries.push_back({fromUtf8(child), infoFrom(status)});
        errno = 0;
    }
    if (errno != 0) {
        entries.clear();
        return windowsErrorFromErrno(errno);
    }
    return 0;
}

std::u16string fullPath(const std::u16string& path) {
    std::u16string slashed = path;
    for (char16_t& unit : slashed) {
        if (unit == u'\\') unit = u'/';
    }
    // A drive path lives in the Wine prefix and is absolute already.
    if (slashed.size() >= 2 && slashed[1] == u':') return slashed;
    if (!slashed.empty() && slashed[0] == u'/') return normalised(slashed);
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return std::u16string();
    return normalised(fromUtf8(buffer) + u"/" + slashed);
}

bool resolvedPath(const std::u16string& path, std::u16string& resolved) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(nativePath(path).c_str(), nullptr),
                                                     &std::free);
    if (!real) return false;
    resolved = fromUtf8(real.get());
    return true;
}

unsigned createFolder(const std::u16string& path) {
    if (mkdir(nativePath(path).c_str(), 0777) == 0) return 0;
    if (errno == EEXIST) return kErrorAlreadyExists;
    return windowsErrorFromErrno(errno, kErrorPathNotFound);
}

bool removeEmptyFolder(const std::u16string& path) {
    return rmdir(nativePath(path).c_str()) == 0;
}

unsigned moveWithoutReplace(const std::u16string& source, const std::u16string& target) {
    const std::string from = nativePath(source);
    const std::string to = nativePath(target);
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the flag: look first, then rename.
        struct stat status {};
        if (lstat(to.c_str(), &status) == 0) return kErrorAlreadyExists;
        if (rename(from.c_str(), to.c_str()) == 0) return 0;
        error = errno;
    }
    if (error == EEXIST || error == ENOTEMPTY) return kErrorAlreadyExists;
    if (error == EXDEV) return kErrorNotSameDevice;
    // A missing source is a missing file, a missing target folder a missing path.
    struct stat status {};
    const bool sourceThere = lstat(from.c_str(), &status) == 0;
    return windowsErrorFromErrno(error, sourceThere ? kErrorPathNotFound : kErrorFileNotFound);
}

}  // namespace platform
