/*
 * Builds a PatchFileList from the parsed tree of a file list. loadPatchFileList walks the
 * top-level data and requires each to be a section headed by a symbol. It hands the elements after
 * the name of each "file" section to readFileSection, which rebuilds the group map from scratch.
 * So a later "file" section replaces an earlier one. Each group becomes a shared vector filled
 * through readEntry, and find returns a handle that keeps its group alive after the map changes.
 */
#include "updater/patch_file_list.h"

#include "runtime/debug_log.h"
#include "updater/load_data_tree.h"
#include "updater/patcher_dlg.h"

using tokenizer::atomAt;
using tokenizer::Cell;
using tokenizer::Cons;
using tokenizer::Token;

namespace {

Cons* asPair(Cell* cell) {
    return cell != nullptr && cell->kind == tokenizer::Pair ? static_cast<Cons*>(cell) : nullptr;
}

bool isToken(const Token* token, std::int32_t type) {
    return token != nullptr && token->type == type;
}

// The symbol heading a section, or null when the datum is not a section.
const Token* sectionName(Cell* datum) {
    Cons* section = asPair(datum);
    if (section == nullptr || section->car == nullptr || section->car->kind != tokenizer::Atom)
        return nullptr;
    const Token* name = static_cast<const Token*>(section->car);
    return name->type == tokenizer::Symbol ? name : nullptr;
}

// The number of pairs in the chain from `list`.
std::size_t listLength(Cons* list) {
    std::size_t length = 0;
    for (; list != nullptr; list = asPair(list->cdr)) ++length;
    return length;
}

}  // namespace

PatchGroupHandle PatchFileList::find(std::int32_t number) const {
    auto it = groups.find(number);
    return it == groups.end() ? nullptr : it->second;
}

bool PatchFileList::readFileSection(Cell* items) {
    // Clearing first is why only the last "file" section counts.
    groups.clear();
    for (Cons* rest = asPair(items); rest != nullptr; rest = asPair(rest->cdr)) {
        Token* number = atomAt(rest->car, 0);
        if (!isToken(number, tokenizer::Integer)) return false;
        auto group = std::make_shared<PatchGroup>();
        // The entries start after the group number; a group holding only its number gets an empty
        // vector.
        Cons* const first = asPair(static_cast<Cons*>(rest->car)->cdr);
        // With the chain's length reserved up front, push_back does not reallocate while a group
        // fills.
        group->reserve(listLength(first));
        for (Cons* entries = first; entries != nullptr; entries = asPair(entries->cdr)) {
            PatchFileEntry entry;
            if (!readEntry(entries->car, entry)) return false;
            group->push_back(std::move(entry));
        }
        // For a repeated number, operator[] replaces the earlier handle; a run already holding
        // that handle keeps the old group.
        groups[number->value] = std::move(group);
    }
    return true;
}

bool readEntry(Cell* item, PatchFileEntry& entry) {
    Token* path = atomAt(item, 0);
    Token* second = atomAt(item, 1);
    Token* time = atomAt(item, 2);
    Token* fourth = atomAt(item, 3);
    if (!isToken(path, tokenizer::String)) return false;
    if (!isToken(second, tokenizer::Integer) && !isToken(second, tokenizer::String)) return false;
    if (!isToken(time, tokenizer::Integer) || !isToken(fourth, tokenizer::Integer)) return false;
    entry.path.assign(path->text);
    entry.value2 = second->asInt64();
    entry.fileTime = time->value;
    entry.value4 = fourth->value;
    return true;
}

bool CPatcherDlg::LoadPatchFileList(const std::u16string& path) {
    return loadPatchFileList(path, m_fileList);
}

bool loadPatchFileList(const std::u16string& path, PatchFileList& list) {
    CellPool pool;
    if (!LoadDataTree(path, pool)) return false;
    for (Cons* data = asPair(pool.root); data != nullptr; data = asPair(data->cdr)) {
        const Token* name = sectionName(data->car);
        // A datum that is not a symbol-headed list fails the whole load, unlike a malformed group.
        if (name == nullptr) {
            debugLog(LOG_WARN, u"ファイルの解析に失敗(%s)\n", path.c_str());
            return false;
        }
        // A malformed group only limits which groups exist; the load goes on.
        if (name->text == u"file") list.readFileSection(static_cast<Cons*>(data->car)->cdr);
    }
    return true;
}
