// Fuzz target: the reader on any text, then the printer on what it read
// and the reader again on the printed text.
//
// Input bytes map to UTF-16 units one to one; bytes from 0x80 on stand for
// characters beyond ASCII (0x3000 + byte), and a NUL byte ends the text as
// it ends the reader's input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sexpr/printer.h"
#include "sexpr/reader.h"

namespace {

std::u16string textOf(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        text.push_back(byte < 0x80 ? char16_t(byte) : char16_t(0x3000 + byte));
    }
    return text;
}

std::u16string printed(const tokenizer::Cell* root) {
    TokenizerSupportUtil::MyOStringStream stream;
    if (root != nullptr) root->print(stream);
    if (!stream.heapBuf.good()) __builtin_trap();
    return stream.heapBuf.contents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = textOf(data, size);
    CellPool pool;
    const bool ok = tokenizer::parseText(pool, text);
    // A failed read leaves no root; an error text comes only with a failure.
    if (!ok && pool.root != nullptr) __builtin_trap();
    if (ok && !pool.errorText.empty()) __builtin_trap();
    if (!ok) return 0;
    const std::u16string once = printed(pool.root);
    CellPool again;
    tokenizer::parseText(again, once);
    return 0;
}
