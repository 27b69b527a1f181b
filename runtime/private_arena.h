// Bump allocation from large blocks of the private heap, all released at
// once: for the many small objects that live and die together (the cells
// and texts of one S-expression tree, the strings a log adds), so that each
// costs neither a heap call nor a header of its own, and they lie side by
// side in memory.
#pragma once

#include <cstddef>

class PrivateArena {
public:
    PrivateArena() = default;
    // Releases every block.
    ~PrivateArena();
    PrivateArena(const PrivateArena&) = delete;
    PrivateArena& operator=(const PrivateArena&) = delete;

    // `bytes` of uninitialised storage aligned to `alignment` (a power of
    // two, at most that of a pointer); null when the private heap cannot
    // supply a block. Never freed on its own.
    void* allocate(std::size_t bytes, std::size_t alignment = alignof(void*));

    // A copy of `count` UTF-16 units; null when memory ran out.
    char16_t* copy(const char16_t* units, std::size_t count);

private:
    struct Block;
    // A new block of `bytes`, linked in; it becomes the block to fill when
    // `toFill` is set. Null when the heap cannot supply it.
    char* newBlock(std::size_t bytes, bool toFill);

    Block* last_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlockBytes_ = 0;
};
