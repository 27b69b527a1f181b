// The names of our temporary files: ".tamblor-<pid>-<n>.tmp" in the folder
// of the file they will replace, of fixed length whatever that file's name.
// Internal to the Win32 backend.
#pragma once

#include <string>

namespace platform::win32 {

// The folder part of `path` ("\\" or "/" separators); empty when none.
std::u16string folderOf(const std::u16string& path);

// A name in `folder` that no file has at the moment of the call.
std::u16string temporaryNameIn(const std::u16string& folder);

// True for a file name of the temporary form.
bool isTemporaryName(const std::u16string& name);

}  // namespace platform::win32
