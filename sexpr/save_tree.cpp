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

// Prints the tree; false when the printer ran out of memory.
bool printTree(const tokenizer::Cell* root, TokenizerSupportUtil::MyOStringStream& stream) {
    if (root != nullptr) {
        root->print(stream);
    } else {
        stream.buf->putChars(u"()", 2);
    }
    return stream.heapBuf.good();
}

// Converts and writes the text piece by piece, so that its narrow form
// never has to exist whole. The file only becomes visible once complete,
// so writing it in several calls is safe.
bool writeText(platform::File& file, std::u16string_view text) {
    constexpr std::size_t kPiece = 65536;
    while (!text.empty()) {
        std::size_t count = text.size() < kPiece ? text.size() : kPiece;
        // A surrogate pair is one character: never split it.
        if (count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) {
            --count;
        }
        const std::string narrow = wideToAnsi(text.substr(0, count));
        if (file.write(narrow.data(), narrow.size()) != narrow.size()) return false;
        text.remove_prefix(count);
    }
    return true;
}

// Writes `text` to the new file `temporary` and pushes it to the disk.
bool writeNewFile(const std::u16string& path, const std::u16string& temporary,
                  std::u16string_view text) {
    int errorNumber = 0;
    platform::File file = platform::sharedOpen(temporary, "wtS",
                                               platform::Share::DenyReadWrite, &errorNumber);
    if (!file.isOpen()) return openFailed(path);
    if (!writeText(file, text) || !file.flushToDisk()) return writeFailed(path, file.error());
    if (!file.close()) return writeFailed(path, file.error());
    return true;
}

}  // namespace

bool saveTree(const std::u16string& path, const tokenizer::Cell* root) {
    TokenizerSupportUtil::MyOStringStream stream;
    if (!printTree(root, stream)) return writeFailed(path, ENOMEM);
    const std::u16string temporary = platform::uniqueSiblingName(path);
    if (temporary.empty()) return openFailed(path);
    if (!writeNewFile(path, temporary, stream.heapBuf.written())) {
        platform::removeFile(temporary);
        return false;
    }
    if (!platform::replaceFileAtomically(temporary, path)) {
        platform::removeFile(temporary);
        return openFailed(path);
    }
    return true;
}
