// The process-wide private heap for the program's own containers and for
// S-expression cells. Created on first use, never torn down; an exhausted
// heap gives null, never an exception.
#pragma once

#include <cstddef>
#include <new>

// The one-time creation; called by the two operations below while the heap
// does not exist yet.
void createPrivateHeap();
// True once the heap has been created.
bool privateHeapExists();
// An uninitialised block (a zero-byte request still gives a distinct one);
// null when the heap cannot supply it.
void* privateHeapAlloc(std::size_t bytes);
// Returns a block; null is ignored.
void privateHeapFree(void* block);

// Standard allocator on the private heap. Stateless: all instances are
// interchangeable. A failed allocation yields null (containers built on it
// must only be used where that cannot happen or is checked).
template <class T>
struct PrivateHeapAllocator {
    using value_type = T;

    PrivateHeapAllocator() noexcept = default;
    template <class U>
    PrivateHeapAllocator(const PrivateHeapAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(privateHeapAlloc(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { privateHeapFree(p); }

    template <class U>
    bool operator==(const PrivateHeapAllocator<U>&) const noexcept { return true; }
};
