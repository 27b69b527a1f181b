// Heaps on the C library's allocator. Each block carries a header that links
// it into its heap's list, so that destroying a heap releases what is still
// allocated from it, as HeapDestroy does.
#include "platform/heap.h"

#include <cstdlib>
#include <mutex>


namespace platform {
namespace {

// Two pointers: 16 bytes on 64-bit systems, which keeps the block behind it
// aligned as malloc aligned the header.
struct alignas(alignof(std::max_align_t)) BlockHeader {
    BlockHeader* previous;
    BlockHeader* next;
};

struct Heap {
    bool serialized;
    std::mutex lock;
    BlockHeader first{nullptr, nullptr};  // sentinel: first.next is the newest block
};

class HeapLock {
public:
    HeapLock(Heap& heap, unsigned flags)
        : heap_(heap), locked_(heap.serialized && (flags & kHeapNoSerialize) == 0) {
        if (locked_) heap_.lock.lock();
    }
    ~HeapLock() {
        if (locked_) heap_.lock.unlock();
    }
    HeapLock(const HeapLock&) = delete;
    HeapLock& operator=(const HeapLock&) = delete;

private:
    Heap& heap_;
    bool locked_;
};

void link(Heap& heap, BlockHeader* block) {
    block->previous = &heap.first;
    block->next = heap.first.next;
    if (block->next != nullptr) block->next->previous = block;
    heap.first.next = block;
}

void unlink(BlockHeader* block) {
    block->previous->next = block->next;
    if (block->next != nullptr) block->next->previous = block->previous;
}

BlockHeader* headerOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

bool tooLarge(std::size_t bytes) { return bytes > static_cast<std::size_t>(-1) - sizeof(BlockHeader); }

}  // namespace

HeapHandle heapCreate(unsigned flags, std::size_t) {
    Heap* heap = new (std::nothrow) Heap;
    if (heap != nullptr) heap->serialized = (flags & kHeapNoSerialize) == 0;
    return heap;
}

void heapDestroy(HeapHandle handle) {
    Heap* heap = static_cast<Heap*>(handle);
    if (heap == nullptr) return;
    for (BlockHeader* block = heap->first.next; block != nullptr;) {
        BlockHeader* next = block->next;
        std::free(block);
        block = next;
    }
    delete heap;
}

void* heapAlloc(HeapHandle handle, std::size_t bytes, unsigned flags) {
    Heap* heap = static_cast<Heap*>(handle);
    if (heap == nullptr || tooLarge(bytes)) return nullptr;
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (block == nullptr) return nullptr;
    preferLargePages(block, sizeof(BlockHeader) + bytes);
    HeapLock lock(*heap, flags);
    link(*heap, block);
    return block + 1;
}

void* heapReAlloc(HeapHandle handle, void* block, std::size_t bytes, unsigned flags) {
    Heap* heap = static_cast<Heap*>(handle);
    if (heap == nullptr || tooLarge(bytes)) return nullptr;
    if (block == nullptr) return nullptr;  // HeapReAlloc needs a block
    HeapLock lock(*heap, flags);
    BlockHeader* old = headerOf(block);
    // The neighbours point at the old place: unlink first, link what we get.
    unlink(old);
    auto* grown = static_cast<BlockHeader*>(std::realloc(old, sizeof(BlockHeader) + bytes));
    if (grown != nullptr) preferLargePages(grown, sizeof(BlockHeader) + bytes);
    link(*heap, grown != nullptr ? grown : old);
    return grown != nullptr ? grown + 1 : nullptr;
}

void heapFree(HeapHandle handle, void* block) {
    Heap* heap = static_cast<Heap*>(handle);
    if (heap == nullptr || block == nullptr) return;
    HeapLock lock(*heap, 0);
    BlockHeader* header = headerOf(block);
    unlink(header);
    std::free(header);
}

// glibc's allocator has no low-fragmentation mode to ask for.
bool heapSetInformationAvailable() { return false; }
void requestLowFragmentation(HeapHandle) {}
HeapHandle runtimeHeap() { return nullptr; }

}  // namespace platform
