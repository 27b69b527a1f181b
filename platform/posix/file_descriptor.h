// A File on a descriptor the backend opened itself. Internal to the POSIX
// backend.
#pragma once

#include "platform/file.h"

namespace platform::posix {

// A File for writing on `fd`, which it takes over and closes; in text mode
// when `text` (LF written as CR LF). No share marks are taken.
File writableFileOn(int fd, bool text);

}  // namespace platform::posix
