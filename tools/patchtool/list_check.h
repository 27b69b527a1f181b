// `check` of "patcher.lst": everything the updater would refuse or do wrong
// in the list, each with its place, and every file that the update would
// copy, for the checks of the patch's files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sexpr/located_reader.h"
#include "tools/patchtool/findings.h"

struct ListedFile {
    std::int32_t group = 0;
    std::u16string path;
    std::int64_t size = 0;   // the entry's second element
    std::size_t line = 0, column = 0;
    bool pathUsable = true;  // no path problem: worth looking for the file
};

struct ListCheck {
    bool read = false;  // the updater reads the list
    // The readable entries of group 0: the one the update gets, or when it
    // gets none, the last one written (what it gets once that is fixed).
    std::vector<ListedFile> copied;
    std::vector<ListedFile> notCopied;  // readable entries of the other groups
};

// Reads the list file `path` as the updater does (plain or container) and
// checks it; reported under the name `file`.
ListCheck checkList(const std::u16string& path, const std::u16string& file, Findings& findings);

// Checks a list already read into `tree` from `text`.
ListCheck checkListTree(const tokenizer::LocatedTree& tree, const std::u16string& text,
                        const std::u16string& file, Findings& findings);
