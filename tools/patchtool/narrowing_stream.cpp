/*
 * Collects printed UTF-16 text in pending_ and, once it is large enough, converts it to code page
 * 932 and passes it to the sink in pieces. A trailing high surrogate is held back until its
 * partner arrives, and the destructor flushes whatever is left.
 */
#include "tools/patchtool/narrowing_stream.h"

#include "sexpr/data_file.h"
#include "tools/patchtool/text_encoding.h"

namespace {
// Small enough to stay in the processor's caches, large enough that each
// piece costs little.
constexpr std::size_t kPieceUnits = 32768;
}  // namespace

void NarrowingStreamBuf::putChars(const char16_t* chars, std::size_t count) {
    pending_.append(chars, count);
    // Conversion happens only once at least 32768 units are pending, so many small puts are
    // batched into one piece.
    if (pending_.size() >= kPieceUnits) flush();
}

void NarrowingStreamBuf::flush() {
    std::size_t whole = pending_.size();
    // A final high surrogate (0xD800..0xDBFF) is held back, so that a pair is never converted in
    // two halves; if it is the only unit pending, nothing is handed on.
    if (whole != 0 && pending_[whole - 1] >= 0xD800 && pending_[whole - 1] <= 0xDBFF) --whole;
    if (whole == 0) return;
    handOn(std::u16string_view(pending_).substr(0, whole));
    // Erasing only the handed-on part keeps a held surrogate at the front of pending_ for the next
    // piece.
    pending_.erase(0, whole);
}

void NarrowingStreamBuf::handOn(std::u16string_view piece) {
    std::string narrow = wideToAnsi(piece);
    // LF is turned into CR LF after narrowing, on the code page 932 bytes.
    if (textMode_) textModeLineEnds(narrow);
    sink_(narrow);
}
