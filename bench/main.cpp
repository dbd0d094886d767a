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

#include "bench/Goals.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

// Call sites, by the return addresses of the few frames above operator new. A fixed table: the
// counting must not allocate.
constexpr int SITE_FRAMES = 6;
constexpr int SITE_SLOTS = 4096;
struct Site {
    void* frames[SITE_FRAMES];
    int depth;
    std::uint64_t count;
};
Site g_sites[SITE_SLOTS];
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

void NoteSite() {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[SITE_FRAMES + 2];
    const int depth = backtrace(frames, SITE_FRAMES + 2) - 2;
    if (depth > 0) {
        std::uintptr_t hash = 0;
        for (int i = 0; i < depth; ++i) hash = hash * 31 + reinterpret_cast<std::uintptr_t>(frames[i + 2]);
        for (int probe = 0; probe < SITE_SLOTS; ++probe) {
            Site& s = g_sites[(hash + static_cast<std::uintptr_t>(probe)) % SITE_SLOTS];
            if (s.count == 0) {
                std::copy(frames + 2, frames + 2 + depth, s.frames);
                s.depth = depth;
            } else if (s.depth != depth || !std::equal(frames + 2, frames + 2 + depth, s.frames)) {
                continue;
            }
            ++s.count;
            break;
        }
    }
    t_inTrace = false;
}

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) NoteSite();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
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

void TraceAllocationSites(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: done here, outside any count.
        void* warm[4];
        backtrace(warm, 4);
    }
    g_tracing.store(on, std::memory_order_relaxed);
}

void PrintAllocationSites(std::FILE* out, int top) {
    std::vector<const Site*> sites;
    for (const Site& s : g_sites)
        if (s.count) sites.push_back(&s);
    std::sort(sites.begin(), sites.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
    if (static_cast<int>(sites.size()) > top) sites.resize(static_cast<std::size_t>(top));
    std::fflush(out);
    for (const Site* s : sites) {
        std::fprintf(out, "%llu allocations at:\n", static_cast<unsigned long long>(s->count));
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
