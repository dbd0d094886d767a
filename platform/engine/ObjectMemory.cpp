// Size classes of 16 bytes up to 1 KiB, then of powers of two up to 16 KiB (a particle buffer), a
// bounded list of free blocks for each, one set per thread.
// Every block is one allocation of its class's size from the heap, so a block can always go back
// with a plain delete: when its list is full, or once the thread's lists are gone (objects held by
// statics die after them).
#include "platform/engine/ObjectMemory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define INKWARD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define INKWARD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define INKWARD_POISON(p, n) ((void)(p), (void)(n))
#define INKWARD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr std::size_t GRAIN = 16;
constexpr std::size_t SMALL_CLASSES = 64;  // up to 1 KiB
constexpr std::size_t LARGE_CLASSES = 4;   // 2, 4, 8 and 16 KiB
constexpr std::size_t CLASSES = SMALL_CLASSES + LARGE_CLASSES;
constexpr std::size_t KEPT_PER_CLASS = 2048;
constexpr std::size_t KEPT_PER_LARGE_CLASS = 64;
// What Stock leaves in hand: enough for the first shots, drops and effects of a level.
constexpr std::size_t STOCK_SMALL = 128;  // classes up to 256 bytes
constexpr std::size_t STOCK_MEDIUM = 16;  // up to 1 KiB
constexpr std::size_t STOCK_LARGE = 4;

std::size_t BlockSize(std::size_t c);

struct FreeLists {
    std::vector<void*> blocks[CLASSES];
    ~FreeLists();
};

// Trivially destructible, so it can still be read while the thread's lists are being destroyed.
thread_local bool t_listsGone = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
    t_listsGone = true;
    for (std::size_t c = 0; c < CLASSES; ++c) {
        for (void* p : blocks[c]) {
            INKWARD_UNPOISON(p, BlockSize(c));
            ::operator delete(p);
        }
        blocks[c].clear();
    }
}

std::size_t ClassOf(std::size_t size) {
    if (size <= SMALL_CLASSES * GRAIN) return size == 0 ? 0 : (size - 1) / GRAIN;
    std::size_t c = SMALL_CLASSES, block = 2 * SMALL_CLASSES * GRAIN;
    while (block < size && c < CLASSES) {
        block *= 2;
        ++c;
    }
    return c;  // CLASSES: too large to keep
}

std::size_t BlockSize(std::size_t c) {
    return c < SMALL_CLASSES ? (c + 1) * GRAIN : (2 * SMALL_CLASSES * GRAIN) << (c - SMALL_CLASSES);
}

std::size_t KeptFor(std::size_t c) {
    return c < SMALL_CLASSES ? KEPT_PER_CLASS : KEPT_PER_LARGE_CLASS;
}

}  // namespace

void* ObjectMemory::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= CLASSES) return ::operator new(size);
    if (!t_listsGone) {
        std::vector<void*>& list = t_lists.blocks[c];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            INKWARD_UNPOISON(p, BlockSize(c));
            return p;
        }
    }
    return ::operator new(BlockSize(c));
}

void ObjectMemory::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (c >= CLASSES || t_listsGone) {
        ::operator delete(p);
        return;
    }
    std::vector<void*>& list = t_lists.blocks[c];
    if (list.size() >= KeptFor(c)) {
        ::operator delete(p);
        return;
    }
    try {
        // Once per class and thread: the list never grows past this.
        if (list.capacity() == 0) list.reserve(KeptFor(c));
    } catch (...) {
        ::operator delete(p);
        return;
    }
    INKWARD_POISON(p, BlockSize(c));
    list.push_back(p);
}

void ObjectMemory::Stock() {
    if (t_listsGone) return;
    for (std::size_t c = 0; c < CLASSES; ++c) {
        const std::size_t size = BlockSize(c);
        const std::size_t want = size <= 256 ? STOCK_SMALL : c < SMALL_CLASSES ? STOCK_MEDIUM : STOCK_LARGE;
        std::vector<void*>& list = t_lists.blocks[c];
        if (list.size() >= want) continue;
        if (list.capacity() == 0) list.reserve(KeptFor(c));
        while (list.size() < want) {
            void* p = ::operator new(size);
            INKWARD_POISON(p, size);
            list.push_back(p);
        }
    }
}

std::size_t ObjectMemory::KeptBlocks() {
    if (t_listsGone) return 0;
    std::size_t n = 0;
    for (const auto& list : t_lists.blocks) n += list.size();
    return n;
}

}  // namespace engine
