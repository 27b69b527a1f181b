/*
 * Builds the two text files of a patch folder. The file list is built as a tree of cells in a
 * CellPool local to fileListText, then printed by printReadably after the comment lines. The
 * settings become INI text. Both texts pass through narrowText, which applies wideToAnsi and then
 * textModeLineEnds. Any null from the pool makes the whole list text empty, never partial.
 */
#include "tools/patchtool/patch_texts.h"

#include <limits>

#include "sexpr/data_file.h"
#include "sexpr/printer.h"
#include "tools/patchtool/readable_printer.h"
#include "tools/patchtool/text_encoding.h"
#include "tools/patchtool/text_format.h"

using tokenizer::Cell;

namespace {

// The entry ("path" size time 0), or null when memory ran out.
Cell* entryList(CellPool& pool, const ListEntry& entry) {
    // Sizes up to 2147483647 stay integer cells. A larger size such as 3000000000 becomes the
    // string "3000000000", because makeInteger takes an int32.
    Cell* size = entry.size <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                     ? tokenizer::makeInteger(pool, static_cast<std::int32_t>(entry.size))
                     : tokenizer::makeString(pool, decimal(entry.size));
    Cell* elements[] = {tokenizer::makeString(pool, entry.path), size,
                        tokenizer::makeInteger(pool, entry.time), tokenizer::makeInteger(pool, 0)};
    Cell* list = nullptr;
    // Conses from the last element backwards, so the list reads in element order. A null element
    // or a null cons, which means memory ran out, ends the build with null.
    for (int i = 3; i >= 0; --i) {
        if (elements[i] == nullptr) return nullptr;
        list = tokenizer::makeCons(pool, elements[i], list);
        if (list == nullptr) return nullptr;
    }
    return list;
}

// (file (0 entry ...)), or null when memory ran out.
Cell* fileSection(CellPool& pool, const std::vector<ListEntry>& entries) {
    Cell* group = nullptr;
    // Walking the entries in reverse and consing each onto the front keeps them in their given
    // order in the group.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Cell* entry = entryList(pool, *it);
        group = entry == nullptr ? nullptr : tokenizer::makeCons(pool, entry, group);
        if (group == nullptr) return nullptr;
    }
    // The group number 0 goes in front, giving (0 entry ...). The chained conditionals below carry
    // any earlier null through to a null return.
    Cell* number = tokenizer::makeInteger(pool, 0);
    group = number == nullptr ? nullptr : tokenizer::makeCons(pool, number, group);
    Cell* groups = group == nullptr ? nullptr : tokenizer::makeCons(pool, group, nullptr);
    // Only the first element of the list that prependEntry returns is kept, which is the (file
    // ...) form itself.
    Cell* section = groups == nullptr ? nullptr : tokenizer::prependEntry(pool, nullptr, u"file", groups);
    return section == nullptr ? nullptr : static_cast<tokenizer::Cons*>(section)->car;
}

std::string narrowText(const std::u16string& text) {
    std::string narrow = wideToAnsi(text);
    textModeLineEnds(narrow);
    return narrow;
}

}  // namespace

std::string fileListText(const std::vector<ListEntry>& entries, const std::u16string& comment) {
    CellPool pool;
    const Cell* section = fileSection(pool, entries);
    if (section == nullptr) return std::string();
    TokenizerSupportUtil::MyOStringStream stream;
    std::u16string lines = u"; ";
    // Each newline in the comment starts a new "; " line, so the comment "a\nb" becomes "; a\n;
    // b".
    for (const char16_t ch : comment) lines += ch == u'\n' ? std::u16string(u"\n; ") : std::u16string(1, ch);
    stream.buf->putString(lines + u"\n");
    printReadably(section, stream);
    stream.buf->putChar(u'\n');
    // A stream that failed yields an empty text, the same result as when memory ran out.
    if (!stream.heapBuf.good()) return std::string();
    return narrowText(std::u16string(stream.heapBuf.written()));
}

// The five values are concatenated as they are, in the order of the settings, one key=value line
// each.
std::string settingsText(const PatchSettings& settings) {
    return narrowText(u"[setup]\nproduct_title=" + settings.title +
                      u"\nproduct_key=" + settings.productKey +
                      u"\nold_version_key=" + settings.oldVersion +
                      u"\nnew_version_key=" + settings.newVersion +
                      u"\npatch_root=" + settings.patchRoot + u"\n");
}
