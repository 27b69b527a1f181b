// Builds the bytes of Windows bitmap files for tests.
#pragma once

#include <cstdint>
#include <string>

// Defaults describe a 400 by 300, 24-bit, uncompressed file with a 40-byte info header; tests
// change single fields away from them.
struct BitmapSpec {
    std::int32_t width = 400;
    std::int32_t height = 300;  // negative: rows top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 40;
    std::uint32_t colorsUsed = 0;
    std::uint32_t imageSize = 0;
    std::int64_t pixelOffsetShift = 0;  // added to the right offset
    std::size_t paletteEntries = 0;     // written between header and pixels
};

// Writes the low `bytes` bytes of value, lowest first, over existing characters; out must already
// be long enough. Example: 0x1234 with 2 bytes puts 0x34 at `at` and 0x12 after it.
inline void putLe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A complete file: headers, palette, then zeroed pixel rows.
inline std::string bitmapFile(const BitmapSpec& spec) {
    // A negative height only flips row order, so the row count is its magnitude.
    const std::uint64_t rows = spec.height < 0 ? -static_cast<std::int64_t>(spec.height) : spec.height;
    // Rows are padded to a multiple of 4 bytes: width 400 at 24 bits gives (9600 + 31) / 32 * 4 =
    // 1200.
    const std::uint64_t stride = (static_cast<std::uint64_t>(spec.width) * spec.bitCount + 31) / 32 * 4;
    const std::uint64_t pixels = spec.imageSize != 0 ? spec.imageSize : stride * rows;
    // A 14-byte file header, the info header and 4 bytes per palette entry: 54 for the defaults.
    const std::uint64_t headers = 14 + spec.infoSize + spec.paletteEntries * 4;
    std::string out(headers + pixels, '\0');
    out[0] = 'B';
    out[1] = 'M';
    putLe(out, 2, out.size(), 4);
    // With no shift the offset points just past the palette.
    putLe(out, 10, headers + spec.pixelOffsetShift, 4);
    putLe(out, 14, spec.infoSize, 4);
    putLe(out, 18, static_cast<std::uint32_t>(spec.width), 4);
    putLe(out, 22, static_cast<std::uint32_t>(spec.height), 4);
    putLe(out, 26, spec.planes, 2);
    putLe(out, 28, spec.bitCount, 2);
    putLe(out, 30, spec.compression, 4);
    putLe(out, 34, spec.imageSize, 4);
    putLe(out, 46, spec.colorsUsed, 4);
    return out;
}
