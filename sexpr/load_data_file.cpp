/*
 * Reads a whole file into memory and removes a container if one is present. The file is opened
 * denying writers, and its size is checked before anything is allocated. The buffer is sized and
 * filled in one read, and decoding is tried only after closing; data that does not decode is
 * returned as read.
 */
#include <new>

#include "platform/file.h"
#include "platform/heap.h"
#include "runtime/debug_log.h"
#include "sexpr/data_file.h"

namespace {

bool tryResize(ByteArray& bytes, std::size_t size) {
    try {
        // Reserving first fixes the block, so the large-page hint applies to the memory that
        // resize then uses.
        bytes.reserve(size);
        platform::preferLargePages(bytes.data(), size);
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

bool loadDataFile(const std::u16string& path, ByteArray& bytes) {
    debugLog(LOG_TRACE, u"loading from %s\n", path.c_str());
    platform::File file = platform::sharedOpen(path, "rbS", platform::Share::DenyWrite);
    if (!file.isOpen()) {
        debugLog(LOG_TRACE, u"ファイルのオープンに失敗(%s)\n", path.c_str());
        return false;
    }
    const std::int64_t size = file.size64();
    if (!dataFileSizeAccepted(size)) return false;
    if (!tryResize(bytes, std::size_t(size))) return false;
    if (size != 0 && file.read(bytes.data(), bytes.size()) != bytes.size()) return false;
    file.close();
    // An empty file is returned empty, without a container check.
    if (bytes.empty()) return true;
    ByteArray decoded;
    if (!decodeContainer(bytes.data(), bytes.size(), decoded)) {
        debugLog(LOG_TRACE, u"may not be encoded\n");
    } else {
        bytes.swap(decoded);
    }
    return true;
}
