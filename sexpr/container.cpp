// The data file container: "EEN", kind, L, scrambled payload.
#include <algorithm>
#include <new>
#include <stdexcept>

#include <zlib.h>

#include "sexpr/data_file.h"

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kInflateSpare = 256;
// Deflate cannot expand data by more than 1032 to 1 (a 258-byte match in
// two bits), so an L beyond that many times the payload is a lie that must
// not decide how much memory we take.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Bytes 4 to 7 of the header hold L, least significant first.
std::uint32_t readLength(const std::uint8_t* data) {
    return std::uint32_t(data[4]) | std::uint32_t(data[5]) << 8 |
           std::uint32_t(data[6]) << 16 | std::uint32_t(data[7]) << 24;
}

// XOR with the mask byte of each file offset; undoes itself.
void scramble(std::uint8_t* payload, std::size_t count, std::uint32_t length) {
    // The mask depends on L, so the same payload bytes scramble differently in files declaring
    // different lengths.
    const std::uint32_t mask = length ^ kContainerKey;
    const std::uint8_t m[4] = {std::uint8_t(mask), std::uint8_t(mask >> 8),
                               std::uint8_t(mask >> 16), std::uint8_t(mask >> 24)};
    // The payload starts at offset 8, a multiple of 4: its byte i uses m[i % 4].
    for (std::size_t i = 0; i < count; ++i) payload[i] ^= m[i & 3];
}

// Resizes without letting a failed allocation escape as an exception.
bool tryResize(ByteArray& bytes, std::size_t size) {
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

bool decodeScrambled(const std::uint8_t* payload, std::size_t count,
                     std::uint32_t length, ByteArray& out) {
    // Kind C stores the payload unpacked, so L must equal the payload length exactly.
    if (length != count) return false;
    if (!tryResize(out, count)) return false;
    if (count != 0) std::copy(payload, payload + count, out.begin());
    scramble(out.data(), count, length);
    return true;
}

bool decodeCompressed(const std::uint8_t* payload, std::size_t count,
                      std::uint32_t length, ByteArray& out) {
    if (count == 0) return false;
    // Example: a 4-byte payload may declare at most 4128 bytes; an L of 5000 is refused before any
    // allocation.
    if (length > kMaxDataFileSize || length > count * kMaxInflateRatio) return false;
    ByteArray stream;
    // Unscrambling works in place on this copy, leaving the caller's bytes untouched.
    if (!tryResize(stream, count)) return false;
    std::copy(payload, payload + count, stream.begin());
    scramble(stream.data(), count, length);
    // The 256 spare bytes let uncompress finish on a stream a little longer than L; the produced
    // != length test then refuses it like any other mismatch.
    if (!tryResize(out, std::size_t(length) + kInflateSpare)) return false;
    uLongf produced = uLongf(length) + kInflateSpare;
    if (uncompress(out.data(), &produced, stream.data(), uLong(count)) != Z_OK) return false;
    // A stream shorter or longer than L is refused, so the output always has exactly L bytes.
    if (produced != length) return false;
    out.resize(length);
    return true;
}

void appendHeader(ByteArray& out, char kind, std::uint32_t length) {
    // assign replaces whatever out held, so the container starts at its first byte.
    out.assign({'E', 'E', 'N', std::uint8_t(kind), std::uint8_t(length),
                std::uint8_t(length >> 8), std::uint8_t(length >> 16),
                std::uint8_t(length >> 24)});
}

}  // namespace

bool decodeContainer(const std::uint8_t* data, std::size_t length, ByteArray& out) {
    if (data == nullptr || length < kHeaderSize) return false;
    if (data[0] != 'E' || data[1] != 'E' || data[2] != 'N') return false;
    const std::uint32_t declared = readLength(data);
    const std::uint8_t* payload = data + kHeaderSize;
    const std::size_t count = length - kHeaderSize;
    if (data[3] == 'C') return decodeScrambled(payload, count, declared, out);
    if (data[3] == 'Z') return decodeCompressed(payload, count, declared, out);
    // Any kind byte other than C or Z makes the data not a container.
    return false;
}

bool encodeContainer(const std::uint8_t* data, std::size_t length, char kind,
                     ByteArray& out) {
    if (length != 0 && data == nullptr) return false;
    if (kind == 'C') {
        // The limit keeps header plus payload within the 1 GiB that a reader accepts.
        if (length > kMaxDataFileSize - kHeaderSize) return false;
        appendHeader(out, kind, std::uint32_t(length));
        if (!tryResize(out, kHeaderSize + length)) return false;
        if (length != 0) std::copy(data, data + length, out.begin() + kHeaderSize);
        scramble(out.data() + kHeaderSize, length, std::uint32_t(length));
        return true;
    }
    if (kind != 'Z' || length > kMaxDataFileSize) return false;
    // compressBound gives the largest possible deflate output for this input, so compress2 has
    // room for the worst case.
    uLongf packed = compressBound(uLong(length));
    appendHeader(out, kind, std::uint32_t(length));
    if (!tryResize(out, kHeaderSize + packed)) return false;
    // For empty data a pointer to an empty literal is passed, since data may be null then.
    const Bytef* source = length != 0 ? data : reinterpret_cast<const Bytef*>("");
    if (compress2(out.data() + kHeaderSize, &packed, source, uLong(length),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    out.resize(kHeaderSize + packed);
    // Only the compressed bytes are scrambled, with the mask from the uncompressed length, which
    // is the L that decodeCompressed reads back.
    scramble(out.data() + kHeaderSize, packed, std::uint32_t(length));
    return true;
}
