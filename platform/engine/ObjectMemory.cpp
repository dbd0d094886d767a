// Size classes of 16 bytes up to 1 KiB, a bounded list of free blocks for each, one set per thread.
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
constexpr std::size_t CLASSES = 64;
constexpr std::size_t KEPT_PER_CLASS = 2048;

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
            INKWARD_UNPOISON(p, (c + 1) * GRAIN);
            ::operator delete(p);
        }
        blocks[c].clear();
    }
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / GRAIN; }

}  // namespace

void* ObjectMemory::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= CLASSES) return ::operator new(size);
    if (!t_listsGone) {
        std::vector<void*>& list = t_lists.blocks[c];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            INKWARD_UNPOISON(p, (c + 1) * GRAIN);
            return p;
        }
    }
    return ::operator new((c + 1) * GRAIN);
}

void ObjectMemory::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (c >= CLASSES || t_listsGone) {
        ::operator delete(p);
        return;
    }
    std::vector<void*>& list = t_lists.blocks[c];
    if (list.size() >= KEPT_PER_CLASS) {
        ::operator delete(p);
        return;
    }
    try {
        // Once per class and thread: the list never grows past this.
        if (list.capacity() == 0) list.reserve(KEPT_PER_CLASS);
    } catch (...) {
        ::operator delete(p);
        return;
    }
    INKWARD_POISON(p, (c + 1) * GRAIN);
    list.push_back(p);
}

std::size_t ObjectMemory::KeptBlocks() {
    if (t_listsGone) return 0;
    std::size_t n = 0;
    for (const auto& list : t_lists.blocks) n += list.size();
    return n;
}

}  // namespace engine
