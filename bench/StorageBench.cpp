// Latency of a settings write: the mean, and the slowest single write, where a checkpoint landing
// on the caller would show (about 15 ms with SQLite's automatic checkpoints).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/KeyValueStore.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "inkward-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    std::string File(const char* name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

// Writes back to back, cycling through range(0) keys. Writes that never pause leave the checkpoint
// thread no moment to catch up, so once every ~1000 pages a write waits for it; slowest_us shows it.
void BM_KeyValueStoreSetInt(benchmark::State& state) {
    BenchFolder folder;
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::Open(folder.File("settings.db"));
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) keys.push_back("key" + std::to_string(i));

    std::size_t next = 0;
    int value = 0;
    double slowestMicros = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store->SetInt(keys[next], ++value));
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        slowestMicros = std::max(slowestMicros, took.count());
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    state.counters["slowest_us"] = slowestMicros;
}

// Six writes a frame at 60 frames per second, far more than the game makes: checkpoints finish
// between frames, so no write waits for one and slowest_us stays well under a millisecond.
void BM_KeyValueStoreSetIntPerFrame(benchmark::State& state) {
    BenchFolder folder;
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::Open(folder.File("settings.db"));
    int value = 0;
    double slowestMicros = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store->SetInt("hintCount", ++value));
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        slowestMicros = std::max(slowestMicros, took.count());
        state.SetIterationTime(took.count() / 1e6);
        if (value % 6 == 0) std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    state.counters["slowest_us"] = slowestMicros;
}

}  // namespace

BENCHMARK(BM_KeyValueStoreSetInt)->Arg(1)->Arg(256);
BENCHMARK(BM_KeyValueStoreSetIntPerFrame)->UseManualTime()->Iterations(1200);
