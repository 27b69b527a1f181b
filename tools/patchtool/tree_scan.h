// A folder tree as patchtool reads it: every file by its path relative to
// the root, "/" between folders. A link is followed only when it leads to
// a file inside the tree; every other link, and anything that is neither
// file nor folder, is a problem.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct TreeFile {
    std::u16string path;  // the root's path + "/" + the relative path
    std::uint64_t size = 0;
    std::int64_t lastWriteSeconds = 0;
};

struct TreeScan {
    std::map<std::u16string, TreeFile> files;  // by relative path
    std::set<std::u16string> folders;          // every folder below the root, relative
    std::vector<std::u16string> problems;      // what could not be taken, one message each
};

// Scans the folder `root`, calling `progress` (when given) with the number
// of files found so far now and then. False with `error` when `root` is
// not a folder that can be read; problems below it go to scan.problems.
bool scanTree(const std::u16string& root, TreeScan& scan, std::u16string& error,
              const std::function<void(std::size_t)>& progress = nullptr);
