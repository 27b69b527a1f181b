// UTF-8, the text form of the POSIX file system, terminal and command line.
// Only the POSIX backend and what runs on POSIX alone (its tests, tools)
// need it; the core never does.
#pragma once

#include <string>

namespace platform {

// UTF-16 to UTF-8 (invalid surrogates become U+FFFD).
std::string toUtf8(const std::u16string& text);

// UTF-8 to UTF-16 (invalid sequences become U+FFFD).
std::u16string fromUtf8(const std::string& text);

}  // namespace platform
