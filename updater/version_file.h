// The installation's "VERSION" file: the installed version as ANSI text,
// nothing else (no byte-order mark, no line break, no terminator).
#pragma once

#include <string>

// Largest valid version file in bytes.
constexpr long long kMaxVersionFileBytes = 1000;

// Reads the whole file (opened "rbS", others may read but not write) and
// converts it from the ANSI code page, cut at the first NUL. False when it
// cannot be opened or read in full, or holds 0 or more than 1000 bytes.
bool ReadVersionFile(const std::u16string& path, std::u16string& out);

// Writes `text` in the ANSI code page (a character the code page lacks
// becomes a space), no line break added. The text goes to a new file beside
// `path` (or the file a link there leads to), which then replaces the old
// file in one step: true once the whole text stands under `path`; on false
// the old file is untouched and nothing new remains. Where the folder takes
// no new file, the file is written in place, as a plain write would.
bool WriteVersionFile(const std::u16string& path, const std::u16string& text);
