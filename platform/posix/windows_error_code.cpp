#include "platform/posix/windows_error_code.h"

#include <cerrno>

namespace platform::posix {

unsigned windowsErrorFromErrno(int errorNumber) {
    switch (errorNumber) {
        case ENOENT: return kErrorFileNotFound;
        case ENOTDIR: return kErrorPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: return kErrorAccessDenied;
        case ENOMEM:
        case EAGAIN: return kErrorNotEnoughMemory;
        case ETXTBSY: return kErrorSharingViolation;
        case ENOEXEC: return kErrorBadExeFormat;
        case ENAMETOOLONG:
        case ELOOP: return kErrorFilenameTooLong;
        default: return kErrorGenFailure;
    }
}

}  // namespace platform::posix
