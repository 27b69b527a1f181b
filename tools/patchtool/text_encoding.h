// Telling text in another encoding from code page 932 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The offset of the first multi-byte character when all of `bytes` is
// valid UTF-8 and holds at least one (code page 932 text with Japanese in
// it practically never is); npos otherwise.
std::size_t utf8Evidence(std::string_view bytes);

// Whether `bytes` begin with the UTF-8 byte-order mark.
inline bool hasUtf8Mark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

// As text mode writes a file: every LF of `narrow` becomes CR LF.
void textModeLineEnds(std::string& narrow);
