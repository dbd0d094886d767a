// A settings write on the caller's thread against a bare SQLite upsert in WAL mode (the same table
// and statement, synchronous=NORMAL, SQLite's own automatic checkpoints), written in turn: 5,000
// writes each, one of each every `gap` microseconds, cycling over a handful of keys as the game's
// settings do. The slowest store write shows whether a checkpoint or a lock ever waits on the
// caller.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/Goals.h"
#include "platform/storage/KeyValueStore.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WRITES = 5000;
constexpr int KEYS = 16;
// 200 writes over 16 keys touch each key at least 12 times, so the rows exist before timing starts
// and the timed upserts take the update path.
constexpr int WARM_WRITES = 200;

// Owns a uniquely named directory and deletes it with its contents at the end of its scope.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "inkward-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string; on failure the
        // path stays empty and the destructor has nothing to remove.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        // The overload taking an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    std::string File(const char* name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

// The baseline: one connection and one statement prepared ahead, so Write pays for binding,
// stepping and resetting but not for parsing SQL.
class BareUpsert {
public:
    explicit BareUpsert(const std::string& file) {
        // NOMUTEX leaves out the connection's own lock, so only one thread at a time may use it;
        // here that is the benchmark's thread.
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_exec(_db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                     "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                     "value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(_db,
                           "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &_upsert, nullptr);
    }
    ~BareUpsert() {
        // The statement goes before its connection: close_v2 would otherwise keep the connection
        // open until the last statement is finalized.
        sqlite3_finalize(_upsert);
        sqlite3_close_v2(_db);
    }
    bool Write(const std::string& key, int value) {
        // SQLITE_STATIC makes no copy, so key must stay alive and unchanged through the step; the
        // next call binds again before stepping.
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(_upsert, 2, 1);
        sqlite3_bind_int(_upsert, 3, value);
        // No transaction is open around it, so the step commits by itself and the measured time
        // includes that commit.
        const bool done = sqlite3_step(_upsert) == SQLITE_DONE;
        // A stepped statement must be reset before it can be bound again. The result is saved
        // first, since the return value reports the step.
        sqlite3_reset(_upsert);
        return done;
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
};

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void BM_SettingsWriteVsBareUpsert(benchmark::State& state) {
    const auto gap = std::chrono::microseconds(state.range(0));
    for (auto _ : state) {
        // Declared before the store and the bare connection, so it is destroyed after them and the
        // folder is removed once both are gone.
        TempFolder folder;
        auto store = engine::KeyValueStore::Open(folder.File("settings.db"));
        BareUpsert bare(folder.File("bare.db"));
        std::vector<std::string> keys;
        for (int k = 0; k < KEYS; ++k) keys.push_back("setting" + std::to_string(k));
        for (int i = 0; i < WARM_WRITES; ++i) {
            store->SetInt(keys[static_cast<size_t>(i % KEYS)], i);
            bare.Write(keys[static_cast<size_t>(i % KEYS)], i);
        }
        std::vector<double> storeMicros, bareMicros;
        storeMicros.reserve(WRITES);
        bareMicros.reserve(WRITES);
        bool failed = false;
        // Failures are only collected here and judged after the loop. The |= does not
        // short-circuit, so the write still runs after an earlier failure. The end time is taken
        // before push_back runs, and the vector is reserved in full, so bookkeeping stays out of
        // the sample.
        auto timeStore = [&](int i) {
            const auto start = Clock::now();
            failed |= !store->SetInt(keys[static_cast<size_t>(i % KEYS)], i);
            storeMicros.push_back(Micros(start, Clock::now()));
        };
        auto timeBare = [&](int i) {
            const auto start = Clock::now();
            failed |= !bare.Write(keys[static_cast<size_t>(i % KEYS)], i);
            bareMicros.push_back(Micros(start, Clock::now()));
        };
        for (int i = 0; i < WRITES; ++i) {
            // Which goes first alternates, so neither always finds the disk just written by the other.
            if (i % 2) {
                timeStore(i);
                timeBare(i);
            } else {
                timeBare(i);
                timeStore(i);
            }
            // Sleeps once per pair, outside both samples. At a gap of 1000 us the 5,000 turns take
            // at least 5 seconds.
            if (gap.count() > 0) std::this_thread::sleep_for(gap);
        }
        if (failed) {
            state.SkipWithError("a write failed");
            return;
        }
        const double storeMedian = Median(storeMicros), bareMedian = Median(bareMicros);
        // With 5,000 samples about 50 lie above the 99th percentile, so a single stall hardly
        // moves it; the worst value below is where one shows.
        const double storeP99 = Percentile(storeMicros, 99), bareP99 = Percentile(bareMicros, 99);
        const double storeWorst = Percentile(storeMicros, 100), bareWorst = Percentile(bareMicros, 100);
        char note[200];
        std::snprintf(note, sizeof note,
                      "store / bare: median %.1f / %.1f us, p99 %.1f / %.1f us, worst %.0f / %.0f us (%d writes, "
                      "one each %lld us)",
                      storeMedian, bareMedian, storeP99, bareP99, storeWorst, bareWorst, WRITES,
                      static_cast<long long>(gap.count()));
        Record("G4", "settings write / bare WAL upsert, median", Bound::AtMost, 1.5, storeMedian / bareMedian, note);
        Record("G4", "settings write / bare WAL upsert, p99", Bound::AtMost, 2.0, storeP99 / bareP99);
        // Divided by the bare median, not the bare worst, so one slow bare write cannot loosen the
        // bound: at a bare median of 10 us, the slowest store write may take 500 us.
        Record("G4", "slowest settings write / bare median", Bound::AtMost, 50, storeWorst / bareMedian);
        state.counters["median_ratio"] = storeMedian / bareMedian;
        state.counters["p99_ratio"] = storeP99 / bareP99;
        state.counters["worst_over_bare_median"] = storeWorst / bareMedian;
    }
}
// The argument is the gap in microseconds. A single iteration already holds all the writes and
// records its own ratios, so repetitions supply further samples.
BENCHMARK(BM_SettingsWriteVsBareUpsert)->Arg(1000)->Iterations(1)->Repetitions(Runs(3))->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
