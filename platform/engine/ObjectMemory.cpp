// Size classes of 16 bytes up to 1 KiB, then of powers of two up to 16 KiB (a particle buffer), a
// bounded list of free blocks for each, one set per thread; text buffers by powers of two from 32
// bytes the same way.
// Every block is one allocation of its class's size from the heap, so a block can always go back
// with a plain delete: when its list is full, or once the thread's lists are gone (objects held by
// statics die after them).
#include "platform/engine/ObjectMemory.h"

#include <algorithm>
#include <new>
#include <utility>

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
// What Stock leaves in hand at the least: enough for the first shots, drops and effects of a level.
constexpr std::size_t STOCK_SMALL = 128;  // classes up to 256 bytes
constexpr std::size_t STOCK_MEDIUM = 16;  // up to 1 KiB
constexpr std::size_t STOCK_LARGE = 4;
// Text buffers of 32, 64, 128 and 256 bytes (a string's capacity is one less).
constexpr std::size_t TEXT_CLASSES = 4;
constexpr std::size_t SMALLEST_TEXT = 32;
constexpr std::size_t KEPT_TEXTS = 512;
constexpr std::size_t STOCK_TEXTS = 32;

std::size_t BlockSize(std::size_t c);

struct FreeLists {
    std::vector<void*> blocks[CLASSES];
    std::vector<std::string> texts[TEXT_CLASSES];
    // Handed out and not yet given back, and the most of that at once: what Stock plans for. A
    // block given back on another thread than its own leaves the count high here, low there.
    long live[CLASSES] = {};
    long peak[CLASSES] = {};
    long liveTexts[TEXT_CLASSES] = {};
    long peakTexts[TEXT_CLASSES] = {};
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

std::size_t BaseStock(std::size_t c) {
    return BlockSize(c) <= 256 ? STOCK_SMALL : c < SMALL_CLASSES ? STOCK_MEDIUM : STOCK_LARGE;
}

std::size_t TextCapacity(std::size_t c) {
    return (SMALLEST_TEXT << c) - 1;
}

// The class whose buffers hold `length` characters; TEXT_CLASSES when none does.
std::size_t TextClassFor(std::size_t length) {
    std::size_t c = 0;
    while (c < TEXT_CLASSES && TextCapacity(c) < length) ++c;
    return c;
}

// What Stock leaves in hand: the least of a class, or room for twice the most held at once.
std::size_t Wanted(std::size_t base, long live, long peak, std::size_t kept) {
    const long twice = 2 * peak - std::max(0L, live);
    return std::min(kept, std::max(base, static_cast<std::size_t>(std::max(0L, twice))));
}

}  // namespace

void* ObjectMemory::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= CLASSES) return ::operator new(size);
    if (!t_listsGone) {
        FreeLists& lists = t_lists;
        lists.peak[c] = std::max(lists.peak[c], ++lists.live[c]);
        std::vector<void*>& list = lists.blocks[c];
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
    --t_lists.live[c];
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
    FreeLists& lists = t_lists;
    for (std::size_t c = 0; c < CLASSES; ++c) {
        const std::size_t size = BlockSize(c);
        const std::size_t want = Wanted(BaseStock(c), lists.live[c], lists.peak[c], KeptFor(c));
        std::vector<void*>& list = lists.blocks[c];
        if (list.size() >= want) continue;
        if (list.capacity() == 0) list.reserve(KeptFor(c));
        while (list.size() < want) {
            void* p = ::operator new(size);
            INKWARD_POISON(p, size);
            list.push_back(p);
        }
    }
    for (std::size_t c = 0; c < TEXT_CLASSES; ++c) {
        const std::size_t want = Wanted(STOCK_TEXTS, lists.liveTexts[c], lists.peakTexts[c], KEPT_TEXTS);
        std::vector<std::string>& list = lists.texts[c];
        if (list.size() >= want) continue;
        if (list.capacity() == 0) list.reserve(KEPT_TEXTS);
        while (list.size() < want) list.emplace_back().reserve(TextCapacity(c));
    }
}

std::size_t ObjectMemory::KeptBlocks() {
    if (t_listsGone) return 0;
    std::size_t n = 0;
    for (const auto& list : t_lists.blocks) n += list.size();
    return n;
}

void ObjectMemory::AssignText(std::string& to, std::string_view text) {
    const std::size_t c = TextClassFor(text.size());
    if (text.size() <= to.capacity() || c >= TEXT_CLASSES || t_listsGone) {
        to.assign(text);
        return;
    }
    KeepText(to);
    FreeLists& lists = t_lists;
    lists.peakTexts[c] = std::max(lists.peakTexts[c], ++lists.liveTexts[c]);
    std::vector<std::string>& list = lists.texts[c];
    if (list.empty()) {
        to.reserve(TextCapacity(c));
    } else {
        to.swap(list.back());
        list.pop_back();
    }
    to.assign(text);
}

void ObjectMemory::KeepText(std::string& text) noexcept {
    if (t_listsGone || text.capacity() < TextCapacity(0)) return;
    // The largest class the buffer serves; one much larger than every class goes back to the heap.
    std::size_t c = 0;
    while (c + 1 < TEXT_CLASSES && TextCapacity(c + 1) <= text.capacity()) ++c;
    if (text.capacity() > 2 * TextCapacity(TEXT_CLASSES - 1)) return;
    FreeLists& lists = t_lists;
    --lists.liveTexts[c];
    std::vector<std::string>& list = lists.texts[c];
    if (list.size() >= KEPT_TEXTS) return;
    try {
        if (list.capacity() == 0) list.reserve(KEPT_TEXTS);
    } catch (...) {
        return;
    }
    text.clear();
    list.push_back(std::move(text));
}

std::size_t ObjectMemory::KeptTexts() {
    if (t_listsGone) return 0;
    std::size_t n = 0;
    for (const auto& list : t_lists.texts) n += list.size();
    return n;
}

}  // namespace engine
