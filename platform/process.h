// Starting other programs, and the per-thread set-up of a program with a
// user interface.
#pragma once

#include <string>

namespace platform {

// The native handle of a window that owns prompts of the system (an HWND on
// Windows); null for none.
using NativeWindow = void*;

// Starts `file` as ShellExecuteExW does with SEE_MASK_FLAG_NO_UI and the
// default verb: `parameters` as its command line after the program name
// (empty: none at all), `directory` as its working folder, shown normally.
// Asks for no process handle and does not wait. Returns true and sets
// *error (when given) to 0 on success; otherwise false with a Windows error
// code in *error (2: file not found, 5: access denied, 267: bad working
// folder, 1223: the user declined elevation, ...).
// POSIX: "\\" in `file` and `directory` becomes "/", and a file name ending
// in ".exe" that does not exist is tried without that extension; the
// parameters are split at blanks (no quoting). The program runs detached in
// a session of its own and is never left as a zombie; it inherits the
// standard streams.
bool shellExecute(NativeWindow owner, const std::u16string& file,
                  const std::u16string& parameters, const std::u16string& directory,
                  unsigned* error);

// Set-up a user-interface thread needs before anything else: the process-
// wide C locale instead of a per-thread one, and COM (Windows). Nothing on
// POSIX.
void prepareUserInterfaceThread();

}  // namespace platform
