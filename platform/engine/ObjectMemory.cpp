// Size classes of 16 bytes up to 1 KiB, then of powers of two up to 16 KiB (a particle buffer), a
// bounded list of free blocks for each, one set per thread; text buffers by powers of two from 32
// bytes the same way.
// Every block is one allocation of its class's size from the heap, so a block can always go back
// with a plain delete: when its list is full, or once the thread's lists are gone (objects held by
// statics die after them).
// Routine frames are the exception: classes of whole cache lines up to 1 KiB, each a list of slabs
// sorted by address. A slab is aligned to its size, so a frame finds its slab from its own address,
// and its first line says which of its blocks are in use. A slab whose thread's lists are gone while
// frames are still in it goes back to the heap with the last of them.
#include "platform/engine/ObjectMemory.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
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
constexpr std::size_t LINE = 64;
constexpr std::size_t FRAME_CLASSES = 16;  // 64 B to 1 KiB
constexpr std::size_t SLAB_BYTES = 16384;
constexpr std::size_t SLAB_WORDS = (SLAB_BYTES / LINE + 63) / 64;
// Free frames a scene load leaves in hand at the least (a slab of the largest class holds 15), and
// the most it plans for.
constexpr std::size_t STOCK_FRAMES = 8;
constexpr std::size_t KEPT_FRAMES = 4096;

struct Slab {
    // A bit per block, set while it is in use; the bits past the last block are always set.
    std::uint64_t used[SLAB_WORDS];
    std::uint32_t index;  // its place in its class's list
    std::uint16_t live;
    std::uint16_t blocks;
    bool orphaned;  // its thread's lists are gone
};
static_assert(sizeof(Slab) <= LINE);

struct FrameClass {
    std::vector<Slab*> slabs;   // by address
    std::size_t firstFree = 0;  // no slab before this one has a free block
    long live = 0;
    long peak = 0;
};

std::size_t BlockSize(std::size_t c);
void DeleteSlab(Slab* slab) noexcept;

struct FreeLists {
    std::vector<void*> blocks[CLASSES];
    FrameClass frames[FRAME_CLASSES];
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
    for (FrameClass& fc : frames) {
        for (Slab* slab : fc.slabs) {
            if (slab->live == 0)
                DeleteSlab(slab);
            else
                slab->orphaned = true;
        }
        fc.slabs.clear();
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

std::size_t FrameBlockSize(std::size_t c) {
    return (c + 1) * LINE;
}

// FRAME_CLASSES: too large for a slab.
std::size_t FrameClassOf(std::size_t size) {
    return size == 0 ? 0 : std::min(FRAME_CLASSES, (size - 1) / LINE);
}

Slab* NewSlab(std::size_t c) {
    void* memory = ::operator new(SLAB_BYTES, std::align_val_t{SLAB_BYTES});
    auto* slab = new (memory) Slab{};
    const std::size_t blocks = (SLAB_BYTES - LINE) / FrameBlockSize(c);
    slab->blocks = static_cast<std::uint16_t>(blocks);
    for (std::size_t k = blocks; k < 64 * SLAB_WORDS; ++k) slab->used[k / 64] |= std::uint64_t{1} << (k % 64);
    INKWARD_POISON(static_cast<char*>(memory) + LINE, SLAB_BYTES - LINE);
    return slab;
}

void DeleteSlab(Slab* slab) noexcept {
    INKWARD_UNPOISON(slab, SLAB_BYTES);
    ::operator delete(slab, std::align_val_t{SLAB_BYTES});
}

Slab* SlabOf(void* p) {
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{SLAB_BYTES - 1});
}

void Renumber(FrameClass& fc, std::size_t from) {
    for (std::size_t i = from; i < fc.slabs.size(); ++i) fc.slabs[i]->index = static_cast<std::uint32_t>(i);
}

// A new slab in its place by address; returns that place.
std::size_t AddSlab(FrameClass& fc, std::size_t c) {
    Slab* slab = NewSlab(c);
    std::size_t i = 0;
    try {
        i = static_cast<std::size_t>(std::lower_bound(fc.slabs.begin(), fc.slabs.end(), slab, std::less<>()) -
                                     fc.slabs.begin());
        fc.slabs.insert(fc.slabs.begin() + static_cast<std::ptrdiff_t>(i), slab);
    } catch (...) {
        DeleteSlab(slab);
        throw;
    }
    Renumber(fc, i);
    if (i <= fc.firstFree) fc.firstFree = i;
    return i;
}

// The slab's free block lowest in memory; it has one.
void* TakeBlock(Slab* slab, std::size_t c) {
    std::size_t w = 0;
    while (slab->used[w] == ~std::uint64_t{0}) ++w;
    const auto bit = static_cast<std::size_t>(std::countr_zero(~slab->used[w]));
    slab->used[w] |= std::uint64_t{1} << bit;
    ++slab->live;
    char* p = reinterpret_cast<char*>(slab) + LINE + (64 * w + bit) * FrameBlockSize(c);
    INKWARD_UNPOISON(p, FrameBlockSize(c));
    return p;
}

std::size_t FreeFrames(const FrameClass& fc) {
    std::size_t n = 0;
    for (const Slab* slab : fc.slabs) n += slab->blocks - slab->live;
    return n;
}

// Room for `want` free frames, and no empty slab beyond what that needs.
void StockFrames(FrameClass& fc, std::size_t c, std::size_t want) {
    std::size_t spare = FreeFrames(fc);
    const std::size_t perSlab = (SLAB_BYTES - LINE) / FrameBlockSize(c);
    while (spare < want) {
        AddSlab(fc, c);
        spare += perSlab;
    }
    for (std::size_t i = fc.slabs.size(); i-- > 0 && spare >= want + perSlab;) {
        if (fc.slabs[i]->live != 0) continue;
        DeleteSlab(fc.slabs[i]);
        fc.slabs.erase(fc.slabs.begin() + static_cast<std::ptrdiff_t>(i));
        spare -= perSlab;
    }
    Renumber(fc, 0);
    fc.firstFree = 0;
}

}  // namespace

void* ObjectMemory::AllocateFrame(std::size_t size) {
    const std::size_t c = FrameClassOf(size);
    if (c >= FRAME_CLASSES) return ::operator new(size, std::align_val_t{LINE});
    if (t_listsGone) {
        // A slab of its own, which goes back with it.
        Slab* slab = NewSlab(c);
        slab->orphaned = true;
        return TakeBlock(slab, c);
    }
    FrameClass& fc = t_lists.frames[c];
    std::size_t i = fc.firstFree;
    while (i < fc.slabs.size() && fc.slabs[i]->live == fc.slabs[i]->blocks) ++i;
    if (i == fc.slabs.size()) i = AddSlab(fc, c);
    fc.firstFree = i;
    fc.peak = std::max(fc.peak, ++fc.live);
    return TakeBlock(fc.slabs[i], c);
}

void ObjectMemory::FreeFrame(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = FrameClassOf(size);
    if (c >= FRAME_CLASSES) {
        ::operator delete(p, std::align_val_t{LINE});
        return;
    }
    Slab* slab = SlabOf(p);
    const auto k = static_cast<std::size_t>(static_cast<char*>(p) - reinterpret_cast<char*>(slab) - LINE) /
                   FrameBlockSize(c);
    slab->used[k / 64] &= ~(std::uint64_t{1} << (k % 64));
    --slab->live;
    INKWARD_POISON(p, FrameBlockSize(c));
    if (slab->orphaned) {
        if (slab->live == 0) DeleteSlab(slab);
        return;
    }
    if (t_listsGone) return;
    FrameClass& fc = t_lists.frames[c];
    --fc.live;
    fc.firstFree = std::min<std::size_t>(fc.firstFree, slab->index);
}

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
    for (std::size_t c = 0; c < FRAME_CLASSES; ++c) {
        FrameClass& fc = lists.frames[c];
        StockFrames(fc, c, Wanted(STOCK_FRAMES, fc.live, fc.peak, KEPT_FRAMES));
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
    for (const FrameClass& fc : t_lists.frames) n += FreeFrames(fc);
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
