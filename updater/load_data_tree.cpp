#include "updater/load_data_tree.h"

#include <cstring>

#include "runtime/debug_log.h"
#include "sexpr/data_file.h"
#include "sexpr/reader.h"

bool LoadDataTree(const std::u16string& path, CellPool& pool) {
    ByteArray bytes;
    if (!loadDataFile(path, bytes)) {
        debugLog(LOG_WARN, u"ファイルが見つからない(%s)\n", path.c_str());
        return false;
    }
    if (bytes.empty()) {
        debugLog(LOG_WARN, u"ファイルが０バイト(%s)\n", path.c_str());
        return false;
    }
    // The text would end at the NUL and the rest be lost without a word:
    // a rewritten log would then forget the product's files.
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) {
        debugLog(LOG_WARN, u"ファイルの解析に失敗:%s(%s)\n", u"NUL", path.c_str());
        return false;
    }
    const std::u16string text = bytesToWide(bytes);
    if (!tokenizer::parseText(pool, text)) {
        debugLog(LOG_WARN, u"ファイルの解析に失敗:%s(%s)\n", pool.errorText.c_str(), path.c_str());
        return false;
    }
    return true;
}
