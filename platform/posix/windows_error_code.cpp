/*
 * Maps a C library error number onto the Windows error code the core expects, so failures read the
 * same on every backend; numbers not listed in the switch become the general failure code.
 */
#include "platform/posix/windows_error_code.h"

#include <cerrno>

namespace platform::posix {

unsigned windowsErrorFromErrno(int errorNumber, unsigned missing) {
    switch (errorNumber) {
        // ENOENT is the only case the caller decides, since only the caller knows whether the file
        // itself or its folder was missing.
        case ENOENT: return missing;
        case ENOTDIR: return kErrorPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: return kErrorAccessDenied;
        case ENOMEM:
        case EAGAIN: return kErrorNotEnoughMemory;
        case ETXTBSY: return kErrorSharingViolation;
        case ENOSPC:
        case EDQUOT: return kErrorDiskFull;
        case ENOEXEC: return kErrorBadExeFormat;
        case ENAMETOOLONG:
        case ELOOP: return kErrorFilenameTooLong;
        case EFBIG: return kErrorFileTooLarge;
        case EIO: return kErrorIoDevice;
        default: return kErrorGenFailure;
    }
}

}  // namespace platform::posix
