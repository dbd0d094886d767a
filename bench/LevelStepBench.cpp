// The engine's cost over Box2D on real levels of the game, side by side: the level is played by its
// guide line, and after every fixed step of the engine the same bodies take one bare b2World::Step
// in a world that follows the engine's (BareWorld). Each step and each frame is timed on both sides.
//
// A play is deterministic, so step i of one play is the same work as step i of the next: each
// side's time of a step is the least of its times over several plays, which leaves out what other
// processes on the machine cost it. From those:
// - fixed step: the engine's fixed step (FixedUpdate of every behaviour, transforms pushed, the
//   world stepped with the engine's contact listener and filter, bodies pulled, contacts delivered,
//   fixed-step routines) over the bare step, mean and 99th percentile of all the play's steps;
// - headless: simulated seconds per wall second of the engine's whole frames (input, fixed steps,
//   Update, routines, tweens, LateUpdate, rendering to the null backend, end of frame) over those
//   of the bare steps alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BareWorld.h"
#include "bench/Goals.h"
#include "bench/LevelPlay.h"
#include "bench/LevelSurvey.h"
#include "platform/physics/PhysicsWorld.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int PLAYS = 5;

// One play timed step by step and frame by frame.
struct TimedPlay {
    std::vector<double> stepEngine, stepBare, frameEngine, frameBare;
    std::vector<int> stepContacts;
    std::vector<int> stepReleased;
    long corrections = 0;
};

class SideBySide {
public:
    explicit SideBySide(LevelPlay& play) : _play(play) {
        _out.stepEngine.reserve(8192);
        _out.stepBare.reserve(8192);
        _out.stepContacts.reserve(8192);
        _out.stepReleased.reserve(8192);
        _out.frameEngine.reserve(8192);
        _out.frameBare.reserve(8192);
        play.engine().SetFixedStepProbe(&SideBySide::OnFixedStep, this);
        play.physics().SetStepProbe(&SideBySide::OnWorldStep, this);
    }
    ~SideBySide() {
        _play.engine().SetFixedStepProbe(nullptr, nullptr);
        _play.physics().SetStepProbe(nullptr, nullptr);
    }

    TimedPlay Run() {
        for (;;) {
            _excluded = 0;
            _frameBare = 0;
            const auto start = Clock::now();
            if (!_play.Frame()) break;
            const auto end = Clock::now();
            _out.frameEngine.push_back(Seconds(start, end) - _excluded);
            _out.frameBare.push_back(_frameBare);
        }
        return std::move(_out);
    }

private:
    static void OnFixedStep(void* self, bool begin) {
        auto& s = *static_cast<SideBySide*>(self);
        if (begin) {
            s._probe = 0;
            s._stepStart = Clock::now();
            return;
        }
        const auto end = Clock::now();
        s._out.stepEngine.push_back(Seconds(s._stepStart, end) - s._probe);
        s._out.stepReleased.push_back(s._play.released());
        const auto bareStart = Clock::now();
        s._bare.Step(0.02f);
        const auto bareEnd = Clock::now();
        // The bare side's own changes to its world (bodies and fixtures made, types switched) count
        // with its step: the engine makes the same calls inside its fixed step.
        const double bare = Seconds(bareStart, bareEnd) + s._bare.changeSeconds();
        s._out.stepBare.push_back(bare);
        s._frameBare += bare;
        s._excluded += s._probe + Seconds(end, Clock::now());
    }

    static void OnWorldStep(void* self, b2World& world) {
        auto& s = *static_cast<SideBySide*>(self);
        const auto start = Clock::now();
        s._bare.Mirror(world);
        s._out.corrections += s._bare.corrections();
        s._out.stepContacts.push_back(world.GetContactCount());
        s._probe += Seconds(start, Clock::now());
    }

    LevelPlay& _play;
    BareWorld _bare;
    TimedPlay _out;
    Clock::time_point _stepStart;
    double _probe = 0;
    double _excluded = 0;
    double _frameBare = 0;
};

// The least of each index over the plays (the plays are cut to the shortest).
std::vector<double> LeastPerIndex(const std::vector<TimedPlay>& plays, std::vector<double> TimedPlay::*series) {
    size_t n = (plays.front().*series).size();
    for (const TimedPlay& p : plays) n = std::min(n, (p.*series).size());
    std::vector<double> least(n);
    for (size_t i = 0; i < n; ++i) {
        least[i] = (plays.front().*series)[i];
        for (const TimedPlay& p : plays) least[i] = std::min(least[i], (p.*series)[i]);
    }
    return least;
}

double Sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
}

void MeasureLevel(benchmark::State& state, const char* which, int level) {
    if (level <= 0) {
        state.SkipWithError("no level was played");
        return;
    }
    for (auto _ : state) {
        std::vector<TimedPlay> plays;
        for (int k = 0; k < PLAYS; ++k) {
            LevelPlay play(level);
            if (!play.ok()) {
                state.SkipWithError("the level did not come up");
                return;
            }
            SideBySide timer(play);
            plays.push_back(timer.Run());
        }
        bool deterministic = true;
        for (const TimedPlay& p : plays) deterministic = deterministic && p.stepContacts == plays.front().stepContacts;

        const std::vector<double> engineSteps = LeastPerIndex(plays, &TimedPlay::stepEngine);
        const std::vector<double> bareSteps = LeastPerIndex(plays, &TimedPlay::stepBare);
        const std::vector<double> engineFrames = LeastPerIndex(plays, &TimedPlay::frameEngine);
        const std::vector<double> bareFrames = LeastPerIndex(plays, &TimedPlay::frameBare);
        const double meanEngine = Sum(engineSteps) / static_cast<double>(engineSteps.size());
        const double meanBare = Sum(bareSteps) / static_cast<double>(bareSteps.size());
        const double p99Engine = Percentile(engineSteps, 99), p99Bare = Percentile(bareSteps, 99);
        const double headless = Sum(bareFrames) / Sum(engineFrames);
        if (const char* csv = std::getenv("INKWARD_BENCH_STEPS_CSV")) {
            // For a closer look: the least times of every step and of every frame of the play.
            if (std::FILE* f = std::fopen((std::string(csv) + "-" + std::to_string(level) + ".csv").c_str(), "w")) {
                std::fprintf(f, "step,engine_us,bare_us,contacts,released\n");
                for (size_t i = 0; i < engineSteps.size(); ++i)
                    std::fprintf(f, "%zu,%.2f,%.2f,%d,%d\n", i, engineSteps[i] * 1e6, bareSteps[i] * 1e6,
                                 plays.front().stepContacts[i], plays.front().stepReleased[i]);
                std::fclose(f);
            }
            if (std::FILE* f = std::fopen((std::string(csv) + "-" + std::to_string(level) + "-frames.csv").c_str(), "w")) {
                std::fprintf(f, "frame,engine_us,bare_us\n");
                for (size_t i = 0; i < engineFrames.size(); ++i)
                    std::fprintf(f, "%zu,%.2f,%.2f\n", i, engineFrames[i] * 1e6, bareFrames[i] * 1e6);
                std::fclose(f);
            }
        }

        const std::string name = std::string(which) + " level (" + std::to_string(level) + ")";
        char note[256];
        std::snprintf(note, sizeof note,
                      "%zu steps, %zu frames: step %.1f / %.1f us mean, %.1f / %.1f us p99; frame %.1f us; "
                      "%ld pose corrections%s",
                      engineSteps.size(), engineFrames.size(), meanEngine * 1e6, meanBare * 1e6, p99Engine * 1e6,
                      p99Bare * 1e6, Sum(engineFrames) / static_cast<double>(engineFrames.size()) * 1e6,
                      plays.front().corrections, deterministic ? "" : "; the plays differed");
        Record("G1", name + ": fixed step / bare Step, mean", Bound::AtMost, 1.10, meanEngine / meanBare, note);
        Record("G1", name + ": fixed step / bare Step, p99", Bound::AtMost, 1.25, p99Engine / p99Bare);
        Record("G2", name + ": headless sim s per wall s / bare Box2D's", Bound::AtLeast, 0.9, headless);
        state.counters["mean_ratio"] = meanEngine / meanBare;
        state.counters["p99_ratio"] = p99Engine / p99Bare;
        state.counters["headless_ratio"] = headless;
    }
}

void BM_BusiestLevelSteps(benchmark::State& state) { MeasureLevel(state, "busiest", LevelSurvey().busiest); }
void BM_TypicalLevelSteps(benchmark::State& state) { MeasureLevel(state, "typical", LevelSurvey().typical); }
BENCHMARK(BM_BusiestLevelSteps)->Iterations(1)->Repetitions(Runs(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypicalLevelSteps)->Iterations(1)->Repetitions(Runs(3))->Unit(benchmark::kMillisecond);

// Allocations while the hazards run, on every level (the survey counts them). The lines count every
// thread's (the ad networks' own threads answer while the frames run); the note says how many of
// them the thread running the frames made.
void BM_HazardFrameAllocations(benchmark::State& state) {
    for (auto _ : state) {
        const Survey& survey = LevelSurvey();
        const LevelFacts* worst = nullptr;
        std::uint64_t allocations = 0, onFrameThread = 0;
        long frames = 0;
        for (const LevelFacts& f : survey.levels) {
            if (!f.played || f.hazardFrames == 0) continue;
            allocations += f.hazardAllocations;
            onFrameThread += f.hazardFrameThreadAllocations;
            frames += f.hazardFrames;
            const double perFrame = static_cast<double>(f.hazardAllocations) / f.hazardFrames;
            if (!worst || perFrame > static_cast<double>(worst->hazardAllocations) / worst->hazardFrames) worst = &f;
        }
        if (!worst) {
            state.SkipWithError("no level was played");
            return;
        }
        const double worstPerFrame = static_cast<double>(worst->hazardAllocations) / worst->hazardFrames;
        char note[200];
        std::snprintf(note, sizeof note,
                      "%llu allocations (%llu on the frame's thread) in %ld hazard frames of %zu levels; "
                      "worst level %d",
                      static_cast<unsigned long long>(allocations),
                      static_cast<unsigned long long>(onFrameThread), frames, survey.levels.size(),
                      worst->level);
        Record("G5", "allocations per frame while hazards run, all levels", Bound::AtMost, 0,
               frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0, note);
        Record("G5", "allocations per frame while hazards run, worst level", Bound::AtMost, 0, worstPerFrame);
    }
}
BENCHMARK(BM_HazardFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench

namespace bench {

namespace {

// For a profiler: INKWARD_BENCH_PROFILE_LEVEL=N adds this, which plays level N twenty times (or
// INKWARD_BENCH_PROFILE_PLAYS times) without any probe (run it alone with --benchmark_filter=Profile).
void BM_ProfileLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const char* plays = std::getenv("INKWARD_BENCH_PROFILE_PLAYS");
        const int count = plays && std::atoi(plays) > 0 ? std::atoi(plays) : 20;
        for (int k = 0; k < count; ++k) {
            LevelPlay play(level);
            while (play.Frame()) {
            }
        }
    }
}

const bool g_profileRegistered = [] {
    const char* level = std::getenv("INKWARD_BENCH_PROFILE_LEVEL");
    if (level && std::atoi(level) > 0)
        benchmark::RegisterBenchmark("BM_ProfileLevel", BM_ProfileLevel)->Arg(std::atoi(level))->Iterations(1);
    return true;
}();

}  // namespace

}  // namespace bench
