// Folders for the update run's copies (file_ops.h): Windows resolves each
// copy's path itself, so a folder is its path. Internal to the Win32
// backend.
#pragma once

#include <string>

#include "platform/file_ops.h"

namespace platform {

struct Folder::Impl {
    std::u16string path;  // "\\" between its parts
};

}  // namespace platform
