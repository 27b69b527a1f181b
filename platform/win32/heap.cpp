// Heaps of the system (HeapCreate and its family). HeapSetInformation is
// looked up at run time, so that a system without it still runs.
#include "platform/heap.h"

#include <windows.h>
#include <malloc.h>

namespace platform {
namespace {

using HeapSetInformationFunction = BOOL(WINAPI*)(HANDLE, HEAP_INFORMATION_CLASS, PVOID, SIZE_T);

HeapSetInformationFunction heapSetInformation() {
    HMODULE kernel = LoadLibraryW(L"kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<HeapSetInformationFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "HeapSetInformation")));
}

}  // namespace

HeapHandle heapCreate(unsigned flags, std::size_t initialSize) {
    return HeapCreate((flags & kHeapNoSerialize) != 0 ? HEAP_NO_SERIALIZE : 0, initialSize, 0);
}

void heapDestroy(HeapHandle heap) {
    if (heap != nullptr) HeapDestroy(heap);
}

void* heapAlloc(HeapHandle heap, std::size_t bytes, unsigned flags) {
    if (heap == nullptr) return nullptr;
    return HeapAlloc(heap, (flags & kHeapNoSerialize) != 0 ? HEAP_NO_SERIALIZE : 0, bytes);
}

void* heapReAlloc(HeapHandle heap, void* block, std::size_t bytes, unsigned flags) {
    if (heap == nullptr || block == nullptr) return nullptr;
    return HeapReAlloc(heap, (flags & kHeapNoSerialize) != 0 ? HEAP_NO_SERIALIZE : 0, block, bytes);
}

void heapFree(HeapHandle heap, void* block) {
    if (heap != nullptr && block != nullptr) HeapFree(heap, 0, block);
}

bool heapSetInformationAvailable() { return heapSetInformation() != nullptr; }

void requestLowFragmentation(HeapHandle heap) {
    const HeapSetInformationFunction set = heapSetInformation();
    if (set == nullptr || heap == nullptr) return;
    ULONG lowFragmentation = 2;
    set(heap, HeapCompatibilityInformation, &lowFragmentation, sizeof lowFragmentation);
}

HeapHandle runtimeHeap() { return reinterpret_cast<HeapHandle>(_get_heap_handle()); }

// Windows gives large pages only to VirtualAlloc with a privilege the
// programs do not hold: nothing to ask for.
void preferLargePages(void*, std::size_t) {}

}  // namespace platform
