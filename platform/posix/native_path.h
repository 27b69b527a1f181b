// File names as the POSIX backend hands them to the system. Internal to the
// POSIX backend (also used by its registry reader).
#pragma once

#include <string>

namespace platform {

// The Wine prefix folder: $WINEPREFIX when set and not empty, otherwise
// $HOME/.wine. Read anew on every call.
std::string winePrefix();

// `path` as a UTF-8 POSIX file name. Every "\\" becomes "/". A path that
// starts with a drive letter and a colon ("C:/...", "c:\\...") is a
// Windows path inside the Wine prefix and is mapped through
// winePrefix() + "/dosdevices/<lower-case letter>:", whose link leads to the
// drive's folder. Any other path is used as it is (relative stays
// relative). Existing parts of an absolute path are found regardless of
// letter case, as Wine finds them (letter_case.h); new parts keep their
// spelling.
std::string nativePath(const std::u16string& path);

// The folder part of a native name: "." for a bare name, "/" for a name
// in the root.
std::string folderOf(const std::string& name);

// For a path with a drive letter, the native name of that drive's root
// (winePrefix() + "/dosdevices/c:"); empty for any other path. Nothing at
// or above it is ever created: a missing drive is a missing path.
std::string nativeDriveRoot(const std::u16string& path);

}  // namespace platform
