/*
 * Reads the text of a Wine registry file without changing it. findKey walks the text line by line
 * with LineReader, recognises key lines through keyName, and for the first block naming the wanted
 * path joins each value line with its backslash continuations and hands it to parseValueLine.
 * parseValueLine fills a RegistryValue: string data is decoded from Wine escapes and UTF-8 into
 * UTF-16 and stored as little-endian bytes with a zero unit, while dword and hex forms become raw
 * bytes. declaresWin64 and wow64Path let a caller pick the Wow6432Node path in a 64-bit prefix.
 * Malformed text is reported as a false result.
 */
#include "platform/posix/wine_registry_file.h"

namespace platform::wine {
namespace {

// The same type numbers as the Windows registry; "str(N)" and "hex(N)" data take their type number
// from the text instead.
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;

// The -1 result is what every caller uses to stop reading digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only ASCII a-z are folded to upper case; every other unit, including non-ASCII letters, must
// match exactly.
char16_t foldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? c - 32 : c; }

bool equalNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// Above the Basic Multilingual Plane a surrogate pair is written: 0x1F600 less 0x10000 is 0xF600,
// giving D83D then DE00.
void appendCodePoint(std::u16string& out, std::uint32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// One UTF-8 sequence at `pos`; an invalid one is a single U+FFFD for its
// first byte.
void decodeUtf8(std::string_view text, std::size_t& pos, std::u16string& out) {
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    // 0x80-0xC1 (continuation bytes and the overlong leads C0 and C1) and 0xF5 and above give -1.
    // The size test needs extra+1 bytes left: lead E2 with only two bytes remaining is a U+FFFD.
    int extra = lead >= 0xF5 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || text.size() - pos <= static_cast<std::size_t>(extra)) {
        out.push_back(u'\uFFFD');
        ++pos;
        return;
    }
    std::uint32_t cp = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = static_cast<unsigned char>(text[pos + i]);
        // Only the lead byte is consumed here, so the byte that broke the sequence is decoded
        // again on its own.
        if ((c & 0xC0) != 0x80) {
            out.push_back(u'\uFFFD');
            ++pos;
            return;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Two-byte forms need no overlong test because leads C0 and C1 were refused already; E0 80 80
    // gives 0, below 0x800, so it is a U+FFFD.
    bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out.push_back(u'\uFFFD');
        ++pos;
        return;
    }
    appendCodePoint(out, cp);
    pos += extra + 1;
}

char16_t simpleEscape(char c) {
    switch (c) {
        case 'a': return u'\a';
        case 'b': return u'\b';
        case 'e': return 0x1B;
        case 'f': return u'\f';
        case 'n': return u'\n';
        case 'r': return u'\r';
        case 't': return u'\t';
        case 'v': return u'\v';
        // Any other character stands for itself, so "\\" gives a backslash and "\"" a quote.
        default: return static_cast<unsigned char>(c);
    }
}

// The escape after a backslash at `pos`; `pos` ends after it.
void decodeEscape(std::string_view text, std::size_t& pos, std::u16string& out) {
    char c = text[pos];
    if (c == 'x') {
        ++pos;
        // "\x" with no hex digit after it yields a plain 'x'; `pos` is already past the 'x'.
        if (pos >= text.size() || hexDigit(text[pos]) < 0) {
            out.push_back(u'x');
            return;
        }
        unsigned v = 0;
        // At most four digits, so the value fits one UTF-16 unit: "\x12345" gives 0x1234 followed
        // by a literal '5'.
        for (int i = 0; i < 4 && pos < text.size() && hexDigit(text[pos]) >= 0; ++i)
            v = v * 16 + hexDigit(text[pos++]);
        out.push_back(static_cast<char16_t>(v));
    } else if (c >= '0' && c <= '7') {
        unsigned v = 0;
        // At most three octal digits: "\101" gives 65 ('A'), "\0" a zero unit.
        for (int i = 0; i < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++i)
            v = v * 8 + (text[pos++] - '0');
        out.push_back(static_cast<char16_t>(v));
    } else if (static_cast<unsigned char>(c) >= 0x80) {
        decodeUtf8(text, pos, out);
    } else {
        out.push_back(simpleEscape(c));
        ++pos;
    }
}

// Low byte first: 'A' becomes 41 00.
void appendUtf16(std::vector<std::uint8_t>& data, std::u16string_view text) {
    for (char16_t u : text) {
        data.push_back(static_cast<std::uint8_t>(u & 0xFF));
        data.push_back(static_cast<std::uint8_t>(u >> 8));
    }
}

// The result says whether any text is left after the blanks, which callers read as "more to
// parse".
bool skipBlanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return pos < text.size();
}

// "hex:" bytes "aa,bb,..." (blanks allowed around commas).
bool parseHexBytes(std::string_view text, std::size_t pos, std::vector<std::uint8_t>& data) {
    while (skipBlanks(text, pos)) {
        // Each byte needs exactly two hex digits, so "a,b" fails; an empty list, or one ending in
        // a comma, is accepted.
        if (pos + 1 >= text.size()) return false;
        int hi = hexDigit(text[pos]), lo = hexDigit(text[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        data.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        pos += 2;
        if (!skipBlanks(text, pos)) break;
        if (text[pos] != ',') return false;
        ++pos;
    }
    return true;
}

bool parseDword(std::string_view text, std::size_t pos, std::vector<std::uint8_t>& data) {
    std::uint32_t v = 0;
    int digits = 0;
    for (; pos < text.size() && hexDigit(text[pos]) >= 0; ++pos, ++digits) {
        // A ninth digit fails instead of letting the value wrap past 32 bits.
        if (digits == 8) return false;
        v = v * 16 + hexDigit(text[pos]);
    }
    // After the digits only blanks or a remainder starting with ';' may follow; "dword:" with no
    // digits fails.
    if (digits == 0 || (skipBlanks(text, pos) && text[pos] != ';')) return false;
    // Stored little-endian: "dword:00000010" becomes 10 00 00 00.
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return true;
}

// "str(N):" / "hex(N):" type numbers (hex digits, at most 8).
bool parseTypeNumber(std::string_view text, std::size_t& pos, std::uint32_t& type) {
    if (pos >= text.size() || text[pos] != '(') return false;
    ++pos;
    std::uint32_t v = 0;
    int digits = 0;
    for (; pos < text.size() && hexDigit(text[pos]) >= 0 && digits < 8; ++pos, ++digits)
        v = v * 16 + hexDigit(text[pos]);
    // The digits must be followed at once by "):"; a ninth digit reaches this test and fails it.
    if (digits == 0 || pos + 1 >= text.size() || text[pos] != ')' || text[pos + 1] != ':')
        return false;
    pos += 2;
    type = v;
    return true;
}

bool parseStringData(std::string_view line, std::size_t pos, RegistryValue& value) {
    std::u16string text;
    if (!decodeString(line, pos, '"', text)) return false;
    appendUtf16(value.data, text);
    // The zero unit makes the data two bytes longer, as the registry stores string values with
    // their terminator.
    appendUtf16(value.data, std::u16string_view(u"\0", 1));
    return true;
}

bool parseData(std::string_view line, std::size_t pos, RegistryValue& value) {
    std::string_view rest = line.substr(pos);
    if (rest.starts_with("\"")) {
        value.type = kRegSz;
        return parseStringData(line, pos + 1, value);
    }
    if (rest.starts_with("str")) {
        pos += 3;
        if (!parseTypeNumber(line, pos, value.type) || pos >= line.size() || line[pos] != '"')
            return false;
        return parseStringData(line, pos + 1, value);
    }
    if (rest.starts_with("dword:")) {
        value.type = kRegDword;
        return parseDword(line, pos + 6, value.data);
    }
    // "hex:" must be tested before the bare "hex" prefix, whose parseTypeNumber would fail on the
    // ':'.
    if (rest.starts_with("hex:")) {
        value.type = kRegBinary;
        return parseHexBytes(line, pos + 4, value.data);
    }
    if (rest.starts_with("hex")) {
        pos += 3;
        // "hex(2):..." keeps type 2 with the listed bytes as its data.
        return parseTypeNumber(line, pos, value.type) && parseHexBytes(line, pos, value.data);
    }
    return false;
}

// Iterates the lines of the file, "\r\n" or "\n" ended.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        // Empty text yields no lines, and text ending in "\n" yields no empty line after it,
        // because `pos_` then equals the size.
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        // Only one '\r' before the '\n' is removed.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A key line "[Name] stamp": the decoded name, or false.
bool keyName(std::string_view line, std::u16string& name) {
    // Whatever follows the first unescaped ']' (the timestamp) is ignored.
    if (line.empty() || line[0] != '[') return false;
    std::size_t pos = 1;
    return decodeString(line, pos, ']', name);
}

bool isBelow(std::u16string_view name, std::u16string_view path) {
    // For path "Software\A", "Software\A\B" is below it but "Software\AB" is not, since the unit
    // at path.size() must be a backslash.
    return name.size() > path.size() && name[path.size()] == u'\\' &&
           equalNoCase(name.substr(0, path.size()), path);
}

// Reads a value line and its continuation lines (a trailing "\").
std::string joinContinuations(std::string_view first, LineReader& lines) {
    std::string joined(first);
    std::string_view more;
    // Joining continues while the joined text still ends in a backslash; each continuation line
    // loses its leading blanks.
    while (!joined.empty() && joined.back() == '\\' && lines.next(more)) {
        joined.pop_back();
        std::size_t start = 0;
        skipBlanks(more, start);
        joined.append(more.substr(start));
    }
    return joined;
}

}  // namespace

bool decodeString(std::string_view text, std::size_t& pos, char endChar, std::u16string& out) {
    while (pos < text.size()) {
        char c = text[pos];
        if (c == endChar) {
            ++pos;
            return true;
        }
        if (c == '\\') {
            // A backslash as the last character means the string never ended.
            if (++pos >= text.size()) return false;
            decodeEscape(text, pos, out);
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            decodeUtf8(text, pos, out);
        } else {
            out.push_back(static_cast<char16_t>(c));
            ++pos;
        }
    }
    return false;
}

bool parseValueLine(std::string_view line, RegistryValue& value) {
    std::size_t pos = 0;
    // Reset first, so nothing from an earlier value survives a failed parse.
    value = RegistryValue{};
    if (line.starts_with("@=")) {
        // With "@=" the name stays empty and data starts after the '=' at index 1.
        pos = 1;
    } else if (line.starts_with("\"")) {
        pos = 1;
        if (!decodeString(line, pos, '"', value.name)) return false;
        // The '=' must follow the closing quote directly; blanks between them fail.
        if (pos >= line.size() || line[pos] != '=') return false;
    } else {
        return false;
    }
    return parseData(line, pos + 1, value);
}

std::u16string wow64Path(const std::u16string& path) {
    std::u16string_view view(path);
    const std::u16string_view software = u"Software", node = u"Wow6432Node";
    std::size_t cut = view.find(u'\\');
    std::u16string_view first = view.substr(0, cut);
    // Only the first component is compared, case-insensitively, and it is kept as written:
    // "Software\Foo" becomes "Software\Wow6432Node\Foo", and "Software" alone becomes
    // "Software\Wow6432Node".
    if (!equalNoCase(first, software)) return path;
    std::u16string_view rest = cut == std::u16string_view::npos ? u"" : view.substr(cut + 1);
    // A path whose second component is already Wow6432Node in any letter case is returned
    // unchanged.
    if (equalNoCase(rest.substr(0, rest.find(u'\\')), node)) return path;
    std::u16string result(first);
    result += u'\\';
    result += node;
    if (cut != std::u16string_view::npos) result += view.substr(cut);
    return result;
}

bool declaresWin64(std::string_view fileText) {
    LineReader lines(fileText);
    std::string_view line;
    while (lines.next(line)) {
        if (line.starts_with("[")) return false;  // the header has ended
        // The comparison is exact, so "#arch=win32" or trailing blanks give false.
        if (line.starts_with("#arch=")) return line.substr(6) == "win64";
    }
    return false;
}

bool findKey(std::string_view fileText, const std::u16string& path,
             std::vector<RegistryValue>& values) {
    values.clear();
    LineReader lines(fileText);
    std::string_view line;
    bool found = false, inKey = false, haveBlock = false;
    while (lines.next(line)) {
        std::u16string name;
        if (keyName(line, name)) {
            // `haveBlock` makes only the first block named `path` count; later blocks with the
            // same name are skipped, while `found` also turns true for keys below the path.
            inKey = !haveBlock && equalNoCase(name, path);
            haveBlock = haveBlock || inKey;
            found = found || inKey || isBelow(name, path);
            continue;
        }
        // A bracket line keyName cannot decode still ends the current block, so its value lines
        // are not taken as the key's.
        if (line.starts_with("[")) inKey = false;  // a key line we cannot read
        if (!inKey) continue;
        RegistryValue value;
        // joinContinuations takes the continuation lines from `lines`, so they are not read again
        // as lines of their own.
        if (parseValueLine(joinContinuations(line, lines), value)) values.push_back(std::move(value));
    }
    return found;
}

}  // namespace platform::wine
