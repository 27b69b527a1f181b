// The S-expression printer's stream: cells write themselves (Cell::print)
// through `MyOStream::buf` into an in-memory UTF-16 buffer.
//
// Output form: lists as "(" elements separated by one space ")", an
// improper tail as " . atom", the empty list as "()", symbols as they are,
// strings between double quotes without escaping, integers in decimal,
// booleans as #t/#f. One line, no line breaks. The printer does not check
// that the text reads back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/heap.h"

namespace tokenizer {

// Character sink.
class MyStreamBuf {
public:
    virtual void putString(const std::u16string& text) = 0;
    virtual void putChars(const char16_t* chars, std::size_t count) = 0;
    virtual void putChar(char16_t ch) = 0;

protected:
    ~MyStreamBuf() = default;  // the owner destroys the concrete object
};

// Output stream; the printer writes only through `buf`.
class MyOStream {
public:
    MyStreamBuf* buf = nullptr;
    virtual ~MyOStream() = default;
};

}  // namespace tokenizer

namespace TokenizerSupportUtil {

// Collects everything in one growable buffer (2 MiB at first) in a heap of
// its own (3 MiB committed), which its destruction releases whole.
// When n units do not fit with 16 bytes to spare, the buffer grows to
// used + 2 x capacity bytes, or used + 2n + 16 when that is larger. If it
// cannot grow, the append is dropped and good() turns false for good.
class MyHeapStreamBuf : public tokenizer::MyStreamBuf {
public:
    bool changed = true;        // set by appends, cleared by contents()
    platform::HeapHandle heap = nullptr;  // the buffer's own heap, owned
    char* data = nullptr;       // the byte buffer, allocated from `heap`
    std::size_t used = 0;       // bytes written (even)
    std::size_t capacity = 0;   // size of `data` in bytes
    std::u16string cache;       // the contents as of the last contents()

    MyHeapStreamBuf();
    ~MyHeapStreamBuf();
    MyHeapStreamBuf(const MyHeapStreamBuf&) = delete;
    MyHeapStreamBuf& operator=(const MyHeapStreamBuf&) = delete;

    // Appends; zero units do nothing at all.
    void putString(const std::u16string& text) override;
    void putChars(const char16_t* chars, std::size_t count) override;
    void putChar(char16_t ch) override;

    // The text written so far; copies only after new appends.
    const std::u16string& contents();
    // The text written so far without a copy; valid until the next append.
    std::u16string_view written() const {
        return std::u16string_view(reinterpret_cast<const char16_t*>(data), used / 2);
    }
    // False once an append was lost for lack of memory (also when the
    // first 2 MiB could not be had).
    bool good() const { return good_; }

private:
    bool grow(std::size_t bytesNeeded);
    bool good_ = true;
};

// The stream that printing into memory uses.
class MyOStringStream : public tokenizer::MyOStream {
public:
    MyHeapStreamBuf heapBuf;

    MyOStringStream() { buf = &heapBuf; }
};

}  // namespace TokenizerSupportUtil
