/*
 * Converts the uninstall log between a parsed tree and four sorted sets. Reading walks the
 * sections, each a symbol followed by items, and hands each item to a reader chosen by the
 * section's name. The readers keep each string in strings_ before adding views of it, and fromTree
 * then settles every set once. Writing, in toTree, rebuilds item lists from each set in its order
 * and joins them into sections. A failed add* call marks the log lost, which stops any later tree
 * from being built.
 */
#include "updater/uninstall_log.h"

#include <initializer_list>
#include <utility>

#include "runtime/debug_log.h"

using tokenizer::atomAt;
using tokenizer::Cell;
using tokenizer::Cons;
using tokenizer::Token;

namespace {

// These are the only two root names read or written; both rootText and rootFromName use them.
constexpr std::u16string_view kCurrentUser = u"HKEY_CURRENT_USER";
constexpr std::u16string_view kLocalMachine = u"HKEY_LOCAL_MACHINE";

// rootName without a copy: the symbols of the saved tree refer to it.
std::u16string_view rootText(std::uint32_t root) {
    if (root == kHkeyCurrentUser) return kCurrentUser;
    if (root == kHkeyLocalMachine) return kLocalMachine;
    // An unknown root gives an empty view here, and an empty string from rootName.
    return {};
}

bool isPair(const Cell* cell) { return cell != nullptr && cell->kind == tokenizer::Pair; }

Cons* asPair(Cell* cell) { return isPair(cell) ? static_cast<Cons*>(cell) : nullptr; }

bool isToken(const Token* token, std::int32_t type) {
    return token != nullptr && token->type == type;
}

// The item's root symbol, read through rootFromName.
bool readRoot(Cell* item, std::uint32_t& root) {
    // The root is the item's first atom; only the two names rootFromName knows are accepted.
    Token* symbol = atomAt(item, 0);
    return isToken(symbol, tokenizer::Symbol) && rootFromName(symbol->text, root);
}

// What reading an item found.
enum class Item { Added, Malformed, NoMemory };

// A refused add is reported as NoMemory, which readSection logs before it stops.
Item added(bool kept) { return kept ? Item::Added : Item::NoMemory; }

Item readPathItem(Cell* item, UninstallLog& log, PathSet& into) {
    Token* path = atomAt(item, 0);
    // A path item has its string as its first atom; anything else there makes the item malformed.
    if (!isToken(path, tokenizer::String)) return Item::Malformed;
    return added(log.tryAddPath(into, path->text));
}

Item readFileItem(Cell* item, UninstallLog& log) { return readPathItem(item, log, log.files); }

Item readDirItem(Cell* item, UninstallLog& log) { return readPathItem(item, log, log.dirs); }

Item readRegItem(Cell* item, UninstallLog& log) {
    std::uint32_t root = 0;
    Token* subkey = atomAt(item, 1);
    Token* name = atomAt(item, 2);
    // A reg item is (ROOT "subkey" "name"); the two strings are checked before the root.
    if (!isToken(subkey, tokenizer::String) || !isToken(name, tokenizer::String)) return Item::Malformed;
    if (!readRoot(item, root)) return Item::Malformed;
    return added(log.tryAddRegValue(root, subkey->text, name->text));
}

Item readRegSubkeyItem(Cell* item, UninstallLog& log) {
    std::uint32_t root = 0;
    Token* subkey = atomAt(item, 1);
    if (!isToken(subkey, tokenizer::String) || !readRoot(item, root)) return Item::Malformed;
    return added(log.tryAddRegSubkey(root, subkey->text));
}

using ItemReader = Item (*)(Cell*, UninstallLog&);

// The reader of a section's items; null for a section that is skipped.
ItemReader readerOf(std::u16string_view name) {
    if (name == u"file") return readFileItem;
    if (name == u"dir") return readDirItem;
    if (name == u"reg") return readRegItem;
    if (name == u"reg-subkey") return readRegSubkeyItem;
    return nullptr;
}

bool readSection(Cons* section, UninstallLog& log) {
    Cell* head = section->car;
    // A section's head must be a symbol atom and its rest either empty or a pair; anything else
    // fails the whole read.
    if (head == nullptr || head->kind != tokenizer::Atom) return false;
    const Token* name = static_cast<const Token*>(head);
    if (name->type != tokenizer::Symbol) return false;
    if (section->cdr != nullptr && !isPair(section->cdr)) return false;
    const ItemReader readItem = readerOf(name->text);
    // Unknown sections pass unread, so their items are neither checked nor kept, and toTree does
    // not write them.
    if (readItem == nullptr) return true;  // another section: skipped
    // The walk ends at the first rest that is not a pair.
    for (Cons* items = asPair(section->cdr); items != nullptr; items = asPair(items->cdr)) {
        const Item item = readItem(items->car, log);
        if (item == Item::NoMemory) debugLog(LOG_ERROR, u"out of memory while reading\n");
        // The first bad item ends the read; items added before it stay in the log.
        if (item != Item::Added) return false;
    }
    return true;
}

bool readSections(Cell* datum, UninstallLog& log) {
    // No datum at all reads as an empty log.
    if (datum == nullptr) return true;
    if (!isPair(datum)) return false;
    for (Cons* sections = asPair(datum); sections != nullptr; sections = asPair(sections->cdr)) {
        Cons* section = asPair(sections->car);
        // Every element of the top list must be a section; one that is not a pair fails the read.
        if (section == nullptr || !readSection(section, log)) return false;
    }
    return true;
}

// Prepends `item` (null when memory ran out) to `list`; false on failure.
bool pushFront(CellPool& pool, Cell* item, Cell*& list) {
    // A null item stands for a failed allocation inside it, so the failure passes up.
    if (item == nullptr) return false;
    Cell* cell = tokenizer::makeCons(pool, item, list);
    if (cell == nullptr) return false;
    list = cell;
    return true;
}

// A list of the given atoms in order, or null when memory ran out.
Cell* listOf(CellPool& pool, std::initializer_list<Cell*> atoms) {
    Cell* list = nullptr;
    // Walks the atoms from the last, so prepending rebuilds their order: {a, b, c} pushes c, then
    // b, then a, giving (a b c).
    for (auto it = atoms.end(); it != atoms.begin();) {
        if (!pushFront(pool, *--it, list)) return nullptr;
    }
    return list;
}

Cell* itemOf(CellPool& pool, std::u16string_view path) {
    return listOf(pool, {tokenizer::makeStringRef(pool, path)});
}

Cell* itemOf(CellPool& pool, const RegValueRecord& record) {
    return listOf(pool, {tokenizer::makeSymbolRef(pool, rootText(record.root)),
                         tokenizer::makeStringRef(pool, record.subkey),
                         tokenizer::makeStringRef(pool, record.valueName)});
}

Cell* itemOf(CellPool& pool, const RegSubkeyRecord& record) {
    return listOf(pool, {tokenizer::makeSymbolRef(pool, rootText(record.root)),
                         tokenizer::makeStringRef(pool, record.subkey)});
}

// The items of a collection in its order, built from the last one.
template <class Set>
bool itemsOf(CellPool& pool, const Set& set, Cell*& list) {
    // set.end() and set.begin() settle the set first, so the items go out sorted.
    for (auto it = set.end(); it != set.begin();) {
        if (!pushFront(pool, itemOf(pool, *--it), list)) return false;
    }
    return true;
}

}  // namespace

bool rootFromName(std::u16string_view text, std::uint32_t& root) {
    // Both comparisons are exact and case-sensitive, unit by unit.
    if (text == kCurrentUser) {
        root = kHkeyCurrentUser;
        return true;
    }
    if (text == kLocalMachine) {
        root = kHkeyLocalMachine;
        return true;
    }
    return false;
}

std::u16string rootName(std::uint32_t root) { return std::u16string(rootText(root)); }

bool RegValueRecord::operator<(const RegValueRecord& other) const {
    // Orders by root number, then subkey, then value name, each string compared by compareUnits.
    // Records equal on all three are duplicates to the sorted set.
    if (root != other.root) return root < other.root;
    if (const int order = compareUnits(subkey, other.subkey); order != 0) return order < 0;
    return compareUnits(valueName, other.valueName) < 0;
}

bool RegSubkeyRecord::operator<(const RegSubkeyRecord& other) const {
    if (root != other.root) return root < other.root;
    return compareUnits(subkey, other.subkey) < 0;
}

bool UninstallLog::tryAddPath(PathSet& set, std::u16string_view path) {
    std::u16string_view kept;
    // The set holds a view into strings_, so the string is kept there before the add.
    return strings_.keep(path, kept) && set.add(kept);
}

bool UninstallLog::tryAddRegValue(std::uint32_t root, std::u16string_view subkey,
                                  std::u16string_view valueName) {
    RegValueRecord record{root, {}, {}};
    // The check short-circuits: a failed keep of the subkey skips both the name and the add.
    return strings_.keep(subkey, record.subkey) && strings_.keep(valueName, record.valueName) &&
           regValues.add(record);
}

bool UninstallLog::tryAddRegSubkey(std::uint32_t root, std::u16string_view subkey) {
    RegSubkeyRecord record{root, {}};
    return strings_.keep(subkey, record.subkey) && regSubkeys.add(record);
}

void UninstallLog::addFile(std::u16string_view path) {
    // The add* forms report nothing themselves; a refusal sets lost_, and toTree then refuses to
    // build a tree.
    if (!tryAddPath(files, path)) lost_ = true;
}

void UninstallLog::addDir(std::u16string_view path) {
    if (!tryAddPath(dirs, path)) lost_ = true;
}

void UninstallLog::addRegValue(std::uint32_t root, std::u16string_view subkey,
                               std::u16string_view valueName) {
    if (!tryAddRegValue(root, subkey, valueName)) lost_ = true;
}

void UninstallLog::addRegSubkey(std::uint32_t root, std::u16string_view subkey) {
    if (!tryAddRegSubkey(root, subkey)) lost_ = true;
}

void UninstallLog::shareText(SharedText text) {
    // Without the share every string is copied: slower, the same result.
    strings_.share(std::move(text));
}

bool UninstallLog::fromTree(Cell* datum) {
    const bool read = readSections(datum, *this);
    // What was gathered is sorted in once, in whatever order the file had it.
    files.settle();
    dirs.settle();
    regValues.settle();
    regSubkeys.settle();
    return read;
}

Cell* UninstallLog::toTree(CellPool& pool) const {
    // A log that lost an entry is never turned into a tree, so a save cannot write a log that is
    // missing some of its entries.
    if (lost_) return nullptr;
    // Three cells a path, more for registry items, 12 for the sections:
    // room for all of them at once (or, failing that, as they come).
    pool.cells.reserve(pool.cells.size() + 3 * (files.size() + dirs.size()) +
                       7 * regValues.size() + 5 * regSubkeys.size() + 12);
    Cell* fileItems = nullptr;
    Cell* dirItems = nullptr;
    Cell* regItems = nullptr;
    Cell* subkeyItems = nullptr;
    // The first set that fails ends the build with null.
    if (!itemsOf(pool, files, fileItems) || !itemsOf(pool, dirs, dirItems) ||
        !itemsOf(pool, regValues, regItems) || !itemsOf(pool, regSubkeys, subkeyItems)) {
        return nullptr;
    }
    Cell* datum = nullptr;
    // The sections are handed over from reg-subkey to file; each call gets the datum built so far,
    // and its result replaces that datum.
    const std::pair<const char16_t*, Cell*> sections[] = {
        {u"reg-subkey", subkeyItems}, {u"reg", regItems}, {u"dir", dirItems}, {u"file", fileItems}};
    for (const auto& [name, items] : sections) {
        datum = tokenizer::prependEntry(pool, datum, name, items);
        // A null from any prepend means the tree is incomplete, so none is returned.
        if (datum == nullptr) return nullptr;
    }
    return datum;
}
