// Fuzz target: any bytes as a settings file for IniParser::load, then a
// few lookups.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/utf8.h"
#include "setupini/ini_parser.h"

namespace {

// Named by process id, so that fuzzing processes running side by side each use their own file;
// built once.
const std::string& scratchPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() /
         ("fuzz_ini_parser_" + std::to_string(::getpid()) + ".ini")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ns_SetupIni::IniParser parser;
    std::u16string error;
    // The result and error are ignored; the lookups below run whether or not the load succeeded.
    parser.load(platform::fromUtf8(scratchPath()), error);
    std::remove(scratchPath().c_str());
    // Each key, including the empty one, is looked up both in "setup" and in the empty section.
    for (const char16_t* key : {u"product_key", u"patch_root", u"", u"a"}) {
        parser.getValue(u"setup", key, u"default");
        parser.getValue(u"", key, u"");
    }
    return 0;
}
