// The product's uninstall log ("uninst.log") in memory: what the
// installation created (files, folders, registry values, registry keys),
// extended by the updater with every folder and file the patch adds.
//
// On disk it is one S-expression datum:
//   ((file ("path") ...) (dir ("path") ...)
//    (reg (ROOT "subkey" "value name") ...) (reg-subkey (ROOT "subkey") ...))
// ROOT is HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE.
//
// Loading gathers the items and sorts each collection once, however the
// file orders them; the strings stay in the text that was read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sexpr/cell.h"
#include "updater/log_strings.h"
#include "updater/sorted_set.h"
#include "updater/unit_order.h"

constexpr std::uint32_t kHkeyCurrentUser = 0x80000001u;
constexpr std::uint32_t kHkeyLocalMachine = 0x80000002u;

// The root for "HKEY_CURRENT_USER" / "HKEY_LOCAL_MACHINE" (exact, case
// sensitive); false for every other text.
bool rootFromName(std::u16string_view text, std::uint32_t& root);
// The name of those two roots; the empty string for any other value.
std::u16string rootName(std::uint32_t root);

// Root as an unsigned number, then subkey, then value name, the strings by
// UTF-16 code units.
struct RegValueRecord {
    std::uint32_t root = 0;
    std::u16string_view subkey;
    std::u16string_view valueName;
    bool operator<(const RegValueRecord& other) const;
};

struct RegSubkeyRecord {
    std::uint32_t root = 0;
    std::u16string_view subkey;
    bool operator<(const RegSubkeyRecord& other) const;
};

template <class T>
using LogSet = SortedSet<T, std::less<T>>;
using PathSet = SortedSet<std::u16string_view, UnitsLess>;

// Four ordered collections without duplicates. Strings are compared code
// unit by code unit: case-sensitive, "\\" and "/" different, nothing
// normalised. The log owns its strings (or a share of the text they lie
// in); each collection's views stay valid as long as the log.
class UninstallLog {
public:
    PathSet files;
    PathSet dirs;
    LogSet<RegValueRecord> regValues;
    LogSet<RegSubkeyRecord> regSubkeys;

    UninstallLog() = default;
    UninstallLog(const UninstallLog&) = delete;
    UninstallLog& operator=(const UninstallLog&) = delete;

    // Inserts; an element already present changes nothing. An addition
    // that memory cannot hold makes toTree fail instead of losing it.
    void addFile(std::u16string_view path);
    void addDir(std::u16string_view path);
    void addRegValue(std::uint32_t root, std::u16string_view subkey, std::u16string_view valueName);
    void addRegSubkey(std::uint32_t root, std::u16string_view subkey);

    // Strings added from inside `text` are kept without copying them; for
    // the text a tree was read from, before fromTree.
    void shareText(SharedText text);

    // Adds the content of one log datum. Null (no datum, or the empty list)
    // is an empty log: true. False when the datum breaks the schema: an
    // atom instead of a list, a section not headed by a symbol or whose
    // rest is an atom, an item whose elements have the wrong types, a root
    // name other than the two known ones; also when memory ran out. Items
    // read before the offending one stay added; sections with other names
    // are skipped.
    bool fromTree(tokenizer::Cell* datum);

    // Builds the log's datum in `pool`: the sections file, dir, reg,
    // reg-subkey in this order, each present, items in the collections'
    // order. Its strings refer to the log's: the log must outlive the
    // pool. Null when memory ran out, now or for an earlier addition.
    tokenizer::Cell* toTree(CellPool& pool) const;

    // The additions above; false when memory ran out.
    bool tryAddPath(PathSet& set, std::u16string_view path);
    bool tryAddRegValue(std::uint32_t root, std::u16string_view subkey,
                        std::u16string_view valueName);
    bool tryAddRegSubkey(std::uint32_t root, std::u16string_view subkey);

private:

    LogStrings strings_;
    bool lost_ = false;  // an addition did not fit in memory
};

// Reads the uninstall log at `path` (plain or container) into `log`, as the
// updater loads "uninst.log": the first datum is the log. False after a
// LOG_WARN line when the file cannot be read or parsed or breaks the schema.
bool loadUninstallLog(const std::u16string& path, UninstallLog& log);
