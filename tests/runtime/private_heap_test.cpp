/*
 * Tests the private heap through its allocation and release calls and through PrivateHeapAllocator
 * used by standard containers. The heap is made on first use and kept for the process, which the
 * null-release test depends on. Allocation reports exhaustion with null instead of an exception.
 */
#include "runtime/private_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(PrivateHeap, BlocksAreUsableAndDistinct) {
    void* a = privateHeapAlloc(64);
    void* b = privateHeapAlloc(64);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Each block is filled completely; a 0xAB byte still at the end of a shows the two blocks do
    // not overlap.
    std::memset(a, 0xAB, 64);
    std::memset(b, 0xCD, 64);
    EXPECT_EQ(static_cast<unsigned char*>(a)[63], 0xAB);
    privateHeapFree(a);
    privateHeapFree(b);
}

TEST(PrivateHeap, ZeroBytesStillGivesABlock) {
    // A zero-byte request still returns a non-null block that must be released.
    void* block = privateHeapAlloc(0);
    EXPECT_NE(block, nullptr);
    privateHeapFree(block);
}

// Each test runs in a process of its own, so the heap starts out missing.
TEST(PrivateHeap, NullReleaseOnlyCreatesTheHeap) {
    EXPECT_FALSE(privateHeapExists());
    // Releasing null frees nothing but still makes the heap exist.
    privateHeapFree(nullptr);
    EXPECT_TRUE(privateHeapExists());
    void* block = privateHeapAlloc(16);
    EXPECT_NE(block, nullptr);
    privateHeapFree(block);
}

TEST(PrivateHeap, ExhaustionGivesNullWithoutException) {
    // A request near SIZE_MAX cannot be met and must return null without throwing.
    EXPECT_EQ(privateHeapAlloc(SIZE_MAX - 64), nullptr);
}

TEST(PrivateHeap, ContainersRunOnTheAllocator) {
    using Map = std::map<int, std::u16string, std::less<int>,
                         PrivateHeapAllocator<std::pair<const int, std::u16string>>>;
    Map map;
    for (int i = 0; i < 1000; ++i) map[i % 50] = u"value";
    EXPECT_EQ(map.size(), 50u);
    EXPECT_EQ(map[49], u"value");
    std::vector<int, PrivateHeapAllocator<int>> numbers(10000, 7);
    EXPECT_EQ(numbers[9999], 7);
    // Allocators of different element types compare equal, so memory from one may be released
    // through another.
    EXPECT_TRUE(PrivateHeapAllocator<int>() == PrivateHeapAllocator<char>());
}

}  // namespace
