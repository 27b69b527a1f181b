// JSON string literals for machine-readable output.
#pragma once

#include <string>
#include <string_view>

// `text` as a JSON string literal, quotes included: the quote, the
// backslash and control characters escaped, everything else as it is.
std::u16string jsonString(std::u16string_view text);
