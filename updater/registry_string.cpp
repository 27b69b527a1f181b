/*
 * Reads a registry value into a zero-filled UTF-16 buffer and queries at most twice. offerFor
 * turns the buffer's units into the byte count offered to the query and always keeps its last
 * bytes back as zeros. The text is then cut at the first zero unit.
 */
#include "updater/registry_string.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t kFirstBufferUnits = 520;
// Bytes held back from each offer: at least five zero units always end the
// buffer, whatever the system writes.
constexpr std::uint64_t kReservedBytes = 10;

// The offer is twice the units, less the reserve, capped at the 32-bit maximum: 5 units or fewer
// give 0, and 100 units give 190.
std::uint32_t offerFor(std::size_t units) {
    std::uint64_t capacity = static_cast<std::uint64_t>(units) * 2;
    if (capacity <= kReservedBytes) return 0;
    std::uint64_t bytes = capacity - kReservedBytes;
    return bytes > std::numeric_limits<std::uint32_t>::max()
               ? std::numeric_limits<std::uint32_t>::max()
               : static_cast<std::uint32_t>(bytes);
}

}  // namespace

long ReadRegistryString(const platform::RegistryKey& key, const std::u16string& name,
                        std::u16string& out) {
    std::vector<char16_t> buffer(kFirstBufferUnits, u'\0');
    std::uint32_t size = offerFor(buffer.size());
    long result = platform::queryValue(key, name, buffer.data(), size);
    if (result == platform::kRegMoreData) {
        buffer.resize(static_cast<std::size_t>(size) * 4, u'\0');
        size = offerFor(buffer.size());
        result = platform::queryValue(key, name, buffer.data(), size);
    }
    // Any failure, including a second kRegMoreData, returns here before `out` is touched.
    if (result != platform::kRegSuccess) return result;
    std::size_t length = 0;
    while (length < buffer.size() && buffer[length] != u'\0') ++length;
    out.assign(buffer.data(), length);
    return 0;
}
