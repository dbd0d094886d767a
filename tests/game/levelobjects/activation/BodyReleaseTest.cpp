// The three ways a body waits for the finished line: DynamicAfterDraw (as placed, then dynamic),
// IW2_DelayDynamic (kinematic, dynamic a real-time delay later) and IdleRigidbody (held still).
#include "game/levelobjects/activation/DynamicAfterDraw.h"
#include "game/levelobjects/activation/IW2_DelayDynamic.h"
#include "game/levelobjects/activation/IdleRigidbody.h"
#include "game/levelobjects/common/LevelObjectScene.h"

using namespace levelobjects;
using engine::RigidbodyType2D;

namespace {

// A body is set up with one of the three waiting components, its state is checked while the line
// is unfinished, and again once FinishLine has run. Every test runs at least one frame before
// finishing the line, because the components must have subscribed by then. DynamicAfterDraw is
// tried with each body type, IW2_DelayDynamic at several time scales, and IdleRigidbody by how far
// a crate falls. Two tests have no expectations: they pass if a missing body or a destroyed
// component causes no failure.
class DynamicAfterDrawTest : public LevelObjectScene,
                             public ::testing::WithParamInterface<RigidbodyType2D> {};

TEST_P(DynamicAfterDrawTest, KeepsTheTemplatesTypeUntilTheLineIsFinished) {
    engine::GameObject* o = Make("Box");
    engine::Rigidbody2D* rb = Body(o, GetParam());
    Box(o);
    o->AddComponent<DynamicAfterDraw>();
    Frames(10);
    EXPECT_EQ(rb->bodyType(), GetParam());
    FinishLine();
    // No frame runs between the line and this check: the change has to happen within the event
    // call itself.
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
}

INSTANTIATE_TEST_SUITE_P(Activation, DynamicAfterDrawTest,
                         ::testing::Values(RigidbodyType2D::Kinematic, RigidbodyType2D::Static,
                                           RigidbodyType2D::Dynamic),
                         [](const auto& info) {
                             return info.param == RigidbodyType2D::Kinematic ? "Kinematic"
                                    : info.param == RigidbodyType2D::Static  ? "Static"
                                                                             : "Dynamic";
                         });

TEST_F(LevelObjectScene, DynamicAfterDrawWithoutABodyDoesNothing) {
    Make("Marker")->AddComponent<DynamicAfterDraw>();
    Frames(1);
    FinishLine();
    Frames(1);
}

struct DelayCase {
    const char* name;
    float timeScale;
    float delay;
};

class DelayDynamicTest : public LevelObjectScene, public ::testing::WithParamInterface<DelayCase> {};

// With a delay of 0.5 the body must still be kinematic after 0.4 s and dynamic after 0.52 s, so
// the switch is pinned to a window of 0.12 s around the delay.
TEST_P(DelayDynamicTest, TurnsDynamicAfterTheDelayInRealTime) {
    engine::GameObject* o = Make("Box");
    engine::Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
    Box(o);
    o->AddComponent<IW2_DelayDynamic>()->delayCall = GetParam().delay;
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);  // when created
    Frames(1);
    engine::Time::SetTimeScale(GetParam().timeScale);
    FinishLine();
    Seconds(GetParam().delay - 0.1f);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    Seconds(0.12f);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
}

// The scales tell real time from game time. When paused, a scaled timer would never run out; at
// 0.25, the 1.02 s waited would count as only about 0.26 s of a 1 s delay.
INSTANTIATE_TEST_SUITE_P(Activation, DelayDynamicTest,
                         ::testing::Values(DelayCase{"NormalTime", 1, 0.5f}, DelayCase{"Paused", 0, 0.5f},
                                           DelayCase{"SlowMotion", 0.25f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelObjectScene, DelayDynamicDestroyedWhileWaitingIsNeverCalled) {
    engine::GameObject* o = Make("Box");
    Body(o, RigidbodyType2D::Kinematic);
    o->AddComponent<IW2_DelayDynamic>()->delayCall = 0.3f;
    Frames(1);
    FinishLine();
    // Destroyed after the line, with the 0.3 s delay already running; the 0.5 s that follow go
    // past the moment when the call would have come.
    engine::Destroy(o);
    Seconds(0.5f);
}

TEST_F(LevelObjectScene, IdleRigidbodyHoldsABodyUnderGravityUntilTheLineIsFinished) {
    engine::Physics2D::SetGravity({0, -9.81f});
    engine::GameObject* o = Make("Crate", {0, 5});
    engine::Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
    Box(o);
    // Given a spin beforehand, so the check below can tell a reset of the velocity alone from one
    // that stops the rotation as well.
    rb->SetAngularVelocity(90);
    o->AddComponent<IdleRigidbody>();

    Seconds(1);
    // One frame's worth of gravity at most between two resets; free fall would be ~4.9 m.
    EXPECT_GT(o->transform()->position().y, 4.75f);
    EXPECT_EQ(rb->velocity(), engine::Vector2(0, 0));
    EXPECT_GT(rb->angularVelocity(), 45);  // angular velocity is left alone

    FinishLine();
    Seconds(1);
    // A second of free fall is about 4.9 m and 9.8 m/s, so a crate released near y = 5 ends close
    // to 0; the limits leave some slack.
    EXPECT_LT(o->transform()->position().y, 1.5f);
    EXPECT_LT(rb->velocity().y, -9);
}

}  // namespace
