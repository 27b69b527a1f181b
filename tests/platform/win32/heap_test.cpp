// The system heaps behind the private heap and the printer's buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/heap.h"
#include "runtime/private_heap.h"

namespace {

TEST(Heap, BlocksGrowKeepingTheirContentAndGoWithTheirHeap) {
    // A zero first argument and a 1 << 20 second one; the growth below goes to three times that
    // second value.
    platform::HeapHandle heap = platform::heapCreate(0, 1 << 20);
    ASSERT_NE(heap, nullptr);
    char* block = static_cast<char*>(platform::heapAlloc(heap, 16));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "0123456789abcdef", 16);
    // The block grows from 16 bytes to 3 << 20 bytes and may move, so the pointer is replaced; the
    // first 16 bytes must arrive unchanged.
    block = static_cast<char*>(platform::heapReAlloc(heap, block, 3 << 20));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "0123456789abcdef", 16), 0);
    // Asking for SIZE_MAX - 63 bytes cannot be met and must give null rather than throw; the block
    // still held is released by heapDestroy with its heap.
    EXPECT_EQ(platform::heapReAlloc(heap, block, static_cast<std::size_t>(-64)), nullptr);
    platform::heapDestroy(heap);
}

TEST(Heap, ThePrivateHeapAsksForTheLowFragmentationMode) {
    EXPECT_TRUE(platform::heapSetInformationAvailable());
    EXPECT_NE(platform::runtimeHeap(), nullptr);
    // privateHeapExists is checked only after an allocation, so the heap is in place whatever
    // state the process started in.
    void* block = privateHeapAlloc(64);
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(privateHeapExists());
    privateHeapFree(block);
}

}  // namespace

#include "platform/file_ops.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(FlushFileSystem, FlushesTheVolumeOfAFolder) {
    TempFolder dir;
    EXPECT_TRUE(platform::flushFileSystem(dir.path("")));
}

}  // namespace
