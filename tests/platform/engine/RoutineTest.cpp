// Routine waits on the injected clock: scaled, real-time, predicates, fixed steps, nested routines,
// and their end with the owner's deactivation or destruction.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectMemory.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> marks;
    float scaledDone = -1, realDone = -1;
    bool flag = false;

    Routine Scaled(float s) {
        co_await WaitForSeconds{s};
        scaledDone = Time::unscaledTime();
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        realDone = Time::unscaledTime();
    }
    Routine Steps() {
        marks.push_back("first@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        marks.push_back("second@" + std::to_string(Time::frameCount()));
        co_await WaitUntil{[this] { return flag; }};
        marks.push_back("until@" + std::to_string(Time::frameCount()));
        co_await WaitWhile{[this] { return flag; }};
        marks.push_back("while@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        marks.push_back("child-start");
        co_await WaitForSeconds{0.1f};
        marks.push_back("child-end");
    }
    Routine Parent() {
        marks.push_back("parent-start");
        co_await Child();
        marks.push_back("parent-end");
    }
    Routine Instant() {
        marks.push_back("instant");
        co_return;
    }
    Routine CallsInstant() {
        co_await Instant();
        marks.push_back("after-instant@" + std::to_string(Time::frameCount()));
    }
    Routine EndlessChild() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine AwaitsEndless() {
        co_await EndlessChild();
        marks.push_back("never");
    }
    int fixedResumes = 0;
    Routine Fixed() {
        for (;;) {
            co_await WaitForFixedUpdate{};
            ++fixedResumes;
        }
    }
    int ticks = 0;
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine eng;
    Runner* r = eng.CreateGameObject("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    r->StartCoroutine(r->Steps());
    EXPECT_EQ(r->marks, (std::vector<std::string>{"first@0"}));
    eng.Frame(1 / 60.f);
    eng.Frame(1 / 60.f);
    r->flag = true;
    eng.Frame(1 / 60.f);
    r->flag = false;
    eng.Frame(1 / 60.f);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"first@0", "second@1", "until@3", "while@4"}));
}

struct TimedCase {
    float timeScale;
    float scaledSeconds;  // 1 s scaled wait finishes after this much unscaled time (<0: never)
};

class RoutineTimeScaleTest : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(RoutineTimeScaleTest, ScaledWaitsStretchRealTimeWaitsDoNot) {
    Time::SetTimeScale(GetParam().timeScale);
    r->StartCoroutine(r->Scaled(1.0f));
    r->StartCoroutine(r->Real(1.0f));
    eng.RunFor(2.5f, 0.05f);
    EXPECT_NEAR(r->realDone, 1.0f, 0.051f);
    if (GetParam().scaledSeconds < 0) EXPECT_EQ(r->scaledDone, -1);
    else EXPECT_NEAR(r->scaledDone, GetParam().scaledSeconds, 0.051f);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScaleTest,
                         ::testing::Values(TimedCase{1.0f, 1.0f}, TimedCase{0.5f, 2.0f}, TimedCase{0.0f, -1}));

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->marks, (std::vector<std::string>{"parent-start", "child-start"}));
    eng.RunFor(0.2f);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, AChildEndingInItsFirstStepLetsItsCallerGoOnNextFrame) {
    RoutineHandle h = r->StartCoroutine(r->CallsInstant());
    EXPECT_EQ(r->marks, (std::vector<std::string>{"instant"}));
    EXPECT_TRUE(h.IsRunning());
    eng.Frame(0.02f);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"instant", "after-instant@1"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(eng.Routines().Count(), 0u);
}

// Stopping a caller stops the routine it waits on; deactivating the owner ends both; a handle
// stopped twice or after its routine ended does nothing.
TEST_F(RoutineTest, StoppingACallerEndsTheRoutineItAwaits) {
    RoutineHandle h = r->StartCoroutine(r->AwaitsEndless());
    eng.Frame(0.02f);
    EXPECT_EQ(r->ticks, 2);
    EXPECT_EQ(eng.Routines().Count(), 2u);
    r->StopCoroutine(h);
    r->StopCoroutine(h);
    eng.Frame(0.02f);
    EXPECT_EQ(r->ticks, 2);
    EXPECT_EQ(eng.Routines().Count(), 0u);
    EXPECT_TRUE(r->marks.empty());

    r->StartCoroutine(r->AwaitsEndless());
    r->gameObject()->SetActive(false);
    eng.Frame(0.02f);
    EXPECT_EQ(eng.Routines().Count(), 0u);
    EXPECT_TRUE(r->marks.empty());
}

// A routine's frame and status come from the kept object memory: once one routine has come and
// gone, the next of the same kind reuses its blocks.
TEST_F(RoutineTest, EndedRoutinesLeaveTheirMemoryForTheNext) {
    r->StartCoroutine(r->Scaled(0.01f));
    eng.RunFor(0.05f, 0.02f);
    const size_t kept = ObjectMemory::KeptBlocks();
    ASSERT_GE(kept, 2u);
    r->StartCoroutine(r->Scaled(0.01f));
    EXPECT_EQ(ObjectMemory::KeptBlocks(), kept - 2);
    eng.RunFor(0.05f, 0.02f);
    EXPECT_EQ(ObjectMemory::KeptBlocks(), kept);
}

// A pass reads the frames one after another: routines started together have theirs side by side
// in the order they started, on whole cache lines, apart from the objects made with them, even
// where routines before them ended in another order.
TEST_F(RoutineTest, RoutinesStartedTogetherHaveTheirFramesSideBySide) {
    for (int i = 0; i < 6; ++i) r->StartCoroutine(r->Forever());
    r->StopAllCoroutines();
    eng.Frame(0.02f);
    std::vector<std::uintptr_t> frames;
    for (int i = 0; i < 6; ++i) {
        auto* beside = eng.CreateGameObject("beside")->AddComponent<Runner>();
        const RoutineHandle h = beside->StartCoroutine(beside->Forever());
        frames.push_back(reinterpret_cast<std::uintptr_t>(h.Status()->handle.address()));
    }
    const std::uintptr_t block = frames[1] - frames[0];
    EXPECT_EQ(frames[0] % 64, 0u);
    EXPECT_EQ(block % 64, 0u);
    EXPECT_LT(frames[0], frames[1]);
    for (size_t i = 2; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], block) << i;
}

TEST_F(RoutineTest, FixedUpdateWaitsResumeOncePerFixedStep) {
    r->StartCoroutine(r->Fixed());
    eng.RunFor(1.0f, 0.01f);
    EXPECT_EQ(r->fixedResumes, 50);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    r->StartCoroutine(r->Forever());
    eng.Frame(0.02f);
    EXPECT_EQ(r->ticks, 2);
    r->SetEnabled(false);
    eng.Frame(0.02f);
    EXPECT_EQ(r->ticks, 3) << "a disabled behaviour's routine goes on";
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    eng.Frame(0.02f);
    r->gameObject()->SetActive(true);
    eng.Frame(0.02f);
    EXPECT_EQ(r->ticks, 3) << "deactivation ended the routine for good";
    EXPECT_EQ(eng.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndDestroyEndRoutines) {
    RoutineHandle h = r->StartCoroutine(r->Forever());
    EXPECT_TRUE(h.IsRunning());
    r->StopCoroutine(h);
    eng.Frame(0.02f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(r->ticks, 1);
    r->StartCoroutine(r->Forever());
    Destroy(r->gameObject());
    eng.Frame(0.02f);
    eng.Frame(0.02f);
    EXPECT_EQ(eng.Routines().Count(), 0u);
}

// A routine that stops itself, or switches its own object off, inside its step and then waits
// again never runs another step, whatever it waits on: in its first step (run at the start, outside
// the frame's pass) or in a later one (with several fixed steps in the frame).
class SelfStopper : public Behaviour {
public:
    RoutineHandle self;
    int steps = 0, stopAt = 1;
    bool deactivate = false;
    bool fixed = false;
    Routine Run() {
        for (;;) {
            ++steps;
            if (steps == stopAt) {
                if (deactivate)
                    gameObject()->SetActive(false);
                else
                    StopCoroutine(self);
            }
            if (fixed)
                co_await WaitForFixedUpdate{};
            else
                co_await NextFrame{};
        }
    }
};

TEST_F(RoutineTest, ARoutineStoppedInsideItsOwnStepNeverStepsAgain) {
    struct Case {
        int stopAt;  // the first step has no handle yet to stop itself with
        bool deactivate;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{2, true}})
        for (const bool fixed : {false, true}) {
            auto* s = eng.CreateGameObject("stopper")->AddComponent<SelfStopper>();
            s->stopAt = c.stopAt;
            s->deactivate = c.deactivate;
            s->fixed = fixed;
            s->self = s->StartCoroutine(s->Run());
            for (int i = 0; i < 4; ++i) eng.Frame(0.1f);
            EXPECT_EQ(s->steps, c.stopAt) << "stop at " << c.stopAt << ", deactivate " << c.deactivate << ", fixed "
                                          << fixed;
            EXPECT_FALSE(s->self.IsRunning());
            EXPECT_EQ(eng.Routines().Count(), 0u);
        }
}

// Waiting for the next frame resumes in the frame after the wait began, wherever the wait began:
// before the frame loop, in an Update (before the frame's pass), in a fixed step (before it), in a
// routine started by another during the pass (after it), and in a step of the pass itself.
class FrameWaiter : public Behaviour {
public:
    enum class From { Outside, Update, FixedStep, StartedInPass, Pass } from = From::Outside;
    std::vector<long> waitedIn, resumedIn;
    bool startInUpdate = false;
    void Update() override {
        if (!startInUpdate) return;
        startInUpdate = false;
        StartCoroutine(Waits());
    }
    Routine Waits() {
        if (from == From::FixedStep) co_await WaitForFixedUpdate{};
        if (from == From::Pass) co_await NextFrame{};
        for (int i = 0; i < 2; ++i) {
            waitedIn.push_back(Time::frameCount());
            co_await NextFrame{};
            resumedIn.push_back(Time::frameCount());
        }
    }
    Routine Starter() {
        co_await NextFrame{};
        StartCoroutine(Waits());
    }
};

TEST_F(RoutineTest, NextFrameResumesInTheFrameAfterTheWaitBegan) {
    using From = FrameWaiter::From;
    for (const From from : {From::Outside, From::Update, From::FixedStep, From::StartedInPass, From::Pass}) {
        auto* w = eng.CreateGameObject("waiter")->AddComponent<FrameWaiter>();
        w->from = from;
        if (from == From::Update)
            w->startInUpdate = true;
        else if (from == From::StartedInPass)
            w->StartCoroutine(w->Starter());
        else
            w->StartCoroutine(w->Waits());
        for (int i = 0; i < 6; ++i) eng.Frame(0.02f);
        ASSERT_EQ(w->resumedIn.size(), 2u) << static_cast<int>(from);
        for (size_t k = 0; k < 2; ++k) EXPECT_EQ(w->resumedIn[k], w->waitedIn[k] + 1) << static_cast<int>(from);
        Destroy(w->gameObject());
    }
}

// Clearing the scheduler from inside a step (the engine going away under a routine): every routine
// ends, the ones whose steps are on the stack (a caller and the child it starts) once their steps
// have returned, the ones later in the pass before their turn, and nothing runs again.
class Clearer : public Behaviour {
public:
    int ticks = 0, childSteps = 0;
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine ChildThatClears() {
        for (;;) {
            if (++childSteps == 1) Engine::Current().Routines().Clear();
            co_await NextFrame{};
        }
    }
    Routine Caller() {
        co_await NextFrame{};
        co_await ChildThatClears();
        ++ticks;
    }
};

TEST_F(RoutineTest, ClearingInsideAStepEndsEveryRoutineSafely) {
    auto* c = eng.CreateGameObject("clearer")->AddComponent<Clearer>();
    for (int i = 0; i < 3; ++i) c->StartCoroutine(c->Tick());
    c->StartCoroutine(c->Caller());
    for (int i = 0; i < 3; ++i) c->StartCoroutine(c->Tick());
    EXPECT_EQ(c->ticks, 6);
    eng.Frame(0.02f);  // the caller starts the child, whose first step clears
    EXPECT_EQ(c->childSteps, 1);
    EXPECT_EQ(c->ticks, 6 + 3) << "the three after the caller were cleared before their turn";
    for (int i = 0; i < 3; ++i) eng.Frame(0.02f);
    EXPECT_EQ(c->childSteps, 1);
    EXPECT_EQ(c->ticks, 9) << "the caller never went on";
    EXPECT_EQ(eng.Routines().Count(), 0u);
    c->StartCoroutine(c->Tick());  // the scheduler still works
    eng.Frame(0.02f);
    EXPECT_EQ(c->ticks, 11);
}

TEST_F(RoutineTest, StartOnInactiveObjectDoesNothing) {
    r->gameObject()->SetActive(false);
    RoutineHandle h = r->StartCoroutine(r->Forever());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(r->ticks, 0);
}

// Routines started and stopped by other routines while the scheduler resumes them: the list grows
// under the pass (new ones wait for the next frame) and stopped ones are swept afterwards.
class Crowd : public Behaviour {
public:
    int ticks = 0, spawnedTicks = 0;
    RoutineHandle victim;
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Spawned() {
        for (;;) {
            ++spawnedTicks;
            co_await NextFrame{};
        }
    }
    Routine Spawner() {
        co_await NextFrame{};
        for (int i = 0; i < 200; ++i) StartCoroutine(Spawned());
        StopCoroutine(victim);
        StopCoroutine(victim);
    }
};

TEST_F(RoutineTest, RoutinesStartedAndStoppedDuringThePassAreSafe) {
    auto* c = eng.CreateGameObject("crowd")->AddComponent<Crowd>();
    c->StartCoroutine(c->Spawner());
    c->victim = c->StartCoroutine(c->Tick());
    for (int i = 0; i < 3; ++i) c->StartCoroutine(c->Tick());
    EXPECT_EQ(c->ticks, 4);
    eng.Frame(0.02f);  // the spawner starts 200 (each runs its first step) and stops the victim
    EXPECT_EQ(c->spawnedTicks, 200);
    EXPECT_EQ(c->ticks, 4 + 3);
    EXPECT_FALSE(c->victim.IsRunning());
    eng.Frame(0.02f);
    EXPECT_EQ(c->spawnedTicks, 400);
    EXPECT_EQ(c->ticks, 4 + 3 + 3);
    EXPECT_EQ(eng.Routines().Count(), 203u);
    c->gameObject()->SetActive(false);
    eng.Frame(0.02f);
    EXPECT_EQ(eng.Routines().Count(), 0u);
}

}  // namespace
