// Resuming a routine against calling a virtual function, at 1,000 of each: 1,000 behaviours each run
// a routine that counts and waits for the next frame, resumed by the engine's routine scheduler,
// and the same 1,000 behaviours are called through their virtual Update, which counts. The two are
// timed in turn every frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/Goals.h"
#include "bench/LevelPlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace bench {

// Both measured paths add to the same count, so one sum at the end shows whether each resume and
// each call really took place.
class Counter : public engine::Behaviour {
public:
    long count = 0;
    void Update() override { ++count; }
    // Update is called by hand in the timed part. An extra call from the engine's frame would also
    // break the exact total checked at the end.
    bool UsesFrameCallbacks() const override { return false; }
    // Counts before it waits, so a routine has already counted once when it reaches its first
    // wait; each later resume adds one more.
    engine::Routine Count() {
        for (;;) {
            ++count;
            co_await engine::NextFrame{};
        }
    }
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ROUTINES = 1000;
constexpr int FRAMES = 3000;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_RoutineResumeVsVirtualCall(benchmark::State& state) {
    PrepareGameProcess();
    for (auto _ : state) {
        auto eng = std::make_unique<engine::Engine>();
        std::vector<engine::Behaviour*> counters;
        // A scheduler of the benchmark's own, resumed by hand, so that ResumeFrame can be timed
        // apart from the rest of the engine's frame.
        engine::RoutineScheduler routines;
        for (int i = 0; i < ROUTINES; ++i) {
            auto* c = eng->CreateGameObject("counter")->AddComponent<Counter>();
            counters.push_back(c);
            routines.Start(c, c->Count().Release());
        }
        std::vector<double> resumeTimes, callTimes;
        resumeTimes.reserve(FRAMES);
        callTimes.reserve(FRAMES);
        for (int frame = 0; frame < FRAMES; ++frame) {
            // Outside both timed spans, which begin at a.
            eng->Frame(1.0f / 60.0f);
            const auto a = Clock::now();
            routines.ResumeFrame();
            const auto b = Clock::now();
            // Called through the base pointer to go through virtual dispatch.
            for (engine::Behaviour* c : counters) c->Update();
            const auto c = Clock::now();
            resumeTimes.push_back(Seconds(a, b));
            callTimes.push_back(Seconds(b, c));
        }
        long total = 0;
        for (engine::Behaviour* c : counters) total += static_cast<Counter*>(c)->count;
        // Each counter gets FRAMES resumes, FRAMES calls and the one count from its start: 2 *
        // 1000 * 3000 + 1000 = 6,001,000.
        if (total != 2L * ROUTINES * FRAMES + ROUTINES) {
            state.SkipWithError("a routine or a call was skipped");
            return;
        }
        // A sample covers all 1,000 counters, so a median frame of 2 us comes to 2 ns a resume.
        const double resume = Median(resumeTimes) / ROUTINES, call = Median(callTimes) / ROUTINES;
        char note[128];
        std::snprintf(note, sizeof note, "%.2f ns a resume, %.2f ns a virtual call (median frame of %d)", resume * 1e9,
                      call * 1e9, FRAMES);
        Record("G5", "routine resume / virtual call, 1,000 routines", Bound::AtMost, 1.5, resume / call, note);
        state.counters["ratio"] = resume / call;
        // The routines run on their Counter's members, so they are dropped while the engine still
        // holds those objects.
        routines.Clear();
    }
}
BENCHMARK(BM_RoutineResumeVsVirtualCall)->Iterations(1)->Repetitions(Runs(3))->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
