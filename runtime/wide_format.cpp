/*
 * Formats UTF-16 text in one pass. Plain units go straight to a Sink. Each '%' is parsed into a
 * Conversion, whose flags, width, precision and length pick the writer for the next argument. The
 * Sink bounds every write and records any loss, so the writers never check space; finish drops a
 * dangling high surrogate and terminates. Arguments are read in format order from one copied
 * va_list.
 */
#include "runtime/wide_format.h"

#include <climits>
#include <cstdint>

namespace {

// Collects output units up to the buffer's room and remembers whether
// anything had to be dropped.
class Sink {
public:
    // One unit is held back for the NUL, so capacity 5 keeps at most 4 units; capacity 0 makes the
    // sink unusable and finish writes nothing.
    Sink(char16_t* out, std::size_t capacity)
        : out_(out), room_(capacity == 0 ? 0 : capacity - 1), usable_(capacity != 0) {}

    // Once full, later units are dropped and only flagged, which lets repeat stop early and lets
    // finish know the output was cut.
    void put(char16_t unit) {
        if (count_ < room_) {
            out_[count_++] = unit;
        } else {
            cut_ = true;
        }
    }

    void repeat(char16_t unit, std::size_t times) {
        // Stops at the end of the room: a huge width costs nothing more.
        for (std::size_t i = 0; i < times && !cut_; ++i) put(unit);
    }

    std::size_t finish() {
        if (!usable_) return 0;
        // A high surrogate as the last kept unit lost its partner to the cut.
        if (cut_ && count_ > 0 && out_[count_ - 1] >= 0xD800 && out_[count_ - 1] <= 0xDBFF) {
            --count_;
        }
        // count_ never exceeds room_, capacity minus one, so the NUL always lands inside the
        // buffer.
        out_[count_] = u'\0';
        return count_;
    }

private:
    char16_t* out_;
    std::size_t room_;
    bool usable_;
    std::size_t count_ = 0;
    bool cut_ = false;
};

enum class Length { Default, Long, LongLong, Size };

struct Conversion {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    std::size_t width = 0;
    int precision = -1;  // none
    Length length = Length::Default;
    char16_t type = u'\0';
};

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int readNumber(const char16_t*& p) {
    int value = 0;
    while (isDigit(*p)) {
        // Saturates instead of overflowing: once the value reaches INT_MAX / 10, further digits
        // are consumed but ignored, so p still ends past the whole digit run.
        if (value < INT_MAX / 10) value = value * 10 + (*p - u'0');
        ++p;
    }
    return value;
}

// Parses what follows a '%' up to and including the conversion letter;
// `p` is left on the letter (or on the terminating NUL).
Conversion parseConversion(const char16_t*& p, va_list& args) {
    Conversion c;
    for (;; ++p) {
        if (*p == u'-') c.left = true;
        else if (*p == u'0') c.zero = true;
        else if (*p == u'+') c.plus = true;
        else if (*p == u' ') c.space = true;
        else if (*p == u'#') c.alternate = true;
        else break;
    }
    if (*p == u'*') {
        int width = va_arg(args, int);
        // A negative '*' width means left alignment; INT_MIN has no positive int, so it becomes
        // INT_MAX.
        if (width < 0) {
            c.left = true;
            width = width == INT_MIN ? INT_MAX : -width;
        }
        c.width = static_cast<std::size_t>(width);
        ++p;
    } else {
        c.width = static_cast<std::size_t>(readNumber(p));
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            const int precision = va_arg(args, int);
            c.precision = precision < 0 ? -1 : precision;
            ++p;
        } else {
            c.precision = readNumber(p);
        }
    }
    // 'l' is accepted before any letter, so "%ls" reads the same pointer as "%s".
    if (*p == u'l') {
        ++p;
        c.length = Length::Long;
        if (*p == u'l') {
            ++p;
            c.length = Length::LongLong;
        }
    } else if (*p == u'z') {
        ++p;
        c.length = Length::Size;
    }
    // This may be the NUL when the format ends inside a conversion; writeConversion then rejects
    // it and the caller stops.
    c.type = *p;
    return c;
}

void writePadded(Sink& sink, const Conversion& c, const char16_t* text, std::size_t length) {
    // Width counts the units left after the precision cut: width 6 with "abc" gives three blanks.
    const std::size_t pad = c.width > length ? c.width - length : 0;
    if (!c.left) sink.repeat(u' ', pad);
    for (std::size_t i = 0; i < length; ++i) sink.put(text[i]);
    if (c.left) sink.repeat(u' ', pad);
}

void writeString(Sink& sink, const Conversion& c, const char16_t* text) {
    if (text == nullptr) text = u"(null)";
    std::size_t length = 0;
    // Stop at the precision without reading beyond it: the argument need not
    // be terminated within reach.
    while ((c.precision < 0 || length < static_cast<std::size_t>(c.precision)) &&
           text[length] != u'\0') {
        ++length;
    }
    writePadded(sink, c, text, length);
}

void writeNumber(Sink& sink, const Conversion& c, unsigned long long magnitude, bool negative) {
    const bool hex = c.type == u'x' || c.type == u'X';
    const char16_t* digitSet = c.type == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
    const unsigned base = hex ? 16 : 10;

    // The largest 64-bit value has 20 decimal or 16 hex digits, so 24 slots suffice; digits are
    // collected least significant first and emitted reversed below.
    char16_t digits[24];
    std::size_t digitCount = 0;
    // Precision 0 with the value 0 gives no digits at all, as in printf.
    if (magnitude != 0 || c.precision != 0) {
        unsigned long long v = magnitude;
        do {
            digits[digitCount++] = digitSet[v % base];
            v /= base;
        } while (v != 0);
    }

    char16_t prefix[2];
    std::size_t prefixLength = 0;
    // At most one prefix applies: '+' and ' ' only for signed decimal conversions, and "0x" only
    // for a nonzero hex value.
    if (negative) prefix[prefixLength++] = u'-';
    else if (c.plus && !hex && c.type != u'u') prefix[prefixLength++] = u'+';
    else if (c.space && !hex && c.type != u'u') prefix[prefixLength++] = u' ';
    else if (c.alternate && hex && magnitude != 0) {
        prefix[prefixLength++] = u'0';
        prefix[prefixLength++] = c.type;
    }

    const std::size_t precision = c.precision < 0 ? 0 : static_cast<std::size_t>(c.precision);
    std::size_t leadingZeros = precision > digitCount ? precision - digitCount : 0;
    const std::size_t body = prefixLength + leadingZeros + digitCount;
    std::size_t pad = c.width > body ? c.width - body : 0;
    // With '0', right alignment and no precision, the padding turns into zeros between sign and
    // digits: "%05d" of -42 has body 3 and pad 2, and prints -0042.
    if (c.zero && !c.left && c.precision < 0) {
        leadingZeros += pad;
        pad = 0;
    }

    if (!c.left) sink.repeat(u' ', pad);
    for (std::size_t i = 0; i < prefixLength; ++i) sink.put(prefix[i]);
    sink.repeat(u'0', leadingZeros);
    while (digitCount > 0) sink.put(digits[--digitCount]);
    if (c.left) sink.repeat(u' ', pad);
}

void writeSigned(Sink& sink, const Conversion& c, va_list& args) {
    long long value;
    switch (c.length) {
        case Length::Long: value = va_arg(args, long); break;
        case Length::LongLong: value = va_arg(args, long long); break;
        // 'z' with %d reads the signed counterpart of size_t.
        case Length::Size: value = va_arg(args, std::ptrdiff_t); break;
        default: value = va_arg(args, int); break;
    }
    // Negating in unsigned arithmetic keeps LLONG_MIN exact.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    writeNumber(sink, c, magnitude, value < 0);
}

void writeUnsigned(Sink& sink, const Conversion& c, va_list& args) {
    unsigned long long value;
    switch (c.length) {
        case Length::Long: value = va_arg(args, unsigned long); break;
        case Length::LongLong: value = va_arg(args, unsigned long long); break;
        case Length::Size: value = va_arg(args, std::size_t); break;
        default: value = va_arg(args, unsigned); break;
    }
    writeNumber(sink, c, value, false);
}

// Writes one conversion; false when its letter is not one we know.
bool writeConversion(Sink& sink, const Conversion& c, va_list& args) {
    switch (c.type) {
        case u's':
            writeString(sink, c, va_arg(args, const char16_t*));
            return true;
        // A char16_t argument arrives promoted to int, so it is read as int and then narrowed.
        case u'c': {
            const char16_t unit = static_cast<char16_t>(va_arg(args, int));
            writePadded(sink, c, &unit, 1);
            return true;
        }
        case u'd':
        case u'i':
            writeSigned(sink, c, args);
            return true;
        case u'u':
        case u'x':
        case u'X':
            writeUnsigned(sink, c, args);
            return true;
        case u'%':
            sink.put(u'%');
            return true;
        // No argument is read for the letter itself.
        default:
            return false;
    }
}

}  // namespace

std::size_t formatWide(char16_t* out, std::size_t capacity, const char16_t* format,
                       va_list args) {
    Sink sink(out, capacity);
    // The helpers advance a local copy through references, so each conversion reads the next
    // argument in format order and the caller's list is left as it was.
    va_list ap;
    va_copy(ap, args);
    for (const char16_t* p = format; *p != u'\0'; ++p) {
        if (*p != u'%') {
            sink.put(*p);
            continue;
        }
        // Keeps the position of the '%' so an unknown conversion can be echoed from its start.
        const char16_t* start = p++;
        const Conversion c = parseConversion(p, ap);
        if (!writeConversion(sink, c, ap)) {
            // Unknown or unfinished: the text stands for itself.
            for (const char16_t* q = start; q <= p && *q != u'\0'; ++q) sink.put(*q);
        }
        // After a conversion cut short by the end, p already rests on the NUL and the loop's ++p
        // would step past it: "50%" echoes "%" and stops here.
        if (*p == u'\0') break;
    }
    va_end(ap);
    return sink.finish();
}

std::size_t formatWideArgs(char16_t* out, std::size_t capacity, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const std::size_t length = formatWide(out, capacity, format, args);
    va_end(args);
    return length;
}
