// Names that differ only in letter case name one file, as they do for the
// programs inside a Wine prefix (and on Windows). Internal to the POSIX
// backend: nativePath resolves every path through it.
#pragma once

#include <string>

namespace platform::posix {

// `path` (native, absolute) with each existing part spelled as on disk,
// found regardless of letter case; parts that do not exist keep their
// spelling. A path that exists as given is returned at the cost of one
// lstat. Folder listings are read once per process and remember the names
// handed out for new files, so that one run spells a new name one way.
std::string resolveLetterCase(const std::string& path);

// The spelling of `name` in the existing folder `folder` (both native):
// that of the file there whose name differs at most in letter case, else
// `name` itself, remembered for later calls. Reads the folder once.
std::string spellingIn(const std::string& folder, const std::string& name);

}  // namespace platform::posix
