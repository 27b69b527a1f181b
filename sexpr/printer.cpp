#include "sexpr/printer.h"

#include <cstring>

#include "platform/heap.h"
#include "sexpr/cell.h"
#include "sexpr/heap_array.h"

namespace TokenizerSupportUtil {

namespace {
constexpr std::size_t kHeapCommit = 3145728;
constexpr std::size_t kInitialBytes = 2097152;
constexpr std::size_t kSpareBytes = 16;
constexpr std::size_t kMaxBytes = static_cast<std::size_t>(-1) / 4;
constexpr std::size_t kShortRun = 4;
}  // namespace

// The buffer has a heap of its own: destroying the heap releases all of
// the stream's memory in one call. Only this object uses it.
MyHeapStreamBuf::MyHeapStreamBuf() {
    heap = platform::heapCreate(0, kHeapCommit);
    if (heap != nullptr) {
        data = static_cast<char*>(platform::heapAlloc(heap, kInitialBytes, platform::kHeapNoSerialize));
    }
    if (data != nullptr) {
        capacity = kInitialBytes;
    } else {
        good_ = false;
    }
}

MyHeapStreamBuf::~MyHeapStreamBuf() { platform::heapDestroy(heap); }

// A full buffer roughly triples, so that long outputs cost few copies.
bool MyHeapStreamBuf::grow(std::size_t bytesNeeded) {
    if (!good_) return false;
    if (bytesNeeded > kMaxBytes || capacity > kMaxBytes) {
        good_ = false;
        return false;
    }
    std::size_t newSize = used + 2 * capacity;
    if (used + bytesNeeded + kSpareBytes > newSize) {
        newSize = used + bytesNeeded + kSpareBytes;
    }
    char* grown = static_cast<char*>(
        platform::heapReAlloc(heap, data, newSize, platform::kHeapNoSerialize));
    if (grown == nullptr) {
        good_ = false;  // a hole in the text is worse than no text
        return false;
    }
    data = grown;
    capacity = newSize;
    return true;
}

void MyHeapStreamBuf::putChars(const char16_t* chars, std::size_t count) {
    if (count == 0) return;
    if (count > kMaxBytes / 2) {
        good_ = false;
        return;
    }
    const std::size_t bytes = count * 2;
    if (used + bytes + kSpareBytes > capacity && !grow(bytes)) return;
    if (!good_) return;
    if (count <= kShortRun) {
        // Most appends are a parenthesis or a space: no call for those.
        char16_t unit;
        for (std::size_t i = 0; i < count; ++i) {
            unit = chars[i];
            std::memcpy(data + used + 2 * i, &unit, 2);
        }
    } else {
        std::memcpy(data + used, chars, bytes);
    }
    used += bytes;
    changed = true;
}

void MyHeapStreamBuf::putString(const std::u16string& text) {
    putChars(text.data(), text.size());
}

void MyHeapStreamBuf::putChar(char16_t ch) { putChars(&ch, 1); }

const std::u16string& MyHeapStreamBuf::contents() {
    if (changed) {
        // `data` holds only UTF-16 units.
        cache.assign(reinterpret_cast<const char16_t*>(data), used / 2);
        changed = false;
    }
    return cache;
}

}  // namespace TokenizerSupportUtil

namespace tokenizer {

namespace {

void putEmptyList(MyStreamBuf& buf) { buf.putChars(u"()", 2); }

}  // namespace

// Nested lists are followed with an explicit stack instead of recursion,
// so that no depth of nesting can exhaust the call stack. Only when that
// stack cannot grow does a nested list print itself recursively.
void Cons::print(MyOStream& out) const {
    MyStreamBuf& buf = *out.buf;
    HeapArray<const Cell*> resume;  // where each enclosing list goes on
    const Cell* cell = this;
    bool first = true;
    buf.putChar(u'(');
    for (;;) {
        while (cell != nullptr && cell->kind == Pair) {
            const Cons* pair = static_cast<const Cons*>(cell);
            if (!first) buf.putChar(u' ');
            first = false;
            const Cell* element = pair->car;
            cell = pair->cdr;
            if (element == nullptr) {
                putEmptyList(buf);
            } else if (element->kind == Pair && resume.push(cell)) {
                buf.putChar(u'(');
                cell = element;
                first = true;
            } else {
                element->print(out);
            }
        }
        if (cell != nullptr) {
            buf.putChars(u" . ", 3);
            cell->print(out);
        }
        buf.putChar(u')');
        if (resume.empty()) return;
        cell = resume.back();
        resume.pop();
        first = false;
    }
}

namespace {

void putInteger(MyStreamBuf& buf, std::int32_t value) {
    char16_t digits[12];
    std::size_t start = sizeof digits / sizeof digits[0];
    std::uint32_t magnitude = value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value);
    do {
        digits[--start] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--start] = u'-';
    buf.putChars(digits + start, sizeof digits / sizeof digits[0] - start);
}

}  // namespace

void Token::print(MyOStream& out) const {
    MyStreamBuf& buf = *out.buf;
    switch (type) {
    case Symbol:
        buf.putChars(text.data(), text.size());
        break;
    case Integer:
        putInteger(buf, value);
        break;
    case String:
        buf.putChar(u'"');
        buf.putChars(text.data(), text.size());
        buf.putChar(u'"');
        break;
    case Boolean:
        buf.putChars(value != 0 ? u"#t" : u"#f", 2);
        break;
    default:
        break;  // reader markers print nothing
    }
}

}  // namespace tokenizer
