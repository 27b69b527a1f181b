// Fuzz target: any bytes as an uninstall log and as a patch file list. The
// text goes through the reader; the first datum through the log's schema,
// the log back into a tree, and every top-level list through the file
// list's section reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sexpr/data_file.h"
#include "sexpr/reader.h"
#include "updater/patch_file_list.h"
#include "updater/uninstall_log.h"

namespace {

tokenizer::Cons* asPair(tokenizer::Cell* cell) {
    return cell != nullptr && cell->kind == tokenizer::Pair ? static_cast<tokenizer::Cons*>(cell)
                                                            : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CellPool pool;
    if (!tokenizer::parseText(pool, ansiToWide(data, size))) return 0;
    UninstallLog log;
    tokenizer::Cons* top = asPair(pool.root);
    log.fromTree(top != nullptr ? top->car : nullptr);
    CellPool out;
    log.toTree(out);
    PatchFileList list;
    for (tokenizer::Cons* datum = top; datum != nullptr; datum = asPair(datum->cdr)) {
        if (tokenizer::Cons* section = asPair(datum->car)) list.readFileSection(section->cdr);
    }
    list.find(0);
    return 0;
}
