// A File on a stream the backend opened itself. Internal to the Win32
// backend.
#pragma once

#include <stdio.h>

#include "platform/file.h"

namespace platform::win32 {

// A File for writing on `stream`, which it takes over and closes; writes
// reach the system before write() returns.
File writableFileOn(FILE* stream);

}  // namespace platform::win32
