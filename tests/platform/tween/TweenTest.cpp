// Single tweens on the injected clock: every kind reaches its end value with its ease, loops,
// delays, start values, time scale, kills, destroyed targets and callbacks that kill or start tweens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/engine/Log.h"

using namespace engine;
using tweentest::FRAME;

namespace {

// Steps tweens through a running engine frame by frame and compares animated values, handle states
// and callback records with numbers worked out in advance. A test makes its targets, starts tweens
// through the static Tweens calls, chains options on the returned handle and then advances the
// clock; eight frames of 0.125 s make up the usual one-second tween. Many callbacks capture locals
// of the test by reference, so those tweens have to be finished or killed before the locals go
// away. The small behaviour here gives the destruction test a component field to animate.
class Holder : public Behaviour {
public:
    float value = 0;
    Color tint = Color::white();
};

// Adds nothing to the fixture but gives these tests a suite name of their own. GoogleTest builds a
// new fixture object for each test, so no tween or transform carries over from one to the next.
class TweenTest : public tweentest::TweenFixture {};

TEST_F(TweenTest, EveryKindReachesItsEndValueAndEasesOnTheWay) {
    struct Case {
        const char* name;
        // Start and read are separate functions so that one loop can check position, scale and
        // angles alike, each against the property its tween writes.
        std::function<Tween(Transform*)> start;
        std::function<Vector3(Transform*)> read;
        Vector3 end;
    };
    const std::vector<Case> cases = {
        {"Move",
         [](Transform* t) {
             return Tweens::Move(t, {4, 8, 2}, 1);
         },
         [](Transform* t) { return t->position(); },
         {4, 8, 2}},
        {"MoveX",
         [](Transform* t) { return Tweens::MoveX(t, 4, 1); },
         [](Transform* t) { return t->position(); },
         {4, 0, 0}},
        {"MoveY",
         [](Transform* t) { return Tweens::MoveY(t, 4, 1); },
         [](Transform* t) { return t->position(); },
         {0, 4, 0}},
        {"LocalMove",
         [](Transform* t) {
             return Tweens::LocalMove(t, {4, 4, 0}, 1);
         },
         [](Transform* t) { return t->localPosition(); },
         {4, 4, 0}},
        {"Scale",
         [](Transform* t) { return Tweens::Scale(t, Vector3(5, 3, 1), 1); },
         [](Transform* t) { return t->localScale(); },
         {5, 3, 1}},
        {"ScaleUniform",
         [](Transform* t) { return Tweens::Scale(t, 5.0f, 1); },
         [](Transform* t) { return t->localScale(); },
         {5, 5, 5}},
        {"Rotate",
         [](Transform* t) {
             return Tweens::Rotate(t, {0, 0, 90}, 1);
         },
         [](Transform* t) { return t->eulerAngles(); },
         {0, 0, 90}},
        {"LocalRotate",
         [](Transform* t) {
             return Tweens::LocalRotate(t, {0, 0, 90}, 1);
         },
         [](Transform* t) { return t->localEulerAngles(); },
         {0, 0, 90}},
        {"Path",
         [](Transform* t) {
             return Tweens::Path(t, {{4, 0, 0}, {4, 4, 4}}, 1);
         },
         [](Transform* t) { return t->position(); },
         {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeTransform(c.name);
        // The start is read rather than assumed to be zero, because scale starts at one: Scale to
        // (5, 3, 1) must stand at 1 + 4 * 0.75 = 4 on x half way.
        const Vector3 before = c.read(t);
        Tween tween = c.start(t);
        Frames(4);  // half way: the default out-quad ease has covered three quarters
        const Vector3 mid = c.read(t);
        // A path bends at its waypoint, so the straight line from start to end does not describe
        // its middle. This one goes through (4, 0, 0), and three quarters along its length it is
        // already on the second segment with x at 4, not 3.
        if (std::string(c.name) != "Path") {
            EXPECT_EQ(mid, before + (c.end - before) * 0.75f);
        }
        EXPECT_TRUE(tween.IsPlaying());
        Frames(4);
        EXPECT_EQ(c.read(t), c.end);
        // A tween that finishes is killed by default, which makes its handle inactive.
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, GenericToAnimatesEachValueKind) {
    float f = 0;
    Vector2 v2;
    Vector3 v3;
    Color c = Color::black();
    // The getter supplies the start value and the setter receives each new one. Both capture
    // locals by reference, so the test runs the full eight frames that end all four tweens.
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 2.0f, 1).SetEase(Ease::Linear);
    Tweens::To<Vector2>([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2(2, 4), 1)
        .SetEase(Ease::Linear);
    Tweens::To<Vector3>([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3(2, 4, 8), 1)
        .SetEase(Ease::Linear);
    Tweens::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color(1, 1, 1, 0), 1).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_EQ(v2, Vector2(0.5f, 1));
    EXPECT_EQ(v3, Vector3(0.5f, 1, 2));
    // Two linear frames are a quarter of the way. Alpha runs the other way from the colour
    // channels, from 1 to 0, and so stands at 1 - 0.25 = 0.75.
    EXPECT_EQ(c, Color(0.25f, 0.25f, 0.25f, 0.75f));
    Frames(6);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(c, Color(1, 1, 1, 0));
}

TEST_F(TweenTest, PathRunsThroughWaypointsAtConstantSpeedOrPerSegment) {
    // Segments of length 1 and 3: constant speed spends a quarter of the time on the first.
    Transform* even = MakeTransform("even");
    Transform* perSegment = MakeTransform("perSegment");
    // The waypoints leave out the start: the path begins at the transform's current position, here
    // the origin, and that is what makes the first segment 1 long.
    Tweens::Path(even, {{1, 0, 0}, {1, 3, 0}}, 1).SetEase(Ease::Linear);
    Tweens::Path(perSegment, {{1, 0, 0}, {1, 3, 0}}, 1, PathSpacing::PerSegment).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(even->position(), Vector3(1, 0, 0));
    // Per segment, both segments get half a second whatever their length, so 0.25 s is half of the
    // first one. After 0.5 s this path is at its corner, while the even one has covered 2 of 4
    // units and is 1 up the second segment.
    EXPECT_EQ(perSegment->position(), Vector3(0.5f, 0, 0));
    Frames(2);
    EXPECT_EQ(even->position(), Vector3(1, 1, 0));
    EXPECT_EQ(perSegment->position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, LoopKinds) {
    Transform* restart = MakeTransform("restart");
    Transform* yoyo = MakeTransform("yoyo");
    Transform* incremental = MakeTransform("incremental");
    int restartSteps = 0, restartCompletes = 0, yoyoCompletes = 0;
    Tweens::MoveX(restart, 1, 1)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++restartSteps; })
        .OnComplete([&] { ++restartCompletes; });
    Tweens::MoveX(yoyo, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++yoyoCompletes;
    });
    Tween spin =
        Tweens::Rotate(incremental, {0, 0, 180}, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);

    Frames(10);  // 1.25 s
    // One loop and a quarter are done. Restart is at 0.25 again, yoyo has come back from 1 to
    // 0.75, and incremental has added a quarter of 180 to its first 180, giving 225.
    EXPECT_FLOAT_EQ(restart->position().x, 0.25f);
    EXPECT_FLOAT_EQ(yoyo->position().x, 0.75f);
    EXPECT_FLOAT_EQ(incremental->eulerAngles().z, 225);
    EXPECT_EQ(restartSteps, 1);
    Frames(6);  // 2 s: the yoyo is back at its start and done
    EXPECT_EQ(yoyo->position().x, 0);
    EXPECT_EQ(yoyoCompletes, 1);
    Frames(8);  // 3 s
    EXPECT_EQ(restart->position().x, 1);
    // The step callback also fires for the last loop, so three loops give three steps, whereas the
    // completion callback comes once at the very end.
    EXPECT_EQ(restartSteps, 3);
    EXPECT_EQ(restartCompletes, 1);
    Frames(4);  // 3.5 s: each loop adds the same change again
    // Three full loops and a half make 3 * 180 + 90 = 630. The angle is expected unwrapped, so
    // bringing eulerAngles into 0 to 360 would break this check.
    EXPECT_FLOAT_EQ(incremental->eulerAngles().z, 630);
    EXPECT_EQ(spin.CompletedLoops(), 3);
    EXPECT_TRUE(spin.IsPlaying());
}

TEST_F(TweenTest, RotationTurnsTheShortWayUnlessToldOtherwise) {
    Transform* fast = MakeTransform("fast");
    Transform* beyond = MakeTransform("beyond");
    fast->SetEulerAngles({0, 0, 350});
    Tweens::Rotate(fast, {0, 0, 10}, 1).SetEase(Ease::Linear);
    Tweens::Rotate(beyond, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(4);
    // From 350 to 10 the short way is 20 degrees up, so half way is 360. The long way down would
    // be at 180 here.
    EXPECT_FLOAT_EQ(fast->eulerAngles().z, 360);
    EXPECT_FLOAT_EQ(beyond->eulerAngles().z, 360);
    Frames(4);
    // The end may be written as 370 or as 10, which are the same direction, so only the wrapped
    // difference from zero is compared. The other tween keeps its two full turns and is compared
    // with 720 itself.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, fast->eulerAngles().z), 10);
    EXPECT_FLOAT_EQ(beyond->eulerAngles().z, 720);
}

TEST_F(TweenTest, StartValuesDelayAndRelative) {
    Transform* from = MakeTransform("from", {3, 0, 0});
    Transform* fromValue = MakeTransform("fromValue", {3, 0, 0});
    Transform* delayed = MakeTransform("delayed");
    Transform* relative = MakeTransform("relative", {1, 1, 0});
    // Without an argument, From swaps the ends: the object jumps to 7 and travels back to the 3 it
    // had. With an argument, as on the next line, the tween runs from the given value to its usual
    // end.
    Tweens::MoveX(from, 7, 1).From();
    Tweens::Scale(fromValue, Vector3(2, 2, 0), 1).From(Vector3(1, 1, 0)).SetEase(Ease::Linear);
    Tween late = Tweens::MoveX(delayed, 1, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Tweens::Move(relative, {2, 0, 0}, 1).SetRelative();
    // Start values are set at once, before any frame.
    EXPECT_EQ(from->position().x, 7);
    EXPECT_EQ(fromValue->localScale(), Vector3(1, 1, 0));
    Frames(4);
    EXPECT_EQ(delayed->position().x, 0);
    EXPECT_FLOAT_EQ(fromValue->localScale().x, 1.5f);
    // The delay does not count as elapsed time. Four frames use up the 0.5 s exactly, and the next
    // two bring the tween to 0.25.
    EXPECT_EQ(late.Elapsed(), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(delayed->position().x, 0.25f);
    Frames(2);
    EXPECT_EQ(from->position().x, 3);
    // A relative end value is added to the start: (1, 1, 0) + (2, 0, 0) = (3, 1, 0).
    EXPECT_EQ(relative->position(), Vector3(3, 1, 0));
    Frames(4);
    EXPECT_EQ(delayed->position().x, 1);
}

TEST_F(TweenTest, TimeScaleHoldsScaledTweensOnly) {
    Transform* scaled = MakeTransform("scaled");
    Transform* unscaled = MakeTransform("unscaled");
    Tweens::MoveX(scaled, 1, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on unscaled time, so it keeps moving while the time scale is
    // zero.
    Tweens::MoveX(unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(scaled->position().x, 0);
    EXPECT_FLOAT_EQ(unscaled->position().x, 0.5f);
    Time::SetTimeScale(0.5f);
    Frames(4);
    // Four frames at half scale give 4 * 0.125 * 0.5 = 0.25 s, and the four frames at scale zero
    // before them added nothing.
    EXPECT_FLOAT_EQ(scaled->position().x, 0.25f);
    EXPECT_EQ(unscaled->position().x, 1);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Transform* other = MakeTransform("other");
    std::vector<std::string> calls;
    // The handle is taken by value, yet the callbacks still land on the caller's tween, since
    // copies of a handle refer to the same one. The name is captured by value because the
    // parameter is gone when the callbacks run; the list is shared by reference.
    auto track = [&](Tween t, const std::string& name) {
        t.OnComplete([&calls, name] { calls.push_back(name + ".complete"); }).OnKill([&calls, name] {
            calls.push_back(name + ".kill");
        });
    };
    track(Tweens::MoveX(a, 1, 1).SetEase(Ease::Linear), "a.move");
    track(Tweens::Scale(a, 2.0f, 1).SetEase(Ease::Linear), "a.scale");
    track(Tweens::MoveX(b, 1, 1).SetEase(Ease::Linear), "b.move");
    Tweens::MoveX(other, 1, 1).SetEase(Ease::Linear);
    Frames(4);

    EXPECT_EQ(Tweens::Kill(a), 2);
    // Killing without completion runs only the kill callbacks, in the order the tweens were made.
    // With completion, as for b below, the end value is set and the complete callback runs before
    // the kill callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.move.kill", "a.scale.kill"}));
    EXPECT_FLOAT_EQ(a->position().x, 0.5f);  // left where it was
    EXPECT_FALSE(Tweens::IsTweening(a));

    calls.clear();
    EXPECT_EQ(Tweens::Kill(b, true), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.move.complete", "b.move.kill"}));
    EXPECT_EQ(b->position().x, 1);

    EXPECT_TRUE(Tweens::IsTweening(other));
    Frames(1);
    EXPECT_FLOAT_EQ(a->position().x, 0.5f);
    EXPECT_FLOAT_EQ(other->position().x, 0.625f);
    // Only the tween on the third transform is left by now, hence a count of one.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, HandleControls) {
    Transform* t = MakeTransform();
    int completes = 0;
    Tween tween =
        Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Frames(2);
    tween.Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 0.25f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
    tween.Play();
    // The pause added no time: two frames before it and six after it make the full second.
    Frames(6);
    EXPECT_EQ(t->position().x, 1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());  // kept: auto-kill is off
    tween.Restart();
    // Restart writes the start value at once, without waiting for a frame.
    EXPECT_EQ(t->position().x, 0);
    Frames(4);
    EXPECT_FLOAT_EQ(t->position().x, 0.5f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(tween.Duration(), 1);
    tween.Complete();
    EXPECT_EQ(t->position().x, 1);
    // One completion came from running to the end and one from Complete after the restart, so the
    // callback fires again on each run.
    EXPECT_EQ(completes, 2);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, StaleHandlesTouchNothing) {
    Transform* t = MakeTransform();
    Tween first = Tweens::MoveX(t, 1, 1);
    first.Kill();
    Frames(1);
    Tween second = Tweens::MoveX(t, 1, 1);  // may reuse the slot
    first.Kill();
    // If the old handle still reached a tween in a reused slot, this Pause would stop the second
    // tween and the IsPlaying check below would fail.
    first.SetLoops(-1).Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    GameObject* go = eng.CreateGameObject("doomed");
    Holder* holder = go->AddComponent<Holder>();
    bool anyCallback = false;
    auto flag = [&] { anyCallback = true; };
    // The component is passed as the target so that the tween ends with it. The lambdas hold a
    // bare pointer to it, and a setter called after its destruction would write to a dead object.
    Tweens::To<float>(
        holder, [holder] { return holder->value; }, [holder](float v) { holder->value = v; }, 1.0f, 1)
        .OnComplete(flag)
        .OnKill(flag);
    Tweens::Move(go->transform(), {5, 5, 0}, 1).SetLoops(-1, LoopType::Yoyo).OnUpdate(flag);
    Frames(2);
    EXPECT_GT(holder->value, 0);
    engine::Destroy(go);
    Frames(1);  // destroying takes effect at the end of the frame; until then the tweens run
    // The frame just run may still have set the flag through OnUpdate, so it is cleared before the
    // real check. The 20 frames that follow last 2.5 s, long enough for the one-second tween to
    // report completion if it had survived.
    anyCallback = false;
    Frames(20);
    EXPECT_FALSE(anyCallback);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    // Out and back, the second tween started from the first one's completion.
    Transform* t = MakeTransform();
    Tweens::MoveX(t, 2, 1).SetEase(Ease::Linear).OnComplete([t] {
        Tweens::MoveX(t, 0, 0.5f).SetEase(Ease::Linear);
    });
    Frames(8);
    // The tween started by the callback does not advance in the frame that created it, so x is
    // still 2 here and the way back takes four more frames.
    EXPECT_EQ(t->position().x, 2);
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 1);
    Frames(2);
    EXPECT_EQ(t->position().x, 0);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);

    // A tween that kills itself from its own callbacks, and one that kills everything.
    Transform* u = MakeTransform("u");
    // The handle is declared before it is assigned because the update callback refers to it by
    // reference.
    Tween self;
    // The first update kills the tween with completion, which runs the completion callback, which
    // in turn kills everything on the same transform, including the tween being completed. This
    // has to end with x at 1 and without endless recursion.
    self = Tweens::MoveX(u, 1, 1).OnUpdate([&self] { self.Kill(true); }).OnComplete([u] { Tweens::Kill(u); });
    int otherUpdates = 0;
    for (int i = 0; i < 3; ++i) Tweens::MoveY(MakeTransform(), 1, 1).OnUpdate([&] { ++otherUpdates; });
    Tweens::DelayedCall(0.25f, [] { Tweens::KillAll(true); });
    Frames(1);
    EXPECT_EQ(u->position().x, 1);
    EXPECT_FALSE(self.IsActive());
    Frames(3);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
    // Three tweens get two updates each: the delayed call was made after them and fires in the
    // second frame, once they have run. Completing them through KillAll adds no update.
    EXPECT_EQ(otherUpdates, 6);
}

TEST_F(TweenTest, KillInsideOnCompleteDuringKillAll) {
    Transform* t = MakeTransform();
    int completes = 0;
    for (int i = 0; i < 4; ++i)
        Tweens::MoveX(t, 1, 1).OnComplete([&, t] {
            ++completes;
            // The first callback already completes the other tweens while the outer KillAll is
            // still at work, so the calls nest. Each tween must still complete exactly once,
            // giving four and not more.
            Tweens::Kill(t, true);
            Tweens::MoveY(t, 3, 1);
        });
    // Tweens started from callbacks during this call must escape it; if it took them too, the
    // IsTweening check below would fail.
    Tweens::KillAll(true);
    EXPECT_EQ(completes, 4);
    EXPECT_EQ(t->position().x, 1);
    // The tweens started by those callbacks live on.
    EXPECT_TRUE(Tweens::IsTweening(t));
    Frames(8);
    EXPECT_EQ(t->position().y, 3);
}

// Uses no fixture, because the fixture would install the service. Calls chained on the inactive
// handle must do nothing, and one frame of a full second shows that no tween is moving the
// transform.
TEST(TweenWithoutServiceTest, ReportsAndReturnsInactiveHandles) {
    Engine eng;
    LogCapture log;
    Transform* t = eng.CreateGameObject("x")->transform();
    Tween tween = Tweens::Move(t, {1, 1, 0}, 1).SetEase(Ease::Linear);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(log.Contains("not installed", LogLevel::Error));
    EXPECT_EQ(Tweens::Kill(t), 0);
    eng.Frame(1);
    EXPECT_EQ(t->position(), Vector3());
}

}  // namespace
