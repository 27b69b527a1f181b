// Folders opened once for the update run's copies (file_ops.h): a
// directory descriptor that the file operations use with the *at() calls.
// Internal to the POSIX backend.
#pragma once

#include <string>

#include "platform/file_ops.h"

namespace platform {

struct Folder::Impl {
    int fd = -1;       // O_PATH, so that only lookups go through it
    std::string path;  // the folder's native name, for letter case
    ~Impl();
};

// A name in the folder as the system takes it: UTF-8, "\\" as "/", and
// spelled as a file of that name regardless of letter case is spelled.
std::string nativeName(const Folder& folder, const std::u16string& name);

}  // namespace platform
