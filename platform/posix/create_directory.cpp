// SHCreateDirectoryExW on POSIX: mkdir for each missing folder from the top.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/file_ops.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

constexpr unsigned kPathNotFound = 3;
constexpr unsigned kAccessDenied = 5;
constexpr unsigned kGenFailure = 31;
constexpr unsigned kFileExists = 80;
constexpr unsigned kDiskFull = 112;
constexpr unsigned kBadPathname = 161;
constexpr unsigned kFilenameTooLong = 206;
constexpr unsigned kNotAFolder = 267;
constexpr unsigned kCantResolveFilename = 1921;

unsigned folderError(int errorNumber) {
    switch (errorNumber) {
        case ENOENT: return kPathNotFound;
        case ENOTDIR: return kNotAFolder;
        case EACCES:
        case EPERM:
        case EROFS: return kAccessDenied;
        case ENOSPC:
        case EDQUOT: return kDiskFull;
        case ENAMETOOLONG: return kFilenameTooLong;
        case ELOOP: return kCantResolveFilename;
        default: return kGenFailure;
    }
}

// Makes one folder whose parent exists. A folder that is there already
// counts as made; `fileCode` is the answer when a file has the name.
unsigned makeFolder(const std::string& name, unsigned fileCode) {
    if (mkdir(name.c_str(), 0777) == 0) return kErrorSuccess;
    const int error = errno;
    if (error != EEXIST) return folderError(error);
    struct stat info {};
    if (stat(name.c_str(), &info) != 0) return folderError(errno);  // e.g. a dangling link
    return S_ISDIR(info.st_mode) ? kErrorSuccess : fileCode;
}

}  // namespace

unsigned createDirectoryWithParents(const std::u16string& path) {
    std::string name = nativePath(path);
    if (name.empty() || name[0] != '/') return kBadPathname;
    while (name.size() > 1 && name.back() == '/') name.pop_back();

    struct stat info {};
    if (stat(name.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? kErrorAlreadyExists : kFileExists;

    // Inside a Wine prefix the drive must be there; its folders are never made.
    const std::string driveRoot = nativeDriveRoot(path);
    if (!driveRoot.empty()) {
        if (stat(driveRoot.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;
    }
    const std::size_t firstMade = driveRoot.empty() ? 1 : driveRoot.size() + 1;
    for (std::size_t slash = name.find('/', firstMade); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        if (name[slash - 1] == '/') continue;  // a doubled separator
        const unsigned result = makeFolder(name.substr(0, slash), kNotAFolder);
        if (result != kErrorSuccess) return result;
    }
    if (mkdir(name.c_str(), 0777) == 0) return kErrorSuccess;
    const int error = errno;
    // Someone else made it in the meantime: the folder exists, as asked.
    if (error == EEXIST && stat(name.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? kErrorAlreadyExists : kFileExists;
    }
    return folderError(error);
}

}  // namespace platform
