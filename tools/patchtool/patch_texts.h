// The two text files that `make` writes into a patch folder, in code page
// 932 with CR LF line ends, as Windows tools expect them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/patchtool/settings_check.h"

struct ListEntry {
    std::u16string path;  // relative, "/" between folders
    std::uint64_t size = 0;
    std::int32_t time = 0;  // seconds since 1970-01-01 UTC
};

// "patcher.lst": the comment lines `comment` (each line gets "; "), then
// (file (0 ("path" size time 0) ...)) with one entry a line; sizes beyond
// 32 bits are written as strings. Empty when memory ran out.
std::string fileListText(const std::vector<ListEntry>& entries, const std::u16string& comment);

// "patcher.ini": the header [setup] and the five settings.
std::string settingsText(const PatchSettings& settings);
