// The rotators: ObjCanRotate (spins about its own z, floating, until it touches the line) and sun36
// (orbits a target point, turning with its orbit, until it touches the line).
#include "game/levelobjects/common/LevelObjectScene.h"
#include "game/levelobjects/movers/ObjCanRotate.h"
#include "game/levelobjects/movers/sun36.h"
#include "platform/engine/Math.h"

using namespace levelobjects;
using engine::RigidbodyType2D;

namespace {

// Steps the two line-triggered rotators through simulated time and compares their pose with speed
// × seconds. The tests share one order: build the object, set its fields, run a few frames while
// it must hold still, call FinishLine, then step on. Angles are read through this helper, which
// folds them into 0 up to 360, so a turn of -10 degrees reads as 350 and fails an upper bound
// instead of slipping under it.
float Angle(const engine::Transform* t) {
    return engine::Mathf::Repeat(t->rotationZ(), 360);
}

TEST_F(LevelObjectScene, ObjCanRotateFloatsAndSpinsOnceTheLineIsFinished) {
    // Gravity gives the height check at the end its meaning: a falling body would drop about 4.9
    // units in that one second.
    engine::Physics2D::SetGravity({0, -9.81f});
    engine::GameObject* o = Make("Blade", {0, 3});
    engine::Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
    Box(o, {2, 0.2f});
    auto* rotor = o->AddComponent<ObjCanRotate>();
    rotor->torqueForce = 90;
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    Frames(5);
    EXPECT_EQ(Angle(o->transform()), 0);

    FinishLine();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(rb->gravityScale(), 0);
    Seconds(1);
    EXPECT_NEAR(Angle(o->transform()), 90, 0.5f);
    EXPECT_NEAR(o->transform()->position().y, 3, 0.01f);  // it floats
}

TEST_F(LevelObjectScene, ObjCanRotateStopsForGoodOnTheLine) {
    engine::GameObject* o = Make("Blade");
    Body(o, RigidbodyType2D::Dynamic);
    Box(o, {3, 0.2f});
    auto* rotor = o->AddComponent<ObjCanRotate>();
    rotor->torqueForce = 90;
    LineBlock({0.9f, 1.2f}, {0.3f, 0.3f});  // the blade's end reaches it at about 53 degrees
    Frames(1);
    FinishLine();
    Seconds(1);
    EXPECT_FALSE(rotor->canRotate);
    const float stoppedAt = Angle(o->transform());
    // A free blade would stand at 90 degrees after this second, so less than 70 shows that the
    // block cut the spin short.
    EXPECT_LT(stoppedAt, 70);
    Seconds(1);
    EXPECT_NEAR(Angle(o->transform()), stoppedAt, 10);
    rotor->SwitchRotate();
    EXPECT_FALSE(rotor->canRotate);
}

TEST_F(LevelObjectScene, SunOrbitsItsTargetAndTurnsWithTheOrbit) {
    engine::GameObject* centre = Make("Centre", {1, 1});
    engine::GameObject* o = Make("Sun", {3, 1});
    auto* sun = o->AddComponent<sun36>();
    sun->target = centre->transform();
    sun->angleSpeed = 90;
    Frames(5);
    EXPECT_EQ(o->transform()->position(), engine::Vector3(3, 1, 0));
    FinishLine();
    Seconds(1);
    // The start offset from the centre is (2, 0); one second at 90 degrees per second turns it to
    // (0, 2), hence (1, 3).
    EXPECT_NEAR(o->transform()->position().x, 1, 0.01f);
    EXPECT_NEAR(o->transform()->position().y, 3, 0.01f);
    EXPECT_NEAR(Angle(o->transform()), 90, 0.1f);
}

TEST_F(LevelObjectScene, SunStopsForGoodOnTheLine) {
    engine::GameObject* centre = Make("Centre");
    engine::GameObject* o = Make("Sun", {2, 0});
    Body(o, RigidbodyType2D::Kinematic);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* sun = o->AddComponent<sun36>();
    sun->target = centre->transform();
    sun->angleSpeed = 90;
    // The block has to be dynamic, because the sun's own body is kinematic and two kinematic
    // bodies report no contact.
    LineBlock({-2, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    Frames(1);
    FinishLine();
    Seconds(3);
    EXPECT_FALSE(sun->canRotate);
    const engine::Vector3 stoppedAt = o->transform()->position();
    // Without the stop, 3 s would be 270 degrees, which puts x near 0 and fails this bound.
    EXPECT_LT(stoppedAt.x, -1.2f);  // halfway round, near the line
    Seconds(1);
    EXPECT_EQ(o->transform()->position(), stoppedAt);
}

TEST_F(LevelObjectScene, SunWithoutTargetStaysPut) {
    engine::GameObject* o = Make("Sun", {2, 0});
    o->AddComponent<sun36>()->angleSpeed = 90;
    Frames(1);
    FinishLine();
    Seconds(1);
    EXPECT_EQ(o->transform()->position(), engine::Vector3(2, 0, 0));
}

}  // namespace
