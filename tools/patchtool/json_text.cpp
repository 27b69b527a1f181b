/*
 * Builds a JSON string literal by walking the UTF-16 text once and escaping the quote, the
 * backslash and control characters.
 */
#include "tools/patchtool/json_text.h"

std::u16string jsonString(std::u16string_view text) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string quoted = u"\"";
    for (const char16_t ch : text) {
        switch (ch) {
        case u'"': quoted += u"\\\""; break;
        case u'\\': quoted += u"\\\\"; break;
        case u'\n': quoted += u"\\n"; break;
        case u'\r': quoted += u"\\r"; break;
        case u'\t': quoted += u"\\t"; break;
        default:
            if (ch < 0x20) {
                quoted += u"\\u00";
                quoted += kHex[ch >> 4];
                quoted += kHex[ch & 15];
            } else {
                // Everything from 0x20 up, including non-ASCII and surrogate units, is copied
                // unchanged.
                quoted += ch;
            }
        }
    }
    return quoted + u"\"";
}
