// Saving never destroys the old file: the text goes to a new file in the
// same folder, is flushed to disk, and only then replaces the old file in
// one step. Any failure removes the new file and leaves the old one as it
// was.
#include <cerrno>

#include "platform/file.h"
#include "platform/file_ops.h"
#include "runtime/debug_log.h"
#include "sexpr/data_file.h"
#include "sexpr/printer.h"

namespace {

bool openFailed(const std::u16string& path) {
    debugLog(LOG_ERROR, u"ファイルの書き込みオープンに失敗(%s)\n", path.c_str());
    return false;
}

bool writeFailed(const std::u16string& path, int errorNumber) {
    debugLog(LOG_ERROR, u"ファイルの書き込みに失敗(%s,errno=%d)\n", path.c_str(), errorNumber);
    return false;
}

// The whole text of the tree, or false when the printer ran out of memory.
bool printTree(const tokenizer::Cell* root, std::string& text) {
    TokenizerSupportUtil::MyOStringStream stream;
    if (root != nullptr) {
        root->print(stream);
    } else {
        stream.buf->putChars(u"()", 2);
    }
    if (!stream.heapBuf.good()) return false;
    text = wideToAnsi(stream.heapBuf.contents());
    return true;
}

// Writes `text` to the new file `temporary` and pushes it to the disk.
bool writeNewFile(const std::u16string& path, const std::u16string& temporary,
                  const std::string& text) {
    int errorNumber = 0;
    platform::File file = platform::sharedOpen(temporary, "wtS",
                                               platform::Share::DenyReadWrite, &errorNumber);
    if (!file.isOpen()) return openFailed(path);
    if (file.write(text.data(), text.size()) != text.size() || !file.flushToDisk()) {
        return writeFailed(path, file.error());
    }
    if (!file.close()) return writeFailed(path, file.error());
    return true;
}

}  // namespace

bool saveTree(const std::u16string& path, const tokenizer::Cell* root) {
    std::string text;
    if (!printTree(root, text)) return writeFailed(path, ENOMEM);
    const std::u16string temporary = platform::uniqueSiblingName(path);
    if (temporary.empty()) return openFailed(path);
    if (!writeNewFile(path, temporary, text)) {
        platform::removeFile(temporary);
        return false;
    }
    if (!platform::replaceFileAtomically(temporary, path)) {
        platform::removeFile(temporary);
        return openFailed(path);
    }
    return true;
}
