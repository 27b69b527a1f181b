// IniParser: reads a small INI-style file once and answers lookups of a
// value by section and key.
//
// Syntax, recognised on the raw bytes of each line: a line starting with ";"
// or "#" is a comment; "[name]" (the whole line, at least one character
// between the brackets) starts a section; any other line with an "=" is a
// pair, key before the first "=", value after it, both kept exactly as
// written (no trimming, quoting or escapes). Other lines are ignored.
// The first block of a section name wins over later blocks of that name;
// pairs before the first header belong to the first section. Names and
// values are converted from the ANSI code page to UTF-16.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "runtime/private_heap.h"

namespace ns_SetupIni {

class IniParser {
public:
    IniParser() = default;
    IniParser(const IniParser&) = delete;
    IniParser& operator=(const IniParser&) = delete;

    // Reads the file at `path` into the tables, then returns validate()'s
    // verdict. When the file cannot be opened (missing, no access, or held
    // open for writing by another opener) `errorMessage` becomes
    // "ファイルオープンに失敗" and the result is false without validation.
    // `errorMessage` is replaced only on failure. Sections already present
    // are kept: a second load only adds sections with new names.
    bool load(const std::u16string& path, std::u16string& errorMessage);

    // The value of `key` in `section` (exact, case-sensitive names), or
    // `defaultValue` when the section or the key is absent. A key present
    // with an empty value gives the empty string.
    std::u16string getValue(const std::u16string& section, const std::u16string& key,
                            const std::u16string& defaultValue) const;

protected:
    // Checks the loaded content; load's last step. The base accepts
    // anything and leaves `errorMessage` alone; a derived class returns
    // false after putting its message into `errorMessage`.
    virtual bool validate(std::u16string& errorMessage);

private:
    template <class K, class V>
    using HeapMap = std::map<K, V, std::less<K>, PrivateHeapAllocator<std::pair<const K, V>>>;
    using KeyTable = HeapMap<std::u16string, std::u16string>;
    using SectionTable = HeapMap<std::u16string, KeyTable>;

    // Adds a finished block unless its section name is already present.
    void storeBlock(const std::u16string& name, KeyTable& pending);

    SectionTable sections_;
};

}  // namespace ns_SetupIni
