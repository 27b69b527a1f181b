// Folders opened once for the update run's copies (file_ops.h): a
// directory descriptor that the file operations use with the *at() calls.
// Internal to the POSIX backend.
#pragma once

#include <string>

#include "platform/file_ops.h"

namespace platform {

struct Folder::Impl {
    int fd = -1;  // O_PATH, so that only lookups go through it
    ~Impl();
};

// A name below a folder as the system takes it: UTF-8, "\\" as "/".
std::string nativeName(const std::u16string& name);

}  // namespace platform
