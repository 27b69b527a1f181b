#include "updater/uninstall_log.h"

#include <initializer_list>
#include <tuple>
#include <utility>

using tokenizer::atomAt;
using tokenizer::Cell;
using tokenizer::Cons;
using tokenizer::Token;

namespace {

const char16_t kCurrentUser[] = u"HKEY_CURRENT_USER";
const char16_t kLocalMachine[] = u"HKEY_LOCAL_MACHINE";

bool isPair(const Cell* cell) { return cell != nullptr && cell->kind == tokenizer::Pair; }

Cons* asPair(Cell* cell) { return isPair(cell) ? static_cast<Cons*>(cell) : nullptr; }

bool isToken(const Token* token, std::int32_t type) {
    return token != nullptr && token->type == type;
}

// The item's root symbol, read through rootFromName.
bool readRoot(Cell* item, std::uint32_t& root) {
    Token* symbol = atomAt(item, 0);
    return isToken(symbol, tokenizer::Symbol) && rootFromName(symbol->text, root);
}

bool readPathItem(Cell* item, LogSet<std::u16string>& into) {
    Token* path = atomAt(item, 0);
    if (!isToken(path, tokenizer::String)) return false;
    into.insert(into.end(), path->text);
    return true;
}

bool readRegItem(Cell* item, UninstallLog& log) {
    std::uint32_t root = 0;
    Token* subkey = atomAt(item, 1);
    Token* name = atomAt(item, 2);
    if (!isToken(subkey, tokenizer::String) || !isToken(name, tokenizer::String)) return false;
    if (!readRoot(item, root)) return false;
    log.addRegValue(root, subkey->text, name->text);
    return true;
}

bool readRegSubkeyItem(Cell* item, UninstallLog& log) {
    std::uint32_t root = 0;
    Token* subkey = atomAt(item, 1);
    if (!isToken(subkey, tokenizer::String) || !readRoot(item, root)) return false;
    log.addRegSubkey(root, subkey->text);
    return true;
}

bool readSection(Cons* section, UninstallLog& log) {
    Cell* head = section->car;
    if (head == nullptr || head->kind != tokenizer::Atom) return false;
    const Token* name = static_cast<const Token*>(head);
    if (name->type != tokenizer::Symbol) return false;
    if (section->cdr != nullptr && !isPair(section->cdr)) return false;

    bool (*readItem)(Cell*, UninstallLog&) = nullptr;
    if (name->text == u"file") {
        readItem = [](Cell* item, UninstallLog& l) { return readPathItem(item, l.files); };
    } else if (name->text == u"dir") {
        readItem = [](Cell* item, UninstallLog& l) { return readPathItem(item, l.dirs); };
    } else if (name->text == u"reg") {
        readItem = readRegItem;
    } else if (name->text == u"reg-subkey") {
        readItem = readRegSubkeyItem;
    } else {
        return true;  // another section: skipped
    }
    for (Cons* items = asPair(section->cdr); items != nullptr; items = asPair(items->cdr)) {
        if (!readItem(items->car, log)) return false;
    }
    return true;
}

// Prepends `item` (null when memory ran out) to `list`; false on failure.
bool pushFront(CellPool& pool, Cell* item, Cell*& list) {
    if (item == nullptr) return false;
    Cell* cell = tokenizer::makeCons(pool, item, list);
    if (cell == nullptr) return false;
    list = cell;
    return true;
}

// A list of the given atoms in order, or null when memory ran out.
Cell* listOf(CellPool& pool, std::initializer_list<Cell*> atoms) {
    Cell* list = nullptr;
    for (auto it = atoms.end(); it != atoms.begin();) {
        if (!pushFront(pool, *--it, list)) return nullptr;
    }
    return list;
}

bool pathItems(CellPool& pool, const LogSet<std::u16string>& paths, Cell*& list) {
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        if (!pushFront(pool, listOf(pool, {tokenizer::makeString(pool, *it)}), list)) return false;
    }
    return true;
}

bool regValueItems(CellPool& pool, const LogSet<RegValueRecord>& records, Cell*& list) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        Cell* item = listOf(pool, {tokenizer::makeSymbol(pool, rootName(it->root)),
                                   tokenizer::makeString(pool, it->subkey),
                                   tokenizer::makeString(pool, it->valueName)});
        if (!pushFront(pool, item, list)) return false;
    }
    return true;
}

bool regSubkeyItems(CellPool& pool, const LogSet<RegSubkeyRecord>& records, Cell*& list) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        Cell* item = listOf(pool, {tokenizer::makeSymbol(pool, rootName(it->root)),
                                   tokenizer::makeString(pool, it->subkey)});
        if (!pushFront(pool, item, list)) return false;
    }
    return true;
}

}  // namespace

bool rootFromName(const std::u16string& text, std::uint32_t& root) {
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

std::u16string rootName(std::uint32_t root) {
    if (root == kHkeyCurrentUser) return kCurrentUser;
    if (root == kHkeyLocalMachine) return kLocalMachine;
    return std::u16string();
}

bool RegValueRecord::operator<(const RegValueRecord& other) const {
    return std::tie(root, subkey, valueName) < std::tie(other.root, other.subkey, other.valueName);
}

bool RegSubkeyRecord::operator<(const RegSubkeyRecord& other) const {
    return std::tie(root, subkey) < std::tie(other.root, other.subkey);
}

// The end as a hint: logs are written sorted, so items read back mostly come
// in order and each insertion then costs a comparison or two, not a search.
void UninstallLog::addFile(const std::u16string& path) { files.insert(files.end(), path); }
void UninstallLog::addDir(const std::u16string& path) { dirs.insert(dirs.end(), path); }

void UninstallLog::addRegValue(std::uint32_t root, const std::u16string& subkey,
                               const std::u16string& valueName) {
    regValues.insert(regValues.end(), RegValueRecord{root, subkey, valueName});
}

void UninstallLog::addRegSubkey(std::uint32_t root, const std::u16string& subkey) {
    regSubkeys.insert(regSubkeys.end(), RegSubkeyRecord{root, subkey});
}

bool UninstallLog::fromTree(Cell* datum) {
    if (datum == nullptr) return true;
    if (!isPair(datum)) return false;
    for (Cons* sections = asPair(datum); sections != nullptr; sections = asPair(sections->cdr)) {
        Cons* section = asPair(sections->car);
        if (section == nullptr || !readSection(section, *this)) return false;
    }
    return true;
}

Cell* UninstallLog::toTree(CellPool& pool) const {
    Cell* fileItems = nullptr;
    Cell* dirItems = nullptr;
    Cell* regItems = nullptr;
    Cell* subkeyItems = nullptr;
    if (!pathItems(pool, files, fileItems) || !pathItems(pool, dirs, dirItems) ||
        !regValueItems(pool, regValues, regItems) ||
        !regSubkeyItems(pool, regSubkeys, subkeyItems)) {
        return nullptr;
    }
    Cell* datum = nullptr;
    const std::pair<const char16_t*, Cell*> sections[] = {
        {u"reg-subkey", subkeyItems}, {u"reg", regItems}, {u"dir", dirItems}, {u"file", fileItems}};
    for (const auto& [name, items] : sections) {
        datum = tokenizer::prependEntry(pool, datum, name, items);
        if (datum == nullptr) return nullptr;
    }
    return datum;
}
