// Memory for scene objects, kept by size when they die and handed to the next object of that size.
// While hazards run, shots, drops and effects are made and destroyed every second; each is a
// game object, a transform, components, their life tokens, small lists and a name, and none of
// them needs to go back to the heap and out again. Objects are still constructed fresh: only the
// memory is reused, so their lifecycle is untouched.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ObjectMemory {
public:
    // At least `size` bytes, aligned for any fundamental type.
    static void* Allocate(std::size_t size);
    // `size` is the size given to Allocate.
    static void Free(void* p, std::size_t size) noexcept;
    // Tops this thread's free lists up, so that what is made after a scene load (the line drawn,
    // a level's shots and drops) finds memory in hand: a few blocks of every size, and for each
    // size enough to hold, with what is in use, twice the most this thread has held at once. A
    // scene load calls it.
    static void Stock();
    // Blocks kept for reuse by this thread (for tests and benchmarks), routine frames among them.
    static std::size_t KeptBlocks();

    // Routine frames. A pass over the routines reads every frame, one after another, so frames
    // are kept apart from other objects: in slabs of their own, each starting on a cache line, and
    // always the free block lowest in memory first, so routines started together have their
    // frames side by side in the order they started, whatever came and went before. A frame goes
    // back on the thread that made it (routines live on the main thread).
    static void* AllocateFrame(std::size_t size);
    static void FreeFrame(void* p, std::size_t size) noexcept;

    // Texts too long for a string's own buffer (object names), their buffers kept the same way by
    // length: AssignText copies `text` into `to`, taking a kept buffer when `to` has no room;
    // KeepText takes the buffer of `text` back (leaving it empty). Stock keeps them in hand too.
    static void AssignText(std::string& to, std::string_view text);
    static void KeepText(std::string& text) noexcept;
    // Text buffers kept for reuse by this thread.
    static std::size_t KeptTexts();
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
