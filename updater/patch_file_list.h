// The patch's file list ("patcher.lst") in memory: numbered groups of
// entries, each naming one file of the patch and the time its installed
// copy is to bear. The update applies group 0 only.
//
// On disk: (file (N ("path" value2 fileTime value4 ...) ...) ...) with
// value2 an integer or a string of a signed decimal number; sections with
// other names are ignored and the last "file" section alone counts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/private_heap.h"
#include "sexpr/cell.h"

struct PatchFileEntry {
    std::u16string path;       // relative to the patch's file folder and the installation, "/" between folders
    std::int64_t value2 = 0;   // kept, not used by the update
    std::int32_t fileTime = 0; // seconds since 1970-01-01 UTC: all three times of the installed copy
    std::int32_t value4 = 0;   // kept, not used by the update
};

// One group's entries in file order; shared between the list and the
// update run that uses it.
using PatchGroup = std::vector<PatchFileEntry>;
using PatchGroupHandle = std::shared_ptr<const PatchGroup>;

class PatchFileList {
public:
    using GroupMap =
        std::map<std::int32_t, PatchGroupHandle, std::less<std::int32_t>,
                 PrivateHeapAllocator<std::pair<const std::int32_t, PatchGroupHandle>>>;

    GroupMap groups;

    // The group with that number; null when there is none.
    PatchGroupHandle find(std::int32_t number) const;

    // Replaces the groups with those of one "file" section: `items` are the
    // section's elements after its name. Each group must be a non-empty
    // list headed by an integer, each entry well formed (readEntry); at the
    // first malformed group or entry it stops and returns false, keeping
    // the groups stored before it. A repeated number replaces the group.
    bool readFileSection(tokenizer::Cell* items);
};

// Reads the file list at `path` (plain or container) into `list`, as the
// updater loads "patcher.lst". False after a LOG_WARN line when the file
// cannot be read or parsed or a top-level datum is not a list headed by a
// symbol; a malformed group only limits which groups exist.
bool loadPatchFileList(const std::u16string& path, PatchFileList& list);

// Reads one entry: a list whose elements 0 to 3 are atoms, a String, an
// Integer or String (signed decimal), an Integer and an Integer; further
// elements are ignored. False for anything else (`entry` then unspecified).
bool readEntry(tokenizer::Cell* item, PatchFileEntry& entry);
