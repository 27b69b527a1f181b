// A printer's sink that converts what is printed to code page 932 in
// pieces and hands each piece on at once, so that a large text never
// exists whole, neither in UTF-16 nor in code page 932.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "sexpr/printer.h"

class NarrowingStreamBuf : public tokenizer::MyStreamBuf {
public:
    // `sink` receives the bytes of each piece, every LF as CR LF when
    // `textMode` (as a file written in text mode holds them).
    NarrowingStreamBuf(std::function<void(std::string_view)> sink, bool textMode)
        : sink_(std::move(sink)), textMode_(textMode) {}
    ~NarrowingStreamBuf() { flush(); }
    NarrowingStreamBuf(const NarrowingStreamBuf&) = delete;
    NarrowingStreamBuf& operator=(const NarrowingStreamBuf&) = delete;

    void putString(const std::u16string& text) override { putChars(text.data(), text.size()); }
    void putChars(const char16_t* chars, std::size_t count) override;
    void putChar(char16_t ch) override { putChars(&ch, 1); }

    // Converts and hands on everything buffered (a pair of surrogates is
    // never split: a final high surrogate waits for its partner).
    void flush();

private:
    void handOn(std::u16string_view piece);

    std::function<void(std::string_view)> sink_;
    bool textMode_;
    std::u16string pending_;
};
