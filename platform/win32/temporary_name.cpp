/*
 * Builds and recognises temporary file names made of a fixed prefix, the process ID, a dash, a
 * counter and a fixed suffix. temporaryNameIn probes candidates with GetFileAttributesW until one
 * names no existing file, and isTemporaryName checks a bare file name against the same pattern
 * part by part.
 */
#include "platform/win32/temporary_name.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// Prefix and suffix are shared by the builder and the checker, so a change here changes both.
const char16_t kPrefix[] = u".tamblor-";
const char16_t kSuffix[] = u".tmp";

// True only for a non-empty range [from, to) of ASCII digits; an empty range such as "--" fails,
// which rejects names with a missing number.
bool digitsBetween(const std::u16string& text, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
    }
    return true;
}

// to_string gives ASCII digits, so widening each char to char16_t keeps the text unchanged.
std::u16string number(unsigned long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// Example: "C:\\a\\b.txt" gives "C:\\a", "x/y" gives "x", and "b.txt" with no separator gives an
// empty string.
std::u16string folderOf(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// The static counter carries over between calls, so successive names in one process differ even
// before the files exist; a name is only known free at the moment of the check.
std::u16string temporaryNameIn(const std::u16string& folder) {
    static unsigned counter = 0;
    // An empty folder becomes ".", so the name is relative to the current directory.
    const std::u16string base = (folder.empty() ? u"." : folder) + u"\\" + kPrefix +
                                number(GetCurrentProcessId()) + u"-";
    for (;;) {
        const std::u16string candidate = base + number(counter++) + kSuffix;
        if (GetFileAttributesW(wide(candidate)) == INVALID_FILE_ATTRIBUTES) return candidate;
    }
}

bool isTemporaryName(const std::u16string& name) {
    const std::size_t prefix = std::char_traits<char16_t>::length(kPrefix);
    const std::size_t suffix = std::char_traits<char16_t>::length(kSuffix);
    // The 3 covers at least one digit, the dash and another digit; shorter names cannot match and
    // are rejected before any search.
    if (name.size() < prefix + suffix + 3 || name.compare(0, prefix, kPrefix) != 0) return false;
    if (name.compare(name.size() - suffix, suffix, kSuffix) != 0) return false;
    // The first dash after the prefix splits the process ID from the counter; both parts must be
    // all digits, so ".x-1-2.tmp"-style extra dashes fail the digit check.
    const std::size_t dash = name.find(u'-', prefix);
    const std::size_t end = name.size() - suffix;
    return dash != std::u16string::npos && dash < end && digitsBetween(name, prefix, dash) &&
           digitsBetween(name, dash + 1, end);
}

}  // namespace platform::win32
