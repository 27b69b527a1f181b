/*
 * Checks the parsed patcher.lst tree the way the updater reads it. ListWalker first finds the
 * (file ...) section that counts, then checks each group, keeping the files of each group as the
 * updater would, and finally compares this with group 0 as the updater's own PatchFileList reader
 * sees it. Every finding goes through the shared ListReport, which places it at its cell's text.
 * The result tells whether the list is read at all, which files group 0 copies, and which files
 * the other groups list.
 */
#include "tools/patchtool/list_check.h"

#include <map>
#include <set>

#include "tools/patchtool/cell_access.h"
#include "tools/patchtool/entry_check.h"
#include "tools/patchtool/text_format.h"
#include "updater/patch_file_list.h"
#include "updater/update_messages.h"

using tokenizer::Cell;
using tokenizer::Cons;
using tokenizer::Token;

namespace {

// Returns the first atom of `cell` only when its token type matches, such as a Symbol section name
// or an Integer group number; otherwise null.
const Token* headToken(Cell* cell, std::int32_t type) {
    const Token* head = tokenizer::atomAt(cell, 0);
    return head != nullptr && head->type == type ? head : nullptr;
}

// Used once per list: walk must be called once, because groups_, lastZero_ and stopped_ collect
// state across groups and are never reset.
class ListWalker {
public:
    explicit ListWalker(ListReport& report) : report_(report) {}

    ListCheck walk(Cell* root);

private:
    Cons* fileSection(Cell* root);
    void groups(Cons* section);
    bool group(Cell* cell);
    void updaterView(Cons* section);
    void copiedFiles();

    ListReport& report_;
    ListCheck result_;
    // Once set, it stays set: later groups are still checked and reported, but their files are no
    // longer kept in groups_.
    bool stopped_ = false;                          // the updater stopped reading the section
    std::map<std::int32_t, std::vector<ListedFile>> groups_;  // as the updater keeps them
    std::vector<ListedFile> lastZero_;                        // of the last group 0 written
};

// read starts true and is cleared by fileSection on a malformed top-level datum; in that case
// nothing further is checked and copied stays empty.
ListCheck ListWalker::walk(Cell* root) {
    result_.read = true;
    Cons* section = fileSection(root);
    if (!result_.read) return result_;
    if (section == nullptr) {
        report_.error(nullptr, nullptr, u"list-no-file-section",
                      u"no (file ...) section, so no group 0: the updater stops after the user "
                      u"said Yes, with " + quotedFirstLine(kListError));
        return result_;
    }
    groups(section);
    updaterView(section);
    return result_;
}

// The section that counts (the last "file" one); every top-level datum
// must be a list headed by a name, or the updater refuses the list.
Cons* ListWalker::fileSection(Cell* root) {
    Cons* last = nullptr;
    for (Cons* data = asPair(root); data != nullptr; data = asPair(data->cdr)) {
        const Token* name = headToken(data->car, tokenizer::Symbol);
        // The list check is needed as well as the name check, because atomAt may give a head for a
        // cell that is not a pair.
        if (name == nullptr || asPair(data->car) == nullptr) {
            report_.error(data->car, nullptr, u"list-section",
                          u"every top-level part must be a list headed by a name, such as "
                          u"(file ...); the updater refuses the whole list with " +
                              quotedFirstLine(kListLoadFailed));
            // The loop goes on after an error, so that every bad top-level datum is reported at
            // once.
            result_.read = false;
        } else if (name->text != u"file") {
            report_.add(Severity::Warning, data->car, nullptr, u"list-other-section",
                        u"the updater ignores the section (" + std::u16string(name->text) + u" ...)");
        } else {
            if (last != nullptr) {
                // The warning is placed at the earlier section, the one being replaced, not at the
                // later one.
                report_.add(Severity::Warning, last, nullptr, u"list-file-section-ignored",
                            u"a later (file ...) section replaces this one");
            }
            last = static_cast<Cons*>(data->car);
        }
    }
    return last;
}

void ListWalker::groups(Cons* section) {
    std::set<std::int32_t> numbers;
    for (Cons* rest = asPair(section->cdr); rest != nullptr; rest = asPair(rest->cdr)) {
        const Token* number = headToken(rest->car, tokenizer::Integer);
        // A repeated number is only warned about; the group is still checked, and if it is kept it
        // overwrites the earlier one in groups_.
        if (number != nullptr && !numbers.insert(number->value).second) {
            report_.add(Severity::Warning, rest->car, nullptr, u"list-group-repeated",
                        u"group " + decimal(number->value) + u" again: it replaces the earlier one");
        }
        // The first failing group sets stopped_, so that it and every later group are left out of
        // groups_.
        if (!group(rest->car)) stopped_ = true;
    }
}

// Checks one group and keeps its files as the updater would; false when
// the updater stops reading the section at it.
bool ListWalker::group(Cell* cell) {
    const Token* number = headToken(cell, tokenizer::Integer);
    // Returning false here stops every later group, as the message says; nothing of this cell is
    // kept.
    if (number == nullptr || asPair(cell) == nullptr) {
        report_.error(cell, nullptr, u"list-group",
                      u"a group must be a list headed by its number, as (0 (\"path\" size time 0) "
                      u"...); the updater drops this group and every one after it");
        return false;
    }
    std::int64_t written = 0;
    // A number that does not fit is reported, but checking goes on with the token's stored value,
    // so the group is still keyed by that value.
    if (!report_.fits(number, written)) {
        report_.error(number, cell, u"list-group-number",
                      u"the group number " + decimal(written) + u" does not fit 32 bits");
    }
    std::vector<ListedFile> files;
    bool complete = true;
    for (Cons* entries = asPair(static_cast<Cons*>(cell)->cdr); entries != nullptr;
         entries = asPair(entries->cdr)) {
        ListedFile file;
        // checkEntry fills `file` only for a readable entry; an unreadable one marks the whole
        // group as incomplete.
        if (checkEntry(entries->car, number->value, cell, report_, file)) {
            files.push_back(file);
        } else {
            complete = false;
        }
    }
    // Only a complete group read before any stop reaches groups_, mirroring what the updater
    // keeps.
    if (complete && !stopped_) groups_[number->value] = files;
    if (number->value == 0) {
        // Group 0 is remembered even when incomplete or stopped, so copied can fall back to what
        // the user would get once the list is fixed.
        lastZero_ = files;
    } else {
        // Files of non-zero groups are collected whatever happens to the group, because the other
        // checks of the patch's files use them.
        result_.notCopied.insert(result_.notCopied.end(), files.begin(), files.end());
    }
    if (!complete) {
        report_.error(cell, nullptr, u"list-group-dropped",
                      u"an entry of group " + decimal(number->value) +
                          u" is unreadable: the updater drops this group and every one after it");
    }
    return complete;
}

// Group 0 as the updater's own reader gets it, which decides.
void ListWalker::updaterView(Cons* section) {
    PatchFileList list;
    // The updater's own reader gets the section's groups (its cdr), and its verdict on group 0
    // decides the error below, independently of groups_.
    list.readFileSection(section->cdr);
    const auto zero = groups_.find(0);
    // Takes the kept group 0 when there is one, otherwise the last group 0 written, even a broken
    // one.
    result_.copied = zero != groups_.end() ? zero->second : lastZero_;
    if (list.find(0) == nullptr) {
        report_.error(section, nullptr, u"list-no-group-0",
                      u"no group 0 reaches the updater, which copies group 0 only: it stops after "
                      u"the user said Yes, with " + quotedFirstLine(kListError));
    }
    copiedFiles();
}

// What is odd about the set of files copied.
void ListWalker::copiedFiles() {
    std::map<std::u16string, const ListedFile*> seen;
    for (const ListedFile& file : result_.copied) {
        // The key is the path in upper case, so that "Data/A.txt" and "DATA/a.TXT" collide; the
        // first one keeps the map slot and each later one is warned at its own place.
        const auto [it, added] = seen.emplace(asciiUpper(file.path), &file);
        if (!added) {
            report_.addAt(Severity::Warning, file.line, file.column, u"entry-duplicate",
                      u"\"" + file.path + u"\" is listed before as \"" + it->second->path +
                          u"\" (Windows does not tell letter case apart): it is copied twice");
        }
        // The comparison is exact and case-sensitive, against the top-level names only.
        if (file.path == u"VERSION" || file.path == u"uninst.log") {
            report_.addAt(Severity::Warning, file.line, file.column, u"entry-updater-file",
                      u"the updater writes " + file.path + u" itself after the copy, so this copy "
                      u"does not last");
        }
    }
}

}  // namespace

ListCheck checkListTree(const tokenizer::LocatedTree& tree, const std::u16string& text,
                        const std::u16string& file, Findings& findings) {
    // The report refers to tree, text, file and findings, so all of them must outlive the walk;
    // the walk starts at the tree's root cell.
    ListReport report(tree, text, file, findings);
    return ListWalker(report).walk(tree.pool.root);
}
