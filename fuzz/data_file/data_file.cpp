// Fuzz target: any bytes as a data file. decodeContainer on the bytes,
// then loadDataFile of a file holding them, which must agree with it, then
// the text conversion and the reader on the loaded bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/utf8.h"
#include "sexpr/data_file.h"
#include "sexpr/reader.h"

namespace {

const std::string& scratchPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() /
         ("fuzz_data_file_" + std::to_string(::getpid()) + ".bin")).string();
    return path;
}

void writeBytes(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteArray decoded;
    const bool container = decodeContainer(data, size, decoded);

    writeBytes(data, size);
    ByteArray loaded;
    if (!loadDataFile(platform::fromUtf8(scratchPath()), loaded)) __builtin_trap();
    std::remove(scratchPath().c_str());
    const ByteArray raw(data, data + size);
    if (loaded != (container ? decoded : raw)) __builtin_trap();

    CellPool pool;
    tokenizer::parseText(pool, bytesToWide(loaded));
    return 0;
}
