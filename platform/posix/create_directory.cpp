// SHCreateDirectoryExW on POSIX: mkdir for each missing folder from the top.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/file_ops.h"
#include "platform/posix/native_path.h"
#include "platform/posix/windows_error_code.h"

namespace platform {
namespace {

using namespace posix;

// ELOOP there means a folder link that cannot be resolved; ENOTDIR that a
// file stands where a parent folder should be.
unsigned folderError(int errorNumber) {
    if (errorNumber == ELOOP) return kErrorCantResolveFilename;
    if (errorNumber == ENOTDIR) return kErrorDirectory;
    return windowsErrorFromErrno(errorNumber, kErrorPathNotFound);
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

// Someone else made `name` after we found it missing: the folder exists,
// as asked, unless a file or a dangling link took the name.
unsigned madeMeanwhile(const std::string& name) {
    struct stat info {};
    if (stat(name.c_str(), &info) != 0) return folderError(EEXIST);
    return S_ISDIR(info.st_mode) ? kErrorAlreadyExists : kErrorFileExists;
}

}  // namespace

unsigned createDirectoryWithParents(const std::u16string& path) {
    std::string name = nativePath(path);
    if (name.empty() || name[0] != '/') return kErrorBadPathname;
    while (name.size() > 1 && name.back() == '/') name.pop_back();

    struct stat info {};
    if (stat(name.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? kErrorAlreadyExists : kErrorFileExists;
    // Inside a Wine prefix the drive must be there; its folders are never made.
    const std::string driveRoot = nativeDriveRoot(path);
    // The update makes parents before the folders in them: most often only
    // the folder itself is missing, and its parents need no look. Any
    // failure is judged below, as if this had not been tried.
    if (name.size() > driveRoot.size() && mkdir(name.c_str(), 0777) == 0) return kErrorSuccess;
    if (!driveRoot.empty()) {
        if (stat(driveRoot.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kErrorPathNotFound;
    }
    const std::size_t firstMade = driveRoot.empty() ? 1 : driveRoot.size() + 1;
    for (std::size_t slash = name.find('/', firstMade); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        if (name[slash - 1] == '/') continue;  // a doubled separator
        const unsigned result = makeFolder(name.substr(0, slash), kErrorDirectory);
        if (result != kErrorSuccess) return result;
    }
    if (mkdir(name.c_str(), 0777) == 0) return kErrorSuccess;
    return errno == EEXIST ? madeMeanwhile(name) : folderError(errno);
}

}  // namespace platform
