// Size classes of 16 bytes up to 1 KiB (and of 64-byte lines, line-aligned, up to 1 KiB), a bounded
// list of free blocks for each, one set per thread. Every block is one allocation of its class's
// size from the heap, so a block can always go back with a plain delete: when its list is full, or
// once the thread's lists are gone (objects held by statics die after them).
#include "platform/engine/ObjectMemory.h"

#include <new>
#include <vector>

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
// Line-aligned blocks: multiples of a cache line up to 1 KiB.
constexpr std::size_t LINE = 64;
constexpr std::size_t LINE_CLASSES = 16;
constexpr std::size_t KEPT_PER_CLASS = 2048;

struct FreeLists {
    std::vector<void*> blocks[CLASSES];
    std::vector<void*> lines[LINE_CLASSES];
    ~FreeLists();
};

// Trivially destructible, so it can still be read while the thread's lists are being destroyed.
thread_local bool t_listsGone = false;
thread_local FreeLists t_lists;

// How a kind of block comes from the heap and goes back to it.
struct Kind {
    std::size_t grain;
    std::size_t classes;
    std::vector<void*>* lists;
    bool lined;
    void* New(std::size_t n) const { return lined ? ::operator new(n, std::align_val_t(LINE)) : ::operator new(n); }
    void Delete(void* p) const {
        if (lined)
            ::operator delete(p, std::align_val_t(LINE));
        else
            ::operator delete(p);
    }
};

Kind Plain() { return {GRAIN, CLASSES, t_lists.blocks, false}; }
Kind Lined() { return {LINE, LINE_CLASSES, t_lists.lines, true}; }

void FreeAll(const Kind& kind) {
    for (std::size_t c = 0; c < kind.classes; ++c) {
        for (void* p : kind.lists[c]) {
            INKWARD_UNPOISON(p, (c + 1) * kind.grain);
            kind.Delete(p);
        }
        kind.lists[c].clear();
    }
}

FreeLists::~FreeLists() {
    t_listsGone = true;
    FreeAll(Plain());
    FreeAll(Lined());
}

std::size_t ClassOf(std::size_t size, std::size_t grain) { return size == 0 ? 0 : (size - 1) / grain; }

void* Take(const Kind& kind, std::size_t size) {
    const std::size_t c = ClassOf(size, kind.grain);
    if (c >= kind.classes) return kind.New(size);
    if (!t_listsGone) {
        std::vector<void*>& list = kind.lists[c];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            INKWARD_UNPOISON(p, (c + 1) * kind.grain);
            return p;
        }
    }
    return kind.New((c + 1) * kind.grain);
}

void Keep(const Kind& kind, void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size, kind.grain);
    if (c >= kind.classes || t_listsGone) {
        kind.Delete(p);
        return;
    }
    std::vector<void*>& list = kind.lists[c];
    if (list.size() >= KEPT_PER_CLASS) {
        kind.Delete(p);
        return;
    }
    try {
        // Once per class and thread: the list never grows past this.
        if (list.capacity() == 0) list.reserve(KEPT_PER_CLASS);
    } catch (...) {
        kind.Delete(p);
        return;
    }
    INKWARD_POISON(p, (c + 1) * kind.grain);
    list.push_back(p);
}

}  // namespace

void* ObjectMemory::Allocate(std::size_t size) { return Take(Plain(), size); }
void ObjectMemory::Free(void* p, std::size_t size) noexcept { Keep(Plain(), p, size); }
void* ObjectMemory::AllocateLines(std::size_t size) { return Take(Lined(), size); }
void ObjectMemory::FreeLines(void* p, std::size_t size) noexcept { Keep(Lined(), p, size); }

std::size_t ObjectMemory::KeptBlocks() {
    if (t_listsGone) return 0;
    std::size_t n = 0;
    for (const auto& list : t_lists.blocks) n += list.size();
    for (const auto& list : t_lists.lines) n += list.size();
    return n;
}

}  // namespace engine
