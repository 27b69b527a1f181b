#include "setupini/ini_parser.h"

#include <cstring>

#include "platform/codepage.h"
#include "platform/file.h"
#include "runtime/debug_log.h"

namespace ns_SetupIni {

namespace {

// fgets-style read count: each piece holds at most 998 bytes.
constexpr std::size_t kPieceSize = 999;

std::u16string toWide(const char* bytes, std::size_t count) {
    if (count == 0) return std::u16string();
    return platform::multiByteToWide(bytes, count);
}

void logPair(const std::u16string& section, const std::u16string& key,
             const std::u16string& value) {
    // The line is only built where the build writes debug lines at all.
    if constexpr ((LOG_DEBUG & LOG_ENABLED_LEVELS) != 0) {
        const std::u16string text = u"[" + section + u"] <" + key + u">=<" + value + u">";
        debugLog(LOG_DEBUG, u"%s\n", text.c_str());
    }
}

}  // namespace

bool IniParser::load(const std::u16string& path, std::u16string& errorMessage) {
    platform::File file = platform::sharedOpen(path, "rtS", platform::Share::DenyWrite);
    if (!file.isOpen()) {
        debugLog(LOG_DEBUG, u"iniファイルのオープンに失敗しました(%s)\n", path.c_str());
        errorMessage = u"ファイルオープンに失敗";
        return false;
    }

    std::u16string current;
    KeyTable pending;
    char piece[kPieceSize];
    while (file.readLine(piece, kPieceSize)) {
        // Everything behind a NUL byte is not part of the piece.
        std::size_t length = std::strlen(piece);
        if (length > 0 && piece[length - 1] == '\n') --length;
        if (length == 0) continue;

        if (piece[0] == ';' || piece[0] == '#') continue;

        if (piece[0] == '[' && piece[length - 1] == ']' && length > 2) {
            // Pairs before the first header stay pending and join this section.
            if (!current.empty()) storeBlock(current, pending);
            current = toWide(piece + 1, length - 2);
            continue;
        }

        const void* equals = std::memchr(piece, '=', length);
        if (equals == nullptr) continue;
        const std::size_t keyLength = static_cast<const char*>(equals) - piece;
        const std::u16string key = toWide(piece, keyLength);
        const std::u16string value = toWide(piece + keyLength + 1, length - keyLength - 1);
        pending.insert_or_assign(key, value);
        logPair(current, key, value);
    }
    if (!current.empty()) storeBlock(current, pending);

    return validate(errorMessage);
}

std::u16string IniParser::getValue(const std::u16string& section, const std::u16string& key,
                                   const std::u16string& defaultValue) const {
    const auto found = sections_.find(section);
    if (found == sections_.end()) return defaultValue;
    const auto value = found->second.find(key);
    return value == found->second.end() ? defaultValue : value->second;
}

bool IniParser::validate(std::u16string&) { return true; }

void IniParser::storeBlock(const std::u16string& name, KeyTable& pending) {
    // try_emplace leaves `pending` untouched when the name is taken: the
    // first block of a name wins and the later one is dropped.
    sections_.try_emplace(name, std::move(pending));
    pending.clear();
}

}  // namespace ns_SetupIni
