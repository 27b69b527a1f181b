// The Windows error code that stands for a C library error number, so that
// the core sees the same codes on every backend.
#pragma once

namespace platform::posix {

// Windows codes this backend reports.
constexpr unsigned kErrorFileNotFound = 2;
constexpr unsigned kErrorPathNotFound = 3;
constexpr unsigned kErrorInvalidHandle = 6;
constexpr unsigned kErrorAccessDenied = 5;
constexpr unsigned kErrorNotEnoughMemory = 8;
constexpr unsigned kErrorGenFailure = 31;
constexpr unsigned kErrorSharingViolation = 32;
constexpr unsigned kErrorInvalidName = 123;
constexpr unsigned kErrorBadExeFormat = 193;
constexpr unsigned kErrorFilenameTooLong = 206;
constexpr unsigned kErrorDirectory = 267;

// ENOENT -> 2, ENOTDIR -> 3, EACCES/EPERM/EISDIR/EROFS -> 5, ENOMEM/EAGAIN
// -> 8, ETXTBSY -> 32, ENOEXEC -> 193, ENAMETOOLONG/ELOOP -> 206; every
// other number -> 31.
unsigned windowsErrorFromErrno(int errorNumber);

}  // namespace platform::posix
