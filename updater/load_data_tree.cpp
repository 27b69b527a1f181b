#include "updater/load_data_tree.h"

#include <cstring>
#include <new>

#include "runtime/debug_log.h"
#include "sexpr/data_file.h"
#include "sexpr/reader.h"

namespace {

// The bytes as text; false when memory ran out.
bool convertText(const ByteArray& bytes, std::u16string& text) {
    try {
        text = bytesToWide(bytes);
    } catch (const std::bad_alloc&) {
        debugLog(LOG_ERROR, u"out of memory while reading\n");
        return false;
    }
    return true;
}

}  // namespace

bool LoadDataTree(const std::u16string& path, CellPool& pool) {
    std::u16string text;
    bool converted = false;
    {
        ByteArray bytes;
        if (!loadDataFile(path, bytes)) {
            debugLog(LOG_WARN, u"ファイルが見つからない(%s)\n", path.c_str());
            return false;
        }
        if (bytes.empty()) {
            debugLog(LOG_WARN, u"ファイルが０バイト(%s)\n", path.c_str());
            return false;
        }
        // The text would end at the NUL and the rest be lost without a
        // word: a rewritten log would then forget the product's files.
        if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) {
            debugLog(LOG_WARN, u"ファイルの解析に失敗:%s(%s)\n", u"NUL", path.c_str());
            return false;
        }
        converted = convertText(bytes, text);
    }  // the bytes are gone before the tree takes its room
    // The pool keeps the text: the atoms refer into it instead of copying.
    if (!converted || !tokenizer::parseText(pool, std::move(text))) {
        debugLog(LOG_WARN, u"ファイルの解析に失敗:%s(%s)\n", pool.errorText.c_str(), path.c_str());
        return false;
    }
    return true;
}
