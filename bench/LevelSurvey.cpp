/*
 * Plays the levels headlessly to rank them by physics load and to count allocations made while
 * hazards run. PlayOnce drives one level frame by frame: a probe hooked into its physics world
 * sums the load step by step, while allocation counters are read around each frame. Play gathers
 * the facts of each level and picks the busiest and typical from those that were decided.
 * LevelSurvey runs this once and hands out the same result afterwards.
 */
#include "bench/LevelSurvey.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/Goals.h"
#include "bench/LevelPlay.h"
#include "platform/physics/PhysicsWorld.h"

namespace bench {

namespace {

struct LoadProbe {
    const LevelPlay* play = nullptr;
    double sum = 0;
    int steps = 0;
    static void OnStep(void* self, b2World& world) {
        auto* p = static_cast<LoadProbe*>(self);
        if (!p->play->released()) return;
        p->sum += world.GetBodyCount() + world.GetContactCount();
        ++p->steps;
    }
};

LevelFacts PlayOnce(int level, bool traceSites) {
    LevelFacts facts;
    facts.level = level;
    LevelPlay play(level);
    // A level that does not come up stays in the list with played false, which keeps it out of the
    // ranking.
    if (!play.ok()) return facts;
    LoadProbe probe;
    probe.play = &play;
    play.physics().SetStepProbe(&LoadProbe::OnStep, &probe);
    for (;;) {
        // Read before the frame, while decided() is read after it: the frame in which the release
        // happens still sees false here, and the deciding frame is dropped by the later test.
        const bool hazards = play.released();
        if (hazards && traceSites) TraceAllocationSites(true);
        const std::uint64_t before = Allocations(), beforeHere = ThreadAllocations();
        const bool ran = play.Frame();
        const std::uint64_t made = Allocations() - before, madeHere = ThreadAllocations() - beforeHere;
        const bool counted = ran && hazards && !play.decided();
        EndTracedFrame(counted);
        if (!ran) break;
        if (counted) {
            ++facts.hazardFrames;
            facts.hazardAllocations += made;
            facts.hazardFrameThreadAllocations += madeHere;
        }
    }
    // The probe is declared after play and so is destroyed first; the world must not keep a
    // pointer to it.
    play.physics().SetStepProbe(nullptr, nullptr);
    facts.played = play.decided();
    facts.load = probe.steps ? probe.sum / probe.steps : 0;
    return facts;
}

Survey Play() {
    Survey survey;
    const char* sites = std::getenv("INKWARD_BENCH_ALLOCATION_SITES");
    // Unset, empty or starting with 0 means off.
    const bool traceSites = sites && *sites && *sites != '0';
    for (int level : ExistingLevels()) survey.levels.push_back(PlayOnce(level, traceSites));
    if (traceSites) PrintAllocationSites(stderr, 150);
    std::vector<const LevelFacts*> played;
    for (const LevelFacts& f : survey.levels)
        if (f.played) played.push_back(&f);
    if (played.empty()) return survey;
    // Stable, so levels of equal load keep the order in which they were played.
    std::stable_sort(played.begin(), played.end(),
                     [](const LevelFacts* a, const LevelFacts* b) { return a->load < b->load; });
    // Lower middle by index: 4 played levels give index 1, 5 give index 2.
    survey.typical = played[(played.size() - 1) / 2]->level;
    const double top = played.back()->load;
    // With loads 5, 9, 9, back() is the last of the tie; scanning from the front finds the first.
    for (const LevelFacts* f : played)
        if (f->load == top) {
            survey.busiest = f->level;
            break;
        }
    std::fprintf(stderr, "levels surveyed: %zu played, busiest %d (load %.1f), typical %d (load %.1f)\n",
                 played.size(), survey.busiest, top, survey.typical, played[(played.size() - 1) / 2]->load);
    return survey;
}

}  // namespace

const Survey& LevelSurvey() {
    static const Survey survey = Play();
    return survey;
}

}  // namespace bench
