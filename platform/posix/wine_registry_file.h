// The text format of a Wine registry file (system.reg, user.reg): a header,
// then one block per key: "[Key\\Path] timestamp" followed by value lines
// ("name"=..., @=...). Key paths are relative to the file's root (for
// system.reg, HKEY_LOCAL_MACHINE). Everything here is read only, bounded and
// total: malformed input yields "not found", never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::wine {

struct RegistryValue {
    std::u16string name;             // "" for the default value (@)
    std::uint32_t type = 0;          // REG_SZ = 1, REG_BINARY = 3, ...
    std::vector<std::uint8_t> data;  // raw bytes; strings as UTF-16LE with their zero unit
};

// True when the file's header declares a 64-bit prefix ("#arch=win64").
bool declaresWin64(std::string_view fileText);

// Finds the key `path` ("\\" between components, letter case ignored for
// ASCII letters). Returns false when no block names the key or a key below
// it. On true, `values` holds the values of the key's first block (none when
// only keys below it are listed); value lines that cannot be parsed are left
// out.
bool findKey(std::string_view fileText, const std::u16string& path,
             std::vector<RegistryValue>& values);

// The path a 32-bit program's HKEY_LOCAL_MACHINE\`path` has in a 64-bit
// prefix: "Software\X" becomes "Software\Wow6432Node\X" (unless it is
// already there); other paths stay.
std::u16string wow64Path(const std::u16string& path);

// Decodes one Wine-escaped string starting at `pos` up to the unescaped
// `endChar`; `pos` ends just after `endChar`. False when the text ends
// first. Raw bytes are UTF-8; escapes: \a \b \e \f \n \r \t \v, \x with 1-4
// hex digits (one UTF-16 unit), \0-\7 with 1-3 octal digits; any other
// escaped character stands for itself.
bool decodeString(std::string_view text, std::size_t& pos, char endChar,
                  std::u16string& out);

// Parses one value line (continuations already joined). False when it is
// not a well-formed value.
bool parseValueLine(std::string_view line, RegistryValue& value);

}  // namespace platform::wine
