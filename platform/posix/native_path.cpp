/*
 * Maps program paths, Windows drive paths among them, to native names. literalPath swaps
 * backslashes and sends a drive letter through the Wine prefix's dosdevices links, and nativePath
 * then passes the result to the letter-case resolver. winePrefix and homeFolder read the
 * environment on every call, and homeFolder falls back to the password database.
 */
#include "platform/posix/native_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/letter_case.h"
#include "platform/posix/utf8.h"

namespace platform {
namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* entry = getpwuid(getuid());
    // When neither source gives a folder this is empty, and winePrefix then yields "/.wine".
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

bool startsWithDrive(const std::u16string& path) {
    if (path.size() < 2 || path[1] != u':') return false;
    const char16_t letter = path[0];
    return (letter >= u'a' && letter <= u'z') || (letter >= u'A' && letter <= u'Z');
}

}  // namespace

std::string winePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix != nullptr && *prefix != '\0') return prefix;
    return homeFolder() + "/.wine";
}

std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

std::string nativeDriveRoot(const std::u16string& path) {
    // Only the two-unit prefix goes through nativePath, for example "D:" from "D:\\x", so the root
    // is resolved like any other path.
    return startsWithDrive(path) ? nativePath(path.substr(0, 2)) : std::string();
}

namespace {

// The path without looking at the disk.
std::string literalPath(const std::u16string& path) {
    std::u16string slashed = path;
    for (char16_t& unit : slashed) {
        if (unit == u'\\') unit = u'/';
    }
    if (!startsWithDrive(slashed)) return toUtf8(slashed);
    const char letter = static_cast<char>(slashed[0] | 0x20);  // ASCII lower case
    std::string native = winePrefix() + "/dosdevices/" + letter + ":";
    const std::u16string rest = slashed.substr(2);
    // A slash is added only when one is missing. "C:foo" and "C:/foo" both end in ".../c:/foo".
    if (!rest.empty() && rest[0] != u'/') native += '/';
    return native + toUtf8(rest);
}

}  // namespace

std::string nativePath(const std::u16string& path) {
    return posix::resolveLetterCase(literalPath(path));
}

}  // namespace platform
