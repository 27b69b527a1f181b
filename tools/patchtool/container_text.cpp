/*
 * Recognises data file containers by their header and explains why one does not decode. A
 * container starts with an eight-byte header: four letters, the fourth 'C' or 'Z' for its kind,
 * then the length the header claims as a little-endian 32-bit number. looksLikeContainer checks
 * that shape, containerDamage sets the claimed length against the payload that follows, and
 * readDataBytes uses both to give a file's content with any container removed.
 */
#include "tools/patchtool/container_text.h"

#include "tools/patchtool/file_io.h"
#include "tools/patchtool/text_format.h"

namespace {

// Four kind letters, then four bytes of claimed length.
constexpr std::size_t kHeaderBytes = 8;
// Deflate makes at most 1032 bytes of one byte.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Little-endian: bytes 4 to 7 of 10 00 00 00 give 16. The caller must have checked that the header
// is whole.
std::uint32_t declaredLength(const ByteArray& bytes) {
    return std::uint32_t(bytes[4]) | std::uint32_t(bytes[5]) << 8 | std::uint32_t(bytes[6]) << 16 |
           std::uint32_t(bytes[7]) << 24;
}

}  // namespace

bool looksLikeContainer(const ByteArray& bytes) {
    return bytes.size() >= kHeaderBytes && bytes[0] == 'E' && bytes[1] == 'E' && bytes[2] == 'N' &&
           (bytes[3] == 'C' || bytes[3] == 'Z');
}

std::u16string containerKindName(const ByteArray& bytes) {
    // Any fourth byte other than 'Z' is named "scrambled".
    return bytes.size() > 3 && bytes[3] == 'Z' ? u"compressed" : u"scrambled";
}

std::u16string containerDamage(const ByteArray& bytes) {
    const std::uint32_t length = declaredLength(bytes);
    const std::size_t payload = bytes.size() - kHeaderBytes;
    std::u16string text = u"a damaged " + containerKindName(bytes) + u" container: its header claims " +
                          decimal(length) + u" bytes";
    // A scrambled payload is as long as its data, so the only reason shown is the mismatch in
    // length.
    if (bytes[3] == 'C') return text + u", but it holds " + decimal(payload);
    if (payload == 0) return text + u", but it holds no compressed data";
    if (length > kMaxDataFileSize) return text + u", more than the 1 GiB the updater reads";
    // Bounds what inflating can yield: 10 payload bytes hold at most 10320 bytes, so a claim of
    // 20000 gets this message.
    if (length > payload * kMaxInflateRatio) {
        return text + u", more than " + decimal(payload) + u" bytes of compressed data can hold";
    }
    // The claim is plausible, so the compressed data itself does not inflate to it.
    return text + u", but its " + decimal(payload) +
           u" bytes of compressed data do not inflate to exactly that";
}

bool readDataBytes(const std::u16string& path, ByteArray& data, std::u16string& error,
                   bool* damaged) {
    if (damaged != nullptr) *damaged = false;
    if (!readWholeFile(path, data, error)) return false;
    // A file without a container header is returned raw, as the updater reads it.
    if (!looksLikeContainer(data)) return true;
    ByteArray decoded;
    if (!decodeContainer(data.data(), data.size(), decoded)) {
        error = u"is " + containerDamage(data);
        if (damaged != nullptr) *damaged = true;
        return false;
    }
    // Swapping puts the decoded data in place of the raw bytes without copying them.
    data.swap(decoded);
    return true;
}
