// The private heap on the platform's heap service. Where the system offers
// the low-fragmentation mode, the heap serialises its own calls and both it
// and the C run time's heap ask for that mode; elsewhere the heap runs
// without serialisation, which is sound because one thread uses it.
#include "runtime/private_heap.h"

#include "platform/heap.h"

namespace {

constexpr std::size_t kInitialCommit = 10485760;  // 10 MiB

// Set once by createPrivateHeap and never released: the heap lives as long
// as the process. The lazy creation takes no lock: one thread uses it.
platform::HeapHandle g_heap = nullptr;

platform::HeapHandle heap() {
    if (g_heap == nullptr) createPrivateHeap();
    return g_heap;
}

}  // namespace

void createPrivateHeap() {
    if (platform::heapSetInformationAvailable()) {
        g_heap = platform::heapCreate(0, kInitialCommit);
        // A system that refuses the mode keeps a working standard heap.
        platform::requestLowFragmentation(g_heap);
        platform::requestLowFragmentation(platform::runtimeHeap());
    } else {
        g_heap = platform::heapCreate(platform::kHeapNoSerialize, kInitialCommit);
    }
}

bool privateHeapExists() { return g_heap != nullptr; }

void* privateHeapAlloc(std::size_t bytes) { return platform::heapAlloc(heap(), bytes); }

void privateHeapFree(void* block) { platform::heapFree(heap(), block); }
