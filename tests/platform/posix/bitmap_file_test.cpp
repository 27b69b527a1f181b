/*
 * Bitmap files are built from a layout description, optionally cut short at the end, written to a
 * scratch folder and loaded through platform::loadBitmapFile with a UTF-16 path. A table of
 * layouts pairs each with whether it loads and the size reported. A loaded top-down picture
 * reports a positive height, and a refused one reports 0 by 0. Further tests cover files that are
 * not bitmaps, a folder, a missing file, headers damaged by a fixed-seed generator, and paths
 * written with backslashes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/bitmap.h"
#include "platform/posix/utf8.h"
#include "tests/support/bitmap_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

// width and height are the expected reported size, 0 for every refused case.
struct BitmapCase {
    const char* name;
    BitmapLayout layout;
    // cutBytes is applied after building, so a layout can stay valid while its file is short.
    std::size_t cutBytes;  // removed from the end of the file
    bool loads;
    int width;
    int height;
};

// Only size and bit count are set; every other field keeps the BitmapLayout default.
BitmapLayout layout(std::int32_t width, std::int32_t height, std::uint16_t bits) {
    BitmapLayout s;
    s.width = width;
    s.height = height;
    s.bitCount = bits;
    return s;
}

// The layout is taken by value and altered with a captureless lambda, which converts to the
// function pointer, so each table entry stays one expression.
BitmapLayout with(BitmapLayout s, void (*change)(BitmapLayout&)) {
    change(s);
    return s;
}

// Compression 1, 3 and 4 are the BMP codes for RLE8, bit fields and JPEG. A negative height marks
// a top-down picture, and the expected size turns it positive.
const BitmapCase kCases[] = {
    {"24 bits 400x300", layout(400, 300, 24), 0, true, 400, 300},
    {"24 bits larger than the window", layout(640, 480, 24), 0, true, 640, 480},
    {"32 bits top-down", layout(400, -300, 32), 0, true, 400, 300},
    {"8 bits, full palette", with(layout(5, 3, 8), [](BitmapLayout& s) { s.paletteEntries = 256; }), 0, true, 5, 3},
    {"8 bits, 16 colours used",
     with(layout(5, 3, 8), [](BitmapLayout& s) { s.colorsUsed = 16; s.paletteEntries = 16; }), 0, true, 5, 3},
    {"1 bit", with(layout(9, 2, 1), [](BitmapLayout& s) { s.paletteEntries = 2; }), 0, true, 9, 2},
    {"32 bits with bit masks",
     with(layout(4, 4, 32), [](BitmapLayout& s) { s.compression = 3; s.paletteEntries = 3; }), 0, true, 4, 4},
    {"version 5 header", with(layout(4, 4, 24), [](BitmapLayout& s) { s.infoSize = 124; }), 0, true, 4, 4},
    {"RLE8", with(layout(4, 4, 8), [](BitmapLayout& s) {
         s.compression = 1; s.imageSize = 20; s.paletteEntries = 256; }), 0, true, 4, 4},

    {"pixels cut by one byte", layout(400, 300, 24), 1, false, 0, 0},
    {"headers cut", layout(400, 300, 24), 400 * 300 * 3 + 20, false, 0, 0},
    {"palette missing", layout(5, 3, 8), 0, false, 0, 0},
    {"two planes", with(layout(4, 4, 24), [](BitmapLayout& s) { s.planes = 2; }), 0, false, 0, 0},
    {"7 bits", layout(4, 4, 7), 0, false, 0, 0},
    {"0 bits", layout(4, 4, 0), 0, false, 0, 0},
    {"core header", with(layout(4, 4, 24), [](BitmapLayout& s) { s.infoSize = 12; }), 0, false, 0, 0},
    {"unknown header size", with(layout(4, 4, 24), [](BitmapLayout& s) { s.infoSize = 64; }), 0, false, 0, 0},
    {"width 0", layout(0, 4, 24), 0, false, 0, 0},
    {"negative width", with(layout(-4, 4, 24), [](BitmapLayout& s) { s.imageSize = 48; }), 0, false, 0, 0},
    {"height 0", layout(4, 0, 24), 0, false, 0, 0},
    {"lowest height", with(layout(4, 1, 24), [](BitmapLayout& s) {
         // INT32_MIN cannot be negated in 32 bits, so it has no valid top-down height.
         s.height = INT32_MIN; s.imageSize = 16; }), 0, false, 0, 0},
    {"dimensions that overflow", with(layout(0x7FFFFFFF, 0x7FFFFFFF, 32), [](BitmapLayout& s) {
         // Width times height times 4 bytes exceeds any size, so the product must not wrap into
         // something small.
         s.imageSize = 64; }), 0, false, 0, 0},
    {"pixels start past their room", with(layout(4, 4, 24), [](BitmapLayout& s) { s.pixelOffsetShift = 1; }), 0, false, 0, 0},
    {"pixels start inside the header", with(layout(4, 4, 24), [](BitmapLayout& s) { s.pixelOffsetShift = -4; }), 0, false, 0, 0},
    {"pixel offset far outside", with(layout(4, 4, 24), [](BitmapLayout& s) { s.pixelOffsetShift = 0x7FFFFFF0; }), 0, false, 0, 0},
    {"too many colours", with(layout(4, 4, 8), [](BitmapLayout& s) {
         // 257 colours is more than 8 bits can index.
         s.colorsUsed = 257; s.paletteEntries = 257; }), 0, false, 0, 0},
    {"RLE8 top-down", with(layout(4, -4, 8), [](BitmapLayout& s) {
         // RLE8 data cannot be stored top-down, so a negative height with compression 1 is
         // refused.
         s.compression = 1; s.imageSize = 20; s.paletteEntries = 256; }), 0, false, 0, 0},
    {"RLE8 without size", with(layout(4, 4, 8), [](BitmapLayout& s) {
         s.compression = 1; s.paletteEntries = 256; }), 0, false, 0, 0},
    {"JPEG inside", with(layout(4, 4, 24), [](BitmapLayout& s) { s.compression = 4; }), 0, false, 0, 0},
};

TEST(BitmapFile, LoadsWellFormedFilesAndRefusesBrokenOnes) {
    ScratchDir dir;
    for (const BitmapCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string bytes = bitmapFile(c.layout);
        // The file loses cutBytes from its end, and 0 keeps it whole.
        bytes.resize(bytes.size() - c.cutBytes);
        ASSERT_TRUE(writeFile(dir.file("patcher.bmp"), bytes));
        platform::Bitmap picture = platform::loadBitmapFile(platform::fromUtf8(dir.file("patcher.bmp")));
        EXPECT_EQ(picture.isLoaded(), c.loads);
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
    }
}

TEST(BitmapFile, RefusesFilesThatAreNoBitmaps) {
    ScratchDir dir;
    std::string wrongMagic = bitmapFile(BitmapLayout{});
    // Only the second magic byte changes, so the rest is a well-formed bitmap.
    wrongMagic[1] = 'A';
    // Neither an empty file, a bare magic, text, a wrong magic, nor 4096 bytes of 0xFF passes as a
    // bitmap.
    const std::string contents[] = {"", "BM", "[setup]\nproduct_title=x\n", wrongMagic,
                                    std::string(4096, '\xFF')};
    for (const std::string& content : contents) {
        ASSERT_TRUE(writeFile(dir.file("x.bmp"), content));
        EXPECT_FALSE(platform::loadBitmapFile(platform::fromUtf8(dir.file("x.bmp"))).isLoaded());
    }
    EXPECT_FALSE(platform::loadBitmapFile(platform::fromUtf8(dir.file("missing.bmp"))).isLoaded());
    // A folder with a .bmp name must fail like a missing file.
    ASSERT_EQ(mkdir(dir.file("folder.bmp").c_str(), 0700), 0);
    EXPECT_FALSE(platform::loadBitmapFile(platform::fromUtf8(dir.file("folder.bmp"))).isLoaded());
}

// Random damage to the headers of a good file: never a crash, and a picture
// that loads has a sane size.
TEST(BitmapFile, SurvivesDamagedHeaders) {
    ScratchDir dir;
    BitmapLayout small = layout(7, 5, 8);
    small.paletteEntries = 256;
    const std::string good = bitmapFile(small);
    // A fixed seed makes every run damage the same bytes, so a failure can be reproduced.
    std::uint32_t seed = 12345;
    // This is a 32-bit linear congruential step that wraps modulo 2^32, and each call advances the
    // shared seed.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 500; ++round) {
        std::string damaged = good;
        // Each round changes one to four bytes within the first 60, where the headers lie.
        for (int hits = 1 + next() % 4; hits > 0; --hits) {
            damaged[next() % 60] = static_cast<char>(next() >> 24);
        }
        // About one round in eight also cuts the file to a random length shorter than it was.
        if (next() % 8 == 0) damaged.resize(next() % damaged.size());
        ASSERT_TRUE(writeFile(dir.file("d.bmp"), damaged));
        const platform::Bitmap picture = platform::loadBitmapFile(platform::fromUtf8(dir.file("d.bmp")));
        if (picture.isLoaded()) {
            EXPECT_GT(picture.width(), 0);
            EXPECT_GT(picture.height(), 0);
            // Even at 1 bit per pixel a file holds at most 8 pixels per byte, so a larger reported
            // area could not come from this file.
            EXPECT_LE(static_cast<std::uint64_t>(picture.width()) * picture.height(), damaged.size() * 8);
        }
    }
}

// Backslashes in the UTF-16 path must work as folder separators.
TEST(BitmapFile, TakesBackslashesAsSeparators) {
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("sub/patcher.bmp"), bitmapFile(BitmapLayout{})));
    std::u16string path = platform::fromUtf8(dir.file("sub/patcher.bmp"));
    for (char16_t& c : path) {
        if (c == u'/') c = u'\\';
    }
    EXPECT_TRUE(platform::loadBitmapFile(path).isLoaded());
}

}  // namespace
