#include "runtime/private_arena.h"

#include <cstdint>
#include <cstring>

#include "runtime/private_heap.h"

struct PrivateArena::Block {
    Block* previous;
};

namespace {

// Small trees stay small; large ones soon take blocks big enough that the
// heap calls do not count.
constexpr std::size_t kFirstBlockBytes = 16 * 1024;
constexpr std::size_t kLargestBlockBytes = 8 * 1024 * 1024;
constexpr std::size_t kMaxBytes = static_cast<std::size_t>(-1) / 2;

}  // namespace

PrivateArena::~PrivateArena() {
    while (last_ != nullptr) {
        Block* previous = last_->previous;
        privateHeapFree(last_);
        last_ = previous;
    }
}

char* PrivateArena::newBlock(std::size_t bytes, bool toFill) {
    auto* block = static_cast<Block*>(privateHeapAlloc(sizeof(Block) + bytes));
    if (block == nullptr) return nullptr;
    if (toFill || last_ == nullptr) {
        block->previous = last_;
        last_ = block;
    } else {
        // Behind the block being filled, which stays the one to fill.
        block->previous = last_->previous;
        last_->previous = block;
    }
    return reinterpret_cast<char*>(block + 1);
}

void* PrivateArena::allocate(std::size_t bytes, std::size_t alignment) {
    if (next_ != nullptr) {
        auto at = reinterpret_cast<std::uintptr_t>(next_);
        at = (at + alignment - 1) & ~std::uintptr_t(alignment - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(end_);
        if (at <= end && bytes <= end - at) {
            next_ = reinterpret_cast<char*>(at + bytes);
            return next_ - bytes;
        }
    }
    if (bytes > kMaxBytes) return nullptr;
    if (nextBlockBytes_ == 0) nextBlockBytes_ = kFirstBlockBytes;
    // A large request gets a block of its own, so that it does not end the
    // block being filled early.
    if (bytes > nextBlockBytes_ / 4) return newBlock(bytes, false);
    char* data = newBlock(nextBlockBytes_, true);
    if (data == nullptr) return nullptr;
    next_ = data + bytes;  // blocks are aligned for pointers
    end_ = data + nextBlockBytes_;
    if (nextBlockBytes_ < kLargestBlockBytes) nextBlockBytes_ *= 2;
    return data;
}

char16_t* PrivateArena::copy(const char16_t* units, std::size_t count) {
    if (count > kMaxBytes / sizeof(char16_t)) return nullptr;
    auto* place = static_cast<char16_t*>(allocate(count * sizeof(char16_t), alignof(char16_t)));
    if (place != nullptr && count != 0) std::memcpy(place, units, count * sizeof(char16_t));
    return place;
}
