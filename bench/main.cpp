// The benchmark binary: Google Benchmark's runner with its table on stderr, then one line per goal
// on stdout. Global operator new is replaced here (in this binary only) so that measurements can
// count allocations.
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>
#include <thread>

#include "bench/Goals.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};
thread_local std::uint64_t t_allocations = 0;

// Call sites, by the return addresses of the frames above operator new and whether the thread
// running the frame made them. The sites of a frame are held until the caller knows whether the
// frame counts (a level decided in it does not), then kept or dropped. Fixed tables: the counting
// must not allocate.
constexpr int SITE_FRAMES = 16;
constexpr int SITE_SLOTS = 4096;
constexpr int HELD_SLOTS = 1024;
struct Site {
    void* frames[SITE_FRAMES];
    int depth;
    bool frameThread;
    std::uint64_t count;
};
Site g_sites[SITE_SLOTS];
struct HeldSite {
    Site site;
    std::atomic<bool> ready;
};
HeldSite g_held[HELD_SLOTS];
std::atomic<int> g_heldCount{0};
std::atomic<bool> g_tracing{false};
std::thread::id g_frameThread;
thread_local bool t_inTrace = false;

// Never inlined, nor are the Allocate functions: the two frames skipped below are theirs, so the
// frames kept start at operator new (or, where it tail-calls Allocate, at its caller). Inlined, the
// skip dropped the caller that allocated.
[[gnu::noinline]] void NoteSite() {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[SITE_FRAMES + 2];
    const int depth = backtrace(frames, SITE_FRAMES + 2) - 2;
    const int slot = g_heldCount.fetch_add(1, std::memory_order_relaxed);
    if (depth > 0 && slot < HELD_SLOTS) {
        Site& s = g_held[slot].site;
        std::copy(frames + 2, frames + 2 + depth, s.frames);
        s.depth = depth;
        s.frameThread = std::this_thread::get_id() == g_frameThread;
        s.count = 1;
        g_held[slot].ready.store(true, std::memory_order_release);
    }
    t_inTrace = false;
}

void KeepSite(const Site& site) {
    std::uintptr_t hash = site.frameThread;
    for (int i = 0; i < site.depth; ++i) hash = hash * 31 + reinterpret_cast<std::uintptr_t>(site.frames[i]);
    for (int probe = 0; probe < SITE_SLOTS; ++probe) {
        Site& s = g_sites[(hash + static_cast<std::uintptr_t>(probe)) % SITE_SLOTS];
        if (s.count == 0) {
            s = site;
            s.count = 0;
        } else if (s.depth != site.depth || s.frameThread != site.frameThread ||
                   !std::equal(site.frames, site.frames + site.depth, s.frames)) {
            continue;
        }
        ++s.count;
        return;
    }
}

[[gnu::noinline]] void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (g_tracing.load(std::memory_order_relaxed)) NoteSite();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (g_tracing.load(std::memory_order_relaxed)) NoteSite();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace bench {

std::uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t ThreadAllocations() {
    return t_allocations;
}

void TraceAllocationSites(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: done here, outside any count.
        void* warm[4];
        backtrace(warm, 4);
        g_frameThread = std::this_thread::get_id();
    }
    g_tracing.store(on, std::memory_order_relaxed);
}

void EndTracedFrame(bool counted) {
    g_tracing.store(false, std::memory_order_relaxed);
    const int held = std::min(g_heldCount.load(std::memory_order_relaxed), HELD_SLOTS);
    for (int i = 0; i < held; ++i) {
        if (!g_held[i].ready.load(std::memory_order_acquire)) continue;
        if (counted) KeepSite(g_held[i].site);
        g_held[i].ready.store(false, std::memory_order_relaxed);
    }
    g_heldCount.store(0, std::memory_order_relaxed);
}

void PrintAllocationSites(std::FILE* out, int top) {
    std::vector<const Site*> sites;
    for (const Site& s : g_sites)
        if (s.count) sites.push_back(&s);
    std::sort(sites.begin(), sites.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
    if (static_cast<int>(sites.size()) > top) sites.resize(static_cast<std::size_t>(top));
    std::fflush(out);
    for (const Site* s : sites) {
        std::fprintf(out, "%llu allocations %s at:\n", static_cast<unsigned long long>(s->count),
                     s->frameThread ? "on the frame's thread" : "on another thread");
        std::fflush(out);
        backtrace_symbols_fd(const_cast<void* const*>(s->frames), s->depth, fileno(out));
    }
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The table goes to stderr: stdout carries the goal lines only.
    benchmark::ConsoleReporter table;
    table.SetOutputStream(&std::cerr);
    table.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    bench::PrintGoals(stdout, stderr);
    return 0;
}
