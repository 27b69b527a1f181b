// Where the running program lives.
#pragma once

#include <string>

namespace platform {

// Folder of the running program in the system's own form: "\\" as
// separator on Windows, "/" on POSIX; no trailing separator except for a
// root ("D:\\" or "/"). Empty when the system cannot tell.
std::u16string programFolder();

// The running program's file name without folder and extension
// ("tamblor"), the default caption of its message boxes.
std::u16string programBaseName();

}  // namespace platform
