// The Windows error code that stands for a C library error number, so that
// the core sees the same codes on every backend.
#pragma once

#include "platform/error_codes.h"

namespace platform::posix {

// ENOENT -> `missing` (2 when the file itself is missing, 3 when its folder
// is), ENOTDIR -> 3, EACCES/EPERM/EISDIR/EROFS -> 5, ENOMEM/EAGAIN -> 8,
// ETXTBSY -> 32, ENOSPC/EDQUOT -> 112, ENOEXEC -> 193, ENAMETOOLONG/ELOOP
// -> 206, EFBIG -> 223, EIO -> 1117; every other number -> 31.
unsigned windowsErrorFromErrno(int errorNumber, unsigned missing = platform::kErrorFileNotFound);

}  // namespace platform::posix
