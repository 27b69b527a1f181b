// Data files on disk: reading (plain text or container), the ANSI code
// page conversions, and saving a tree of cells as text.
//
// Container: "EEN", kind "C" (scrambled) or "Z" (zlib stream, then
// scrambled), L as unsigned 32-bit little-endian (C: payload length, Z:
// inflated length), payload. Each payload byte at file offset i is XORed
// with byte i mod 4 (little-endian) of L ^ kContainerKey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sexpr/cell.h"

// The shared constant of the container mask: every reader and every tool
// that makes containers for this system uses this one value. It is a
// setting of the build (CONTAINER_KEY in CMakeLists.txt), not of the code.
#ifndef CONTAINER_KEY
#error "CONTAINER_KEY must be set by the build"
#endif
constexpr std::uint32_t kContainerKey = CONTAINER_KEY;

// Largest data file read (1 GiB), also the largest inflated container.
constexpr std::uint64_t kMaxDataFileSize = 1073741824u;

using ByteArray = std::vector<std::uint8_t>;

// True for a file size loadDataFile reads: known (not negative) and at most
// kMaxDataFileSize.
inline bool dataFileSizeAccepted(std::int64_t size) {
    return size >= 0 && static_cast<std::uint64_t>(size) <= kMaxDataFileSize;
}

// Reads the file at `path` into `bytes` (passed empty), with any container
// removed; a damaged container counts as plain text. False when the file
// cannot be opened (logged at LOG_TRACE as "ファイルのオープンに失敗(%s)\n"),
// its size is unknown or over 1 GiB, or the read comes short; the callers
// report that as a missing file.
bool loadDataFile(const std::u16string& path, ByteArray& bytes);

// True when `data` is a valid container, with `out` its decoded content
// (possibly empty); false otherwise, `out` then meaningless. A kind "Z"
// header whose L exceeds 1 GiB is not valid.
bool decodeContainer(const std::uint8_t* data, std::size_t length, ByteArray& out);

// Makes a container of `kind` 'C' or 'Z' (zlib compress2, best compression)
// holding `data`. False for another kind, for data of 4 GiB or more, or
// when compression fails.
bool encodeContainer(const std::uint8_t* data, std::size_t length, char kind,
                     ByteArray& out);

// `count` bytes from the ANSI code page to UTF-16, cut at the first NUL.
std::u16string ansiToWide(const std::uint8_t* bytes, std::size_t count);
// ansiToWide of a whole byte array.
std::u16string bytesToWide(const ByteArray& bytes);
// UTF-16 to the ANSI code page, no best fit: each character the code page
// lacks becomes a space.
std::string wideToAnsi(std::u16string_view text);

// Writes the tree below `root` (null: the empty list, "()") to `path` as
// one line of ANSI text in text mode. The old file is replaced only once
// the new text is completely on disk: on failure it stays untouched.
// Failures are logged at LOG_ERROR: "ファイルの書き込みオープンに失敗(%s)\n"
// when the file cannot be opened or replaced (also while another opener
// holds it), "ファイルの書き込みに失敗(%s,errno=%d)\n" when the text
// cannot be built or written.
bool saveTree(const std::u16string& path, const tokenizer::Cell* root);
