// Texts of the system's error codes (Windows codes on every backend).
#pragma once

#include <string>

namespace platform {

// The system's message for `code` in the user's language, as
// FormatMessageW gives it from the system table (inserts left as they are,
// the line break at its end kept). False, with `text` untouched, when the
// system has no text for the code.
bool systemErrorText(unsigned code, std::u16string* text);

}  // namespace platform
