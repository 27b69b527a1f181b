// Reads and checks the headers of a Windows bitmap file. Every size and
// offset comes from the file, so each is checked against the file's real
// length in 64-bit arithmetic before it is used; the pixels themselves are
// not needed by the terminal window, only their presence is checked.
#include "platform/bitmap.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/native_path.h"

namespace platform {

struct Bitmap::Impl {
    int width = 0;
    int height = 0;
};

Bitmap::Bitmap() = default;
Bitmap::~Bitmap() = default;
Bitmap::Bitmap(Bitmap&& other) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept = default;
Bitmap::Bitmap(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Keeps only the picture's size; the height is stored as a positive row count, whichever way the
// file orders its rows.
int Bitmap::width() const { return impl_ ? impl_->width : 0; }
int Bitmap::height() const { return impl_ ? impl_->height : 0; }

namespace {

// The file header is 14 bytes and the smallest info header 40; the kBi values are the header's
// compression codes.
constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

struct Headers {
    std::uint64_t fileSize = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
};

// Little-endian reads. The top byte is widened to 32 bits before the shift, so a byte of 0x80 or
// more does not shift into the sign bit of int. Example: 36 00 00 00 gives 54.
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Refuses anything but a regular file, and any file shorter than the 54 header bytes, which are
// read at offset 0. Fields are taken at their fixed offsets: the pixel offset at 10 of the file
// header, the rest within the info header.
bool readHeaders(int fd, Headers* h) {
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    h->fileSize = static_cast<std::uint64_t>(info.st_size);
    unsigned char bytes[kFileHeaderSize + kInfoHeaderSize];
    if (::pread(fd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    const unsigned char* bi = bytes + kFileHeaderSize;
    h->pixelOffset = le32(bytes + 10);
    h->infoSize = le32(bi);
    h->width = static_cast<std::int32_t>(le32(bi + 4));
    h->height = static_cast<std::int32_t>(le32(bi + 8));
    h->planes = le16(bi + 12);
    h->bitCount = le16(bi + 14);
    h->compression = le32(bi + 16);
    h->imageSize = le32(bi + 20);
    h->colorsUsed = le32(bi + 32);
    return true;
}

bool isKnownInfoSize(std::uint32_t size) {
    // BITMAPINFOHEADER and its later versions (V2, V3, V4, V5).
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Run-length formats are accepted only for a positive height, that is, rows stored bottom up.
bool isKnownFormat(const Headers& h) {
    switch (h.bitCount) {
        case 1: case 24: return h.compression == kBiRgb;
        case 4: return h.compression == kBiRgb || (h.compression == kBiRle4 && h.height > 0);
        case 8: return h.compression == kBiRgb || (h.compression == kBiRle8 && h.height > 0);
        case 16: case 32: return h.compression == kBiRgb || h.compression == kBiBitfields;
        default: return false;
    }
}

// Bytes between the info header and the pixels: bit masks and palette.
bool colorTableSize(const Headers& h, std::uint64_t* size) {
    // The 12 bytes of masks follow only the 40-byte header; the longer headers carry the masks
    // inside themselves.
    std::uint64_t masks = (h.compression == kBiBitfields && h.infoSize == kInfoHeaderSize) ? 12 : 0;
    std::uint64_t entries = h.colorsUsed;
    // A palette of 0 entries means the full size. Example: 8 bits and colorsUsed 0 give 256
    // entries, 1024 bytes.
    if (h.bitCount <= 8) {
        const std::uint64_t maxEntries = std::uint64_t{1} << h.bitCount;
        if (entries > maxEntries) return false;
        if (entries == 0) entries = maxEntries;
    } else if (entries > 256) {
        return false;
    }
    *size = masks + entries * 4;
    return true;
}

// Run-length data has no fixed size, so the header's imageSize is used, and it must not be 0.
bool pixelBytes(const Headers& h, std::uint64_t rows, std::uint64_t* size) {
    if (h.compression == kBiRle4 || h.compression == kBiRle8) {
        *size = h.imageSize;
        return h.imageSize != 0;
    }
    // Rows are padded to 4 bytes. Example: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes.
    // rows is never 0 here because a height of 0 is refused earlier.
    const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    // stride * rows must stay within the file; divide instead of multiplying.
    if (stride > h.fileSize / rows) return false;
    *size = stride * rows;
    return true;
}

bool isWellFormed(const Headers& h) {
    if (!isKnownInfoSize(h.infoSize) || h.planes != 1 || !isKnownFormat(h)) return false;
    // INT32_MIN is refused so that the height's absolute value still fits in an int when it is
    // stored.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return false;
    // All sums are 64-bit, so a 32-bit pixel offset near its maximum cannot wrap them.
    const std::uint64_t headersEnd = kFileHeaderSize + h.infoSize;
    std::uint64_t tableSize = 0;
    if (!colorTableSize(h, &tableSize)) return false;
    if (headersEnd + tableSize > h.pixelOffset || h.pixelOffset > h.fileSize) return false;
    const std::uint64_t rows = static_cast<std::uint64_t>(std::llabs(h.height));
    std::uint64_t pixels = 0;
    if (!pixelBytes(h, rows, &pixels)) return false;
    // The subtraction cannot wrap, since pixelOffset was checked to be at most fileSize.
    return pixels <= h.fileSize - h.pixelOffset;
}

}  // namespace

Bitmap loadBitmapFile(const std::u16string& path) {
    const std::string native = nativePath(path);
    // O_NONBLOCK keeps open from waiting on a FIFO; readHeaders then refuses it because it is not
    // a regular file.
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Bitmap();
    Headers headers;
    const bool good = readHeaders(fd, &headers) && isWellFormed(headers);
    ::close(fd);
    if (!good) return Bitmap();
    auto impl = std::make_unique<Bitmap::Impl>();
    impl->width = headers.width;
    impl->height = static_cast<int>(std::llabs(headers.height));
    return Bitmap(std::move(impl));
}

}  // namespace platform
