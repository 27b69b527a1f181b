// The likely causes of settings that the updater does not find in
// "patcher.ini", found in its bytes with their places: a byte-order mark,
// UTF-8 or UTF-16 text, blanks around "=" or the header's brackets, keys
// or section names in another letter case, keys outside [setup], a
// repeated [setup] block, values with blanks at their ends, lines the
// parser reads in pieces or ignores.
#pragma once

#include <string>

#include "sexpr/data_file.h"
#include "tools/patchtool/findings.h"

// The five settings of [setup], in the order the updater checks them.
extern const char16_t* const kSettingKeys[5];

// Adds what it finds in `bytes` (the file's content) to `findings`, under
// the file name `file`.
void lintSettings(const ByteArray& bytes, const std::u16string& file, Findings& findings);
