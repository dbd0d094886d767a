// Memory for scene objects, kept by size when they die and handed to the next object of that size.
// While hazards run, shots, drops and effects are made and destroyed every second; each is a
// game object, a transform, components, their life tokens and small lists, and none of them needs
// to go back to the heap and out again. Objects are still constructed fresh: only the memory is
// reused, so their lifecycle is untouched.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class ObjectMemory {
public:
    // At least `size` bytes, aligned for any fundamental type.
    static void* Allocate(std::size_t size);
    // `size` is the size given to Allocate.
    static void Free(void* p, std::size_t size) noexcept;
    // Tops this thread's free lists up to a few blocks of every size, so that the first objects
    // made after a scene load (a level's first shots and drops) find memory in hand. A scene load
    // calls it.
    static void Stock();
    // Blocks kept for reuse by this thread (for tests and benchmarks).
    static std::size_t KeptBlocks();
};

template <typename T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <typename U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}  // NOLINT: rebinding converts implicitly
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(ObjectMemory::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { ObjectMemory::Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using PooledVector = std::vector<T, PooledAllocator<T>>;

}  // namespace engine
