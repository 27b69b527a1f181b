// Heaps of the system's own, in the manner of HeapCreate and its family:
// the private heap and the printer's output buffer take their memory here.
// Every operation reports exhaustion by a null result, never by raising.
#pragma once

#include <cstddef>

namespace platform {

// A heap (a HANDLE on Windows); null is no heap.
using HeapHandle = void*;

// HEAP_NO_SERIALIZE: the caller promises that only one thread uses the heap.
constexpr unsigned kHeapNoSerialize = 0x1;

// HeapCreate(flags, initialSize, 0): a growable heap that commits
// `initialSize` bytes at once; null when the system refuses.
HeapHandle heapCreate(unsigned flags, std::size_t initialSize);

// HeapDestroy: releases the heap and every block still allocated from it.
void heapDestroy(HeapHandle heap);

// HeapAlloc: an uninitialised block of `bytes` bytes (a zero-byte request
// still gives a distinct block); null when the heap cannot supply it.
void* heapAlloc(HeapHandle heap, std::size_t bytes, unsigned flags = 0);

// HeapReAlloc: `block` grown or shrunk to `bytes`, its content kept up to
// the smaller size; may move. Null when it cannot be had, `block` then
// unchanged and still allocated.
void* heapReAlloc(HeapHandle heap, void* block, std::size_t bytes, unsigned flags = 0);

// HeapFree: returns `block` to `heap`; a null block is ignored.
void heapFree(HeapHandle heap, void* block);

// True when the system offers HeapSetInformation, looked up at run time in
// its kernel library (so a system without it only loses the mode below).
bool heapSetInformationAvailable();

// HeapSetInformation(heap, HeapCompatibilityInformation, 2): asks for the
// low-fragmentation mode; the result is ignored by every caller, so none is
// given. Does nothing where heapSetInformationAvailable() is false.
void requestLowFragmentation(HeapHandle heap);

// The C run time's own heap, for requestLowFragmentation; null where the
// run time has no heap handle of its own.
HeapHandle runtimeHeap();

// A hint for a block of any heap that is about to be filled whole: where
// the system backs memory with large pages only on request, it is asked to
// for this block, so that filling megabytes costs a few page faults. Call
// it before the block is first written; nothing is reported.
void preferLargePages(void* block, std::size_t bytes);

}  // namespace platform
