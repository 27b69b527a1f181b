// Code page 932 through tables built once from glibc's iconv "CP932" (the
// Microsoft table). Converting through tables instead of calling iconv for
// every text keeps large texts fast and lets us apply Windows' rules
// exactly: U+30FB for what cannot be decoded, and no best fit when encoding
// (a character is representable only if its bytes decode back to it).
#include "platform/codepage.h"
#include "platform/heap.h"


#include <iconv.h>

#include <array>
#include <utility>
#include <cstdint>
#include <memory>

namespace platform {
namespace {

constexpr char16_t kUndecodable = u'\u30FB';
constexpr char16_t kNoChar = 0;  // table marker: nothing there (NUL is ASCII)
constexpr std::uint16_t kNoBytes = 0;

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (ok()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts one complete sequence; false unless all of it converted.
    bool convert(const char* in, std::size_t inLength, char* out, std::size_t* outLength) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* source = const_cast<char*>(in);
        std::size_t sourceLeft = inLength;
        std::size_t room = *outLength;
        char* target = out;
        if (iconv(cd_, &source, &sourceLeft, &target, &room) == static_cast<std::size_t>(-1)) return false;
        if (iconv(cd_, nullptr, nullptr, &target, &room) == static_cast<std::size_t>(-1)) return false;
        *outLength = *outLength - room;
        return sourceLeft == 0;
    }

private:
    iconv_t cd_;
};

struct Tables {
    // Index: a single byte b as b, a double byte pair as lead << 8 | trail.
    std::array<char16_t, 65536> decode{};
    // Index: a UTF-16 unit (never a surrogate); value: one byte, or two
    // bytes as lead << 8 | trail; kNoBytes when not representable.
    std::array<std::uint16_t, 65536> encode{};
};

// Decodes one CP932 sequence into a single UTF-16 unit, or kNoChar.
char16_t decodeWithIconv(IconvHandle& toUtf16, const char* bytes, std::size_t length) {
    char out[8];
    std::size_t outLength = sizeof out;
    if (!toUtf16.convert(bytes, length, out, &outLength) || outLength != 2) return kNoChar;
    char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                          static_cast<unsigned char>(out[1]) << 8);
    return unit >= 0xD800 && unit <= 0xDFFF ? kNoChar : unit;
}

// glibc's names for the same table differ between versions; the check of
// 0x5C and 0x7E rejects the JIS-flavoured Shift JIS tables.
std::unique_ptr<IconvHandle> openMicrosoftDecoder() {
    for (const char* name : {"CP932", "WINDOWS-31J", "MS932"}) {
        auto handle = std::make_unique<IconvHandle>("UTF-16LE", name);
        if (!handle->ok()) continue;
        if (decodeWithIconv(*handle, "\x5C", 1) == u'\\' && decodeWithIconv(*handle, "\x7E", 1) == u'~' &&
            decodeWithIconv(*handle, "\x82\xA0", 2) == u'\u3042')
            return handle;
    }
    return nullptr;
}

void fillDecodeTable(Tables& t, IconvHandle& toUtf16) {
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        if (isLeadByte(static_cast<unsigned char>(b))) continue;
        const char byte = static_cast<char>(b);
        t.decode[b] = decodeWithIconv(toUtf16, &byte, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isTrailByte(static_cast<unsigned char>(trail))) continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            t.decode[lead << 8 | trail] = decodeWithIconv(toUtf16, pair, 2);
        }
    }
}

// Asks iconv which bytes it would write for each decodable character and
// keeps only exact round trips; glibc maps some characters one way only
// (U+00A5 to 0x5C, U+2014 to 0x815C, ...), which Windows would refuse.
void fillEncodeTable(Tables& t, IconvHandle& fromUtf16) {
    for (unsigned index = 0x80; index < t.decode.size(); ++index) {
        const char16_t unit = t.decode[index];
        if (unit == kNoChar || unit < 0x80 || t.encode[unit] != kNoBytes) continue;
        const char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        char out[8];
        std::size_t outLength = sizeof out;
        if (!fromUtf16.convert(in, 2, out, &outLength) || outLength < 1 || outLength > 2) continue;
        unsigned bytes = static_cast<unsigned char>(out[0]);
        if (outLength == 2) bytes = bytes << 8 | static_cast<unsigned char>(out[1]);
        if (t.decode[bytes] == unit) t.encode[unit] = static_cast<std::uint16_t>(bytes);
    }
}

// Single bytes that Microsoft's table maps and glibc's lacks: 0x80 to
// U+0080 and 0xA0, 0xFD to 0xFF to the private use area, both ways.
void addWindowsSingleBytes(Tables& t) {
    const std::pair<unsigned char, char16_t> extra[] = {
        {0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'}};
    for (const auto& [byte, unit] : extra) {
        if (t.decode[byte] != kNoChar || t.encode[unit] != kNoBytes) continue;
        t.decode[byte] = unit;
        t.encode[unit] = byte;
    }
}

Tables* buildTables() {
    auto* t = new Tables;
    for (unsigned b = 0; b < 0x80; ++b) {
        t->decode[b] = static_cast<char16_t>(b);
        t->encode[b] = static_cast<std::uint16_t>(b);
    }
    auto toUtf16 = openMicrosoftDecoder();
    IconvHandle fromUtf16("CP932", "UTF-16LE");
    if (!toUtf16 || !fromUtf16.ok()) return t;
    fillDecodeTable(*t, *toUtf16);
    fillEncodeTable(*t, fromUtf16);
    addWindowsSingleBytes(*t);
    return t;
}

// Built on first use; intentionally never freed (conversions may run during
// static destruction).
const Tables& tables() {
    static const Tables* t = buildTables();
    return *t;
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Widens the run of ASCII bytes from `p`, eight at a time, into `o`;
// returns where the run ends. The bytes are read before anything is
// written, so the compiler need not fear that `o` overlaps them.
const unsigned char* widenAscii(const unsigned char* p, const unsigned char* last, char16_t*& o) {
    while (last - p >= 8) {
        std::uint64_t word;
        __builtin_memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL) break;
        char16_t units[8];
        for (int k = 0; k < 8; ++k) units[k] = p[k];
        __builtin_memcpy(o, units, sizeof units);
        o += 8;
        p += 8;
    }
    while (p < last && *p < 0x80) *o++ = *p++;
    return p;
}

// Copies the run of ASCII units from `p`, four at a time, to `o`; returns
// where the run ends.
const char16_t* copyAsciiUnits(const char16_t* p, const char16_t* last, char*& o) {
    while (last - p >= 4) {
        std::uint64_t units;
        __builtin_memcpy(&units, p, 8);
        if (units & 0xFF80FF80FF80FF80ULL) break;
        char bytes[4];
        for (int k = 0; k < 4; ++k) bytes[k] = static_cast<char>(p[k]);
        __builtin_memcpy(o, bytes, sizeof bytes);
        o += 4;
        p += 4;
    }
    return p;
}

}  // namespace

unsigned ansiCodePage() { return 932; }

std::u16string multiByteToWide(const char* bytes, std::size_t count) {
    const Tables& t = tables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const last = p + count;
    std::u16string out;
    out.reserve(count);
    preferLargePages(out.data(), count * sizeof(char16_t));
    out.resize(count);
    char16_t* o = out.data();
    while (p < last) {
        p = widenAscii(p, last, o);
        if (p == last) break;
        const unsigned char b = *p;
        char16_t u;
        if (!isLeadByte(b)) {
            u = t.decode[b];
            p += 1;
        } else if (p + 1 < last && isTrailByte(p[1])) {
            u = t.decode[b << 8 | p[1]];
            p += 2;
        } else {
            // A lead byte without a trail byte: only it is lost, so that a
            // following line feed or quote keeps its meaning.
            u = kNoChar;
            p += 1;
        }
        *o++ = u == kNoChar ? kUndecodable : u;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string wideToMultiByte(const char16_t* text, std::size_t count) {
    const Tables& t = tables();
    std::string out(count * 2, '\0');
    char* o = out.data();
    const char16_t* const last = text + count;
    for (const char16_t* p = text; p < last; ++p) {
        p = copyAsciiUnits(p, last, o);
        if (p == last) break;
        const char16_t u = *p;
        if (u < 0x80) {
            *o++ = static_cast<char>(u);
            continue;
        }
        // Each half of a surrogate pair is a unit the code page lacks: a
        // character beyond the BMP becomes two spaces, as on Windows.
        const bool surrogate = isHighSurrogate(u) || isLowSurrogate(u);
        const std::uint16_t bytes = surrogate ? kNoBytes : t.encode[u];
        if (bytes == kNoBytes) {
            *o++ = ' ';
        } else if (bytes > 0xFF) {
            *o++ = static_cast<char>(bytes >> 8);
            *o++ = static_cast<char>(bytes & 0xFF);
        } else {
            *o++ = static_cast<char>(bytes);
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

}  // namespace platform
