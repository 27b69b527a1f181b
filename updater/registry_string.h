// Reading a string value of an open registry key.
#pragma once

#include <string>

#include "platform/registry.h"

// Reads the value `name` of `key` and takes its bytes as UTF-16 text up to
// the first zero unit (the value's type is not examined). Returns the
// system's error code: 0 with `out` set; anything else with `out` left as it
// was. A first query offers 1030 bytes of a zero-filled 520-unit buffer, so
// that zero units always follow the data; a value that does not fit
// (234, ERROR_MORE_DATA, with n bytes needed) is queried once more with
// 4 * n units, offering 8 * n - 10 bytes.
long ReadRegistryString(const platform::RegistryKey& key, const std::u16string& name,
                        std::u16string& out);
