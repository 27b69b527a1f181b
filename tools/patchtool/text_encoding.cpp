/*
 * Byte tests that tell UTF-8 text from code page 932 text, and the CR LF conversion that text mode
 * applies on writing.
 */
#include "tools/patchtool/text_encoding.h"

namespace {

// Length of the valid UTF-8 sequence at `i`, 0 when there is none there.
std::size_t utf8Sequence(std::string_view bytes, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    // C0, C1 and F5 to FF never lead a sequence, so they give 0; only the lead byte's range and
    // the 10xxxxxx form of the bytes after it are tested.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (length == 0 || i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

std::size_t utf8Evidence(std::string_view bytes) {
    std::size_t first = std::string_view::npos;
    // ASCII bytes are skipped, and the first invalid sequence ends the search with npos; text with
    // no byte above 0x7F also gives npos. For "ab\xC3\xA9" the result is 2.
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8Sequence(bytes, i);
        if (length == 0) return std::string_view::npos;
        if (first == std::string_view::npos) first = i;
        i += length;
    }
    return first;
}

void textModeLineEnds(std::string& narrow) {
    if (narrow.find('\n') == std::string::npos) return;
    std::string translated;
    translated.reserve(narrow.size() + narrow.size() / 16);
    for (const char ch : narrow) {
        // An LF that already follows a CR still gets one, so CR LF becomes CR CR LF.
        if (ch == '\n') translated.push_back('\r');
        translated.push_back(ch);
    }
    narrow.swap(translated);
}
