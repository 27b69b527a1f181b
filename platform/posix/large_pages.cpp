// Large pages on Linux: transparent huge pages, which a system set to
// "madvise" gives only to ranges that ask for them.
#include "platform/heap.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
}  // namespace

void preferLargePages(void* block, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kLargePage - 1);
    if (bytes < kLargePage || last <= first) return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace platform
