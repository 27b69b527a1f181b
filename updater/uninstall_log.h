// The product's uninstall log ("uninst.log") in memory: what the
// installation created (files, folders, registry values, registry keys),
// extended by the updater with every folder and file the patch adds.
//
// On disk it is one S-expression datum:
//   ((file ("path") ...) (dir ("path") ...)
//    (reg (ROOT "subkey" "value name") ...) (reg-subkey (ROOT "subkey") ...))
// ROOT is HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "runtime/private_heap.h"
#include "sexpr/cell.h"

constexpr std::uint32_t kHkeyCurrentUser = 0x80000001u;
constexpr std::uint32_t kHkeyLocalMachine = 0x80000002u;

// The root for "HKEY_CURRENT_USER" / "HKEY_LOCAL_MACHINE" (exact, case
// sensitive); false for every other text.
bool rootFromName(const std::u16string& text, std::uint32_t& root);
// The name of those two roots; the empty string for any other value.
std::u16string rootName(std::uint32_t root);

struct RegValueRecord {
    std::uint32_t root = 0;
    std::u16string subkey;
    std::u16string valueName;
    // Root as an unsigned number, then subkey, then value name, the strings
    // by UTF-16 code units.
    bool operator<(const RegValueRecord& other) const;
};

struct RegSubkeyRecord {
    std::uint32_t root = 0;
    std::u16string subkey;
    bool operator<(const RegSubkeyRecord& other) const;
};

template <class T>
using LogSet = std::set<T, std::less<T>, PrivateHeapAllocator<T>>;

// Four ordered collections without duplicates. Strings are compared code
// unit by code unit: case-sensitive, "\\" and "/" different, nothing
// normalised.
class UninstallLog {
public:
    LogSet<std::u16string> files;
    LogSet<std::u16string> dirs;
    LogSet<RegValueRecord> regValues;
    LogSet<RegSubkeyRecord> regSubkeys;

    // Inserts; an element already present changes nothing.
    void addFile(const std::u16string& path);
    void addDir(const std::u16string& path);
    void addRegValue(std::uint32_t root, const std::u16string& subkey,
                     const std::u16string& valueName);
    void addRegSubkey(std::uint32_t root, const std::u16string& subkey);

    // Adds the content of one log datum. Null (no datum, or the empty list)
    // is an empty log: true. False when the datum breaks the schema: an
    // atom instead of a list, a section not headed by a symbol or whose
    // rest is an atom, an item whose elements have the wrong types, a root
    // name other than the two known ones. Items read before the offending
    // one stay added; sections with other names are skipped.
    bool fromTree(tokenizer::Cell* datum);

    // Builds the log's datum in `pool`: the sections file, dir, reg,
    // reg-subkey in this order, each present, items in the collections'
    // order. Null only when memory ran out.
    tokenizer::Cell* toTree(CellPool& pool) const;
};

// Reads the uninstall log at `path` (plain or container) into `log`, as the
// updater loads "uninst.log": the first datum is the log. False after a
// LOG_WARN line when the file cannot be read or parsed or breaks the schema.
bool loadUninstallLog(const std::u16string& path, UninstallLog& log);
