// The private heap on the C library's allocator: the system heap functions
// with their low-fragmentation mode have no counterpart here, so the heap is
// a marker that records its one-time creation and hands blocks to malloc.
#include "runtime/private_heap.h"

#include <cstdlib>

namespace {

// Set once by createPrivateHeap and never cleared: the heap lives as long as
// the process. The programs touch it from one thread only, as the system
// heap variant without serialisation assumes too.
bool g_heapCreated = false;

void ensureHeap() {
    if (!g_heapCreated) createPrivateHeap();
}

}  // namespace

void createPrivateHeap() {
    g_heapCreated = true;
}

void* privateHeapAlloc(std::size_t bytes) {
    ensureHeap();
    // A zero-byte request still yields a distinct block, as a system heap
    // gives one, so that null keeps meaning "exhausted".
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void privateHeapFree(void* block) {
    ensureHeap();
    std::free(block);
}
