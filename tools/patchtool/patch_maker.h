// `make`: a patch folder from the old and the new version of a product.
//
// Every file of NEW that OLD lacks or holds with other bytes becomes an
// entry of group 0 (its path, its size, its last-write time) and is copied
// below the patch root; equal files are left out. "VERSION" and
// "uninst.log" at the top are never delivered: the updater writes them
// itself. Nothing is written while any file cannot be delivered as it is
// (a name Windows or code page 932 cannot hold, a time beyond 32 bits, a
// link out of the tree, an unreadable folder); the patch folder is made
// beside OUT and renamed to OUT only once complete.
#pragma once

#include <string>
#include <vector>

#include "tools/patchtool/console.h"
#include "tools/patchtool/settings_check.h"

struct MakeRequest {
    std::u16string oldDir, newDir, outDir;  // absolute
    PatchSettings settings;                 // what patcher.ini gets
};

struct MakeResult {
    std::size_t added = 0, changed = 0, unchanged = 0;
    std::vector<std::u16string> notes;     // what the patch cannot do (removed files, ...)
    std::vector<std::u16string> problems;  // why nothing was written
};

// True when OUT was written; otherwise result.problems says why.
bool makePatch(const MakeRequest& request, Console& console, MakeResult& result);
