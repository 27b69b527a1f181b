#include "runtime/private_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

bool alignedTo(const void* p, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

TEST(PrivateArena, AllocationsAreAlignedAndDoNotOverlap) {
    PrivateArena arena;
    char* previous = nullptr;
    for (std::size_t size : {1u, 3u, 8u, 40u, 32u, 2u, 100000u, 5u}) {
        SCOPED_TRACE(size);
        auto* p = static_cast<char*>(arena.allocate(size));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(alignedTo(p, alignof(void*)));
        std::memset(p, 0x5A, size);  // the sanitizers see any overlap or overrun
        EXPECT_NE(p, previous);
        previous = p;
    }
    EXPECT_TRUE(alignedTo(arena.allocate(1, 2), 2));
}

// A large request gets its own block: the block being filled goes on
// right after the last small allocation.
TEST(PrivateArena, LargeRequestLeavesTheBlockBeingFilled) {
    PrivateArena arena;
    char* first = static_cast<char*>(arena.allocate(16));
    ASSERT_NE(arena.allocate(1 << 20), nullptr);
    char* second = static_cast<char*>(arena.allocate(16));
    EXPECT_EQ(second, first + 16);
}

TEST(PrivateArena, CopiesUnits) {
    PrivateArena arena;
    const char16_t text[] = u"abc";
    char16_t* copy = arena.copy(text, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_EQ(std::u16string(copy, 3), u"abc");
    EXPECT_NE(arena.copy(text, 0), nullptr);
}

}  // namespace
