// Builds the bytes of Windows bitmap files for tests.
#pragma once

#include <cstdint>
#include <string>

// Header fields of the file to build. The defaults give a 400 by 300, 24-bit uncompressed image,
// and any field can be set to inconsistent values.
struct BitmapLayout {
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

// Writes the low bytes of value, least significant first, starting at offset at; out must already
// be long enough.
inline void putLe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A complete file: headers, palette, then zeroed pixel rows.
inline std::string bitmapFile(const BitmapLayout& layout) {
    const std::uint64_t rows = layout.height < 0 ? -static_cast<std::int64_t>(layout.height) : layout.height;
    // Rows are padded to whole 32-bit words: 400 pixels at 24 bits are 9600 bits, which is 300
    // words or 1200 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    const std::uint64_t pixels = layout.imageSize != 0 ? layout.imageSize : stride * rows;
    // A 14-byte file header, the info header, then four bytes per palette entry. That is 54 bytes
    // by default, so the default file is 54 + 1200 × 300 = 360054 bytes.
    const std::uint64_t headers = 14 + layout.infoSize + layout.paletteEntries * 4;
    std::string out(headers + pixels, '\0');
    out[0] = 'B';
    out[1] = 'M';
    putLe(out, 2, out.size(), 4);
    putLe(out, 10, headers + layout.pixelOffsetShift, 4);
    putLe(out, 14, layout.infoSize, 4);
    putLe(out, 18, static_cast<std::uint32_t>(layout.width), 4);
    putLe(out, 22, static_cast<std::uint32_t>(layout.height), 4);
    putLe(out, 26, layout.planes, 2);
    putLe(out, 28, layout.bitCount, 2);
    putLe(out, 30, layout.compression, 4);
    putLe(out, 34, layout.imageSize, 4);
    putLe(out, 46, layout.colorsUsed, 4);
    return out;
}
