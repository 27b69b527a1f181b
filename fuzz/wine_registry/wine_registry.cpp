// Fuzz target: any bytes as a Wine registry file. The header check, a key
// lookup (with and without the 32-bit view) and every line as a value line
// must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/wine_registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::wine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    declaresWin64(text);
    for (const char16_t* key : {u"Software\\Sample", u"Software\\Wow6432Node\\Sample", u""}) {
        std::vector<RegistryValue> values;
        findKey(text, wow64Path(key), values);
        findKey(text, key, values);
        // A value's bytes are read whole: the sanitizers see any overrun.
        std::size_t sum = 0;
        for (const RegistryValue& v : values)
            for (std::uint8_t byte : v.data) sum += byte;
        if (sum == static_cast<std::size_t>(-1)) std::abort();
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        RegistryValue value;
        parseValueLine(text.substr(start, end - start), value);
        std::size_t pos = 0;
        std::u16string decoded;
        decodeString(text.substr(start, end - start), pos, '"', decoded);
        start = end + 1;
    }
    return 0;
}
