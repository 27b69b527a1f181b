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
constexpr unsigned kErrorFileExists = 80;
constexpr unsigned kErrorDiskFull = 112;
constexpr unsigned kErrorInvalidName = 123;
constexpr unsigned kErrorBadPathname = 161;
constexpr unsigned kErrorBadExeFormat = 193;
constexpr unsigned kErrorFilenameTooLong = 206;
constexpr unsigned kErrorFileTooLarge = 223;
constexpr unsigned kErrorDirectory = 267;
constexpr unsigned kErrorIoDevice = 1117;

// ENOENT -> `missing` (2 when the file itself is missing, 3 when its folder
// is), ENOTDIR -> 3, EACCES/EPERM/EISDIR/EROFS -> 5, ENOMEM/EAGAIN -> 8,
// ETXTBSY -> 32, ENOSPC/EDQUOT -> 112, ENOEXEC -> 193, ENAMETOOLONG/ELOOP
// -> 206, EFBIG -> 223, EIO -> 1117; every other number -> 31.
unsigned windowsErrorFromErrno(int errorNumber, unsigned missing = kErrorFileNotFound);

}  // namespace platform::posix
