// Delayed calls: real time by default (a time scale of 0 does not hold them), scaled on request,
// cancelled by handle or by target, dropped with a destroyed target, due on the expected frame.
#include <gtest/gtest.h>

#include "TweenFixture.h"

using namespace engine;

namespace {

class Holder : public Behaviour {
public:
    int value = 0;
};

class DelayedCallTest : public tweentest::TweenFixture {};

TEST_F(DelayedCallTest, RealTimeCallsFireAtTimeScaleZeroWhileScaledOnesWait) {
    Transform* t = MakeTransform();
    bool real = false, scaled = false;
    Tweens::DelayedCall(0.25f, [&] { real = true; });
    Tweens::DelayedCall(
        0.25f, [&] { scaled = true; }, false);
    Tweens::MoveX(t, 1, 1);
    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_FALSE(real);
    Frames(1);
    EXPECT_TRUE(real);
    Frames(8);
    EXPECT_FALSE(scaled);
    EXPECT_EQ(t->position().x, 0);
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_TRUE(scaled);
}

TEST_F(DelayedCallTest, FiresOnTheFrameItsTimeIsReached) {
    // 50 frames of 0.02 s add up to a hair under 1 s in floats; the call is still due on frame 50.
    for (float frame : {0.02f, 1.0f / 60.0f, 0.1f}) {
        SCOPED_TRACE(frame);
        const long due = std::lround(1.0f / frame);
        long firedAt = 0;
        const long begin = Time::frameCount();
        Tweens::DelayedCall(1.0f, [&] { firedAt = Time::frameCount() - begin; });
        while (firedAt == 0 && Time::frameCount() - begin < due + 5) eng.Frame(frame);
        EXPECT_EQ(firedAt, due);
    }
    bool now = false;
    Tweens::DelayedCall(0, [&] { now = true; });
    Frames(1);
    EXPECT_TRUE(now);
}

TEST_F(DelayedCallTest, CancelledByHandleOrTargetOrCompletedEarly) {
    GameObject* owner = eng.CreateGameObject("owner");
    int byHandle = 0, byTarget = 0, early = 0;
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++byHandle; });
    Tweens::DelayedCall(owner, 0.5f, [&] { ++byTarget; });
    Tween completed = Tweens::DelayedCall(0.5f, [&] { ++early; });
    Frames(1);
    call.Kill();
    EXPECT_EQ(Tweens::Kill(owner), 1);
    completed.Kill(true);
    EXPECT_EQ(early, 1);
    Frames(8);
    EXPECT_EQ(byHandle, 0);
    EXPECT_EQ(byTarget, 0);
    EXPECT_EQ(early, 1);
}

TEST_F(DelayedCallTest, TargetDestroyedFirstMeansNoCall) {
    GameObject* go = eng.CreateGameObject("doomed");
    Holder* holder = go->AddComponent<Holder>();
    int calls = 0;
    // The callback writes to its target: run after the target is freed it would corrupt memory.
    Tweens::DelayedCall(holder, 0.5f, [&calls, holder] {
        ++calls;
        holder->value = 1;
    });
    engine::Destroy(go);
    Frames(8);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

}  // namespace
