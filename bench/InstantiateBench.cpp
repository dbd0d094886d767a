// What Instantiate costs for the templates a level makes while it plays: the drawn line's, a fired
// bullet's, a rain drop's and an explosion's, copied into the game scene of a loaded level in
// batches and destroyed again. Informational (no goal): each row gives nanoseconds per Instantiate
// (the copy, Awake and OnEnable: bodies and colliders entering the world) and per destroy (the
// end-of-frame removal, over a frame that removes nothing).
//
// For instruction counts, run one row under callgrind with collection on the batch only
// (valgrind --tool=callgrind --toggle-collect='bench::*InstantiateBatch*' inkward_bench
// --benchmark_filter=BM_Instantiate/Line) and divide the instructions collected by the row's
// iterations times BATCH.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/LevelPlay.h"
#include "game/core/DataPlayer.h"
#include "game/core/IW_GameManager.h"
#include "game/core/SceneNames.h"
#include "game/shell/GameRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// The typical level of the survey when this was written; any level with hazards would do.
constexpr int LEVEL = 147;
constexpr int BATCH = 64;
constexpr int ROUNDS = 200;
constexpr float FRAME = 1.0f / 60.0f;

double Nanoseconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::nano>(b - a).count();
}

[[gnu::noinline]] void InstantiateBatch(const engine::Template& templ,
                                        std::vector<engine::GameObject*>& made) {
    for (int i = 0; i < BATCH; ++i)
        made.push_back(engine::Instantiate(templ, engine::Vector3(0.05f * static_cast<float>(i), 30, 0), {}));
}

void BM_Instantiate(benchmark::State& state, const char* path) {
    PrepareGameProcess();
    GameRuntime runtime;
    DataPlayer::SetLevelIndex(LEVEL);
    DataPlayer::canShowrate = false;
    IW_GameManager::lastBuilt = {};
    engine::Engine& eng = runtime.engine();
    if (!eng.LoadSceneNow(SceneNames::GAME) || !IW_GameManager::lastBuilt.ok) {
        state.SkipWithError("the level did not come up");
        return;
    }
    eng.Frame(FRAME);
    const auto templ = engine::Resources::Load(path);
    if (!templ) {
        state.SkipWithError("the template did not load");
        return;
    }
    // No fixed steps: the copies stay where they are made and the level does not move on.
    engine::Time::SetTimeScale(0);
    std::vector<engine::GameObject*> made;
    made.reserve(BATCH);
    double instantiateNs = 0, destroyNs = 0;
    long copies = 0;
    for (auto _ : state) {
        made.clear();
        const auto start = Clock::now();
        InstantiateBatch(*templ, made);
        const auto end = Clock::now();
        for (engine::GameObject* o : made) engine::Destroy(o);
        const auto removeStart = Clock::now();
        eng.Frame(FRAME);
        const auto removeEnd = Clock::now();
        eng.Frame(FRAME);
        const auto idleEnd = Clock::now();
        state.SetIterationTime(Nanoseconds(start, end) * 1e-9);
        instantiateNs += Nanoseconds(start, end);
        destroyNs += Nanoseconds(removeStart, removeEnd) - Nanoseconds(removeEnd, idleEnd);
        copies += BATCH;
    }
    engine::Time::SetTimeScale(1);
    state.counters["ns_per_instantiate"] = instantiateNs / static_cast<double>(copies);
    state.counters["ns_per_destroy"] = destroyNs / static_cast<double>(copies);
}

BENCHMARK_CAPTURE(BM_Instantiate, Line, "gameplay/Line")->UseManualTime()->Iterations(ROUNDS);
BENCHMARK_CAPTURE(BM_Instantiate, FiredBullet, "levelobjects/projectiles/FiredBullet")
    ->UseManualTime()
    ->Iterations(ROUNDS);
BENCHMARK_CAPTURE(BM_Instantiate, RainDrop, "levelobjects/creatures/RainDrop")
    ->UseManualTime()
    ->Iterations(ROUNDS);
BENCHMARK_CAPTURE(BM_Instantiate, Explosion, "levelobjects/explosives/Explosion")
    ->UseManualTime()
    ->Iterations(ROUNDS);

}  // namespace

}  // namespace bench
