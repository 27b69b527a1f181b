// A growable array of plain values (pointers, flags) on the private heap.
// Unlike a standard container on PrivateHeapAllocator it notices an
// exhausted heap: every operation that may allocate returns false instead
// of writing through a null block.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "runtime/private_heap.h"

template <class T>
class HeapArray {
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");

public:
    HeapArray() = default;
    ~HeapArray() { privateHeapFree(items_); }
    HeapArray(const HeapArray&) = delete;
    HeapArray& operator=(const HeapArray&) = delete;

    // Makes room for at least `count` elements in total; false when the
    // heap cannot supply it (the array is then unchanged).
    bool reserve(std::size_t count) {
        if (count <= capacity_) return true;
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) return false;
        T* grown = static_cast<T*>(privateHeapAlloc(count * sizeof(T)));
        if (grown == nullptr) return false;
        if (size_ != 0) std::memcpy(grown, items_, size_ * sizeof(T));
        privateHeapFree(items_);
        items_ = grown;
        capacity_ = count;
        return true;
    }

    // Room for `extra` more elements, growing by doubling.
    bool ensureRoom(std::size_t extra) {
        if (capacity_ - size_ >= extra) return true;
        std::size_t wanted = capacity_ < 16 ? 16 : capacity_ * 2;
        if (wanted - size_ < extra) wanted = size_ + extra;
        return reserve(wanted);
    }

    // Appends `value`; false (and nothing appended) when memory runs out.
    bool push(const T& value) {
        if (!ensureRoom(1)) return false;
        items_[size_++] = value;
        return true;
    }

    // Appends where ensureRoom has already made the room.
    void pushReserved(const T& value) { items_[size_++] = value; }

    void pop() { --size_; }
    // Drops the elements from `count` on; the storage stays.
    void truncate(std::size_t count) {
        if (count < size_) size_ = count;
    }
    T& back() { return items_[size_ - 1]; }
    const T& back() const { return items_[size_ - 1]; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }

    // Releases the storage.
    void clear() {
        privateHeapFree(items_);
        items_ = nullptr;
        size_ = capacity_ = 0;
    }

private:
    T* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
