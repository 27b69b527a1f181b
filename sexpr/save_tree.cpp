// Saving never destroys the old file: the text goes to a new file in the
// same folder, is flushed to disk, and only then replaces the old file in
// one step (platform/file_replacement.h). Any failure leaves the old file
// as it was and nothing new behind.
#include <cerrno>

#include "platform/file.h"
#include "platform/file_replacement.h"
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

}  // namespace

bool saveTree(const std::u16string& path, const tokenizer::Cell* root) {
    TokenizerSupportUtil::MyOStringStream stream;
    if (!printTree(root, stream)) return writeFailed(path, ENOMEM);
    platform::FileReplacement replacement;
    if (!replacement.open(path, "wtS")) return openFailed(path);
    platform::File& file = replacement.file();
    if (!writeText(file, stream.heapBuf.written())) return writeFailed(path, file.error());
    int errorNumber = 0;
    if (!replacement.commit(&errorNumber)) return writeFailed(path, errorNumber);
    return true;
}
