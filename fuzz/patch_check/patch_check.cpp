// Fuzz target: any bytes as the two text files `patchtool check` reads.
// As a file list: reading with places (which must agree with parseText),
// the place of every cell, the checks of sections, groups, entries, paths
// and integers as written, and the readable printer. As settings: the
// lint of their bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sexpr/data_file.h"
#include "sexpr/located_reader.h"
#include "sexpr/printer.h"
#include "sexpr/reader.h"
#include "tools/patchtool/list_check.h"
#include "tools/patchtool/readable_printer.h"
#include "tools/patchtool/settings_lint.h"

namespace {

// Asks every cell of the tree for its place, without recursion.
void visitPlaces(const tokenizer::LocatedTree& tree, const std::u16string& text) {
    std::vector<const tokenizer::Cell*> pending = {tree.pool.root};
    while (!pending.empty()) {
        const tokenizer::Cell* cell = pending.back();
        pending.pop_back();
        std::size_t offset = 0;
        if (tree.offsetOf(cell, offset) && offset >= text.size()) __builtin_trap();
        if (cell == nullptr || cell->kind != tokenizer::Pair) continue;
        const auto* pair = static_cast<const tokenizer::Cons*>(cell);
        pending.push_back(pair->car);
        pending.push_back(pair->cdr);
    }
}

void checkFindings(const Findings& findings) {
    for (const Finding& finding : findings.all()) {
        if ((finding.line == 0) != (finding.column == 0)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = ansiToWide(data, size);
    CellPool plain;
    const bool readable = tokenizer::parseText(plain, text);
    tokenizer::LocatedTree tree;
    if (tree.read(text) != readable) __builtin_trap();
    Findings findings;
    if (readable) {
        visitPlaces(tree, text);
        checkListTree(tree, text, u"patcher.lst", findings);
        TokenizerSupportUtil::MyOStringStream stream;
        printReadably(tree.pool.root, stream);
    } else if (tree.errorOffset > text.size() || tree.errorText.empty()) {
        __builtin_trap();
    }
    lintSettings(ByteArray(data, data + size), u"patcher.ini", findings);
    checkFindings(findings);
    return 0;
}
