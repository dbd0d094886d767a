// Counts heap allocations: of the calling thread, and of the whole process (the stand-in ad
// networks answer on threads of their own). Include it in exactly one test file of a binary: it
// replaces the allocation functions, or under a sanitizer installs hooks in its allocator.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace testsupport {

inline thread_local std::uint64_t t_allocations = 0;
inline std::atomic<std::uint64_t> g_allocations{0};

// Heap allocations made so far by the calling thread.
inline std::uint64_t ThreadAllocations() {
    return t_allocations;
}
// Heap allocations made so far by every thread.
inline std::uint64_t ProcessAllocations() {
    return g_allocations.load();
}

}  // namespace testsupport

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under a sanitizer its allocator tells of every heap block (operator new and malloc alike), so the
// binary keeps the sanitizer's own operator new and its checks of mismatched deletes.
// (GCC ships no header for it; the sanitizer runtime has it under this name.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace testsupport::detail {
inline void CountAllocation(const volatile void*, std::size_t) {
    ++t_allocations;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
inline void IgnoreFree(const volatile void*) {}
inline const int s_hooks = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace testsupport::detail
#else
namespace testsupport::detail {

inline void* Allocate(std::size_t size) {
    ++t_allocations;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++t_allocations;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace testsupport::detail

void* operator new(std::size_t size) {
    return testsupport::detail::Allocate(size);
}
void* operator new[](std::size_t size) {
    return testsupport::detail::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return testsupport::detail::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return testsupport::detail::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return testsupport::detail::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return testsupport::detail::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif
