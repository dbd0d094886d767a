// The velocity drivers: ObjectCanMoving and IW2_Saw (speed factor × fixed step along x),
// IW2_NamLun117 (reversed by the line) and the delayed frame drives IW2_MoveDeltaTime and
// Player85Fix (speed factor × frame time, half a second of real time after the line).
#include "game/levelobjects/common/LevelObjectScene.h"
#include "game/levelobjects/movers/IW2_MoveDeltaTime.h"
#include "game/levelobjects/movers/IW2_NamLun117.h"
#include "game/levelobjects/movers/IW2_Saw.h"
#include "game/levelobjects/movers/ObjectCanMoving.h"
#include "game/levelobjects/movers/Player85Fix.h"

using namespace levelobjects;
using engine::RigidbodyType2D;

namespace {

// Checks the movers that work by setting a body's velocity, where the expected value is the speed
// factor × 0.02, so a factor of 100 means 2 units per second. Some start driving as soon as
// FinishLine is called, others half a second later, and the tests step past that delay before they
// look at the velocity. To show that a drive is off or leaves an axis alone, they set a velocity
// by hand and check that it survives the next frames.
class ObjectCanMovingTest : public LevelObjectScene, public ::testing::WithParamInterface<bool> {};

TEST_P(ObjectCanMovingTest, DrivesXOnceTheLineIsFinishedWithGravityAsSet) {
    const bool useGravity = GetParam();
    engine::Physics2D::SetGravity({0, -9.81f});
    engine::GameObject* o = Make("Cart", {0, 10});
    engine::Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
    Box(o);
    auto* mover = o->AddComponent<ObjectCanMoving>();
    mover->_direction = {100, 55, 7};  // only x is used
    mover->useGravity = useGravity;
    // The body was made dynamic, so the component has already switched it by the time AddComponent
    // returns. That is what holds the cart at height 10 until the line is finished.
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    Frames(10);
    EXPECT_EQ(o->transform()->position(), engine::Vector3(0, 10, 0));

    FinishLine();
    EXPECT_TRUE(mover->enableMove);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(rb->gravityScale(), useGravity ? 1 : 0);
    Seconds(1);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4);  // 100 × 0.02
    EXPECT_NEAR(o->transform()->position().x, 2, 0.05f);
    if (useGravity) {
        // One second of free fall gives about -9.81, so the drive must leave y alone; rewriting it
        // every step would keep it near 0.
        EXPECT_LT(rb->velocity().y, -9);
    } else {
        EXPECT_NEAR(rb->velocity().y, 0, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Movers, ObjectCanMovingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithGravity" : "Floating"; });

TEST_F(LevelObjectScene, SawKeepsItsBodyTypeAndRunsForeverOnceTheLineIsFinished) {
    engine::GameObject* o = Make("Saw");
    engine::Rigidbody2D* rb = Ball(o);
    auto* saw = o->AddComponent<IW2_Saw>();
    saw->_speed = -150;
    Frames(5);
    EXPECT_EQ(rb->velocity(), engine::Vector2(0, 0));
    FinishLine();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    Seconds(2);
    // -150 × 0.02 is -3 units per second, and two seconds of that give the -6 below.
    EXPECT_NEAR(rb->velocity().x, -3, 1e-4);
    EXPECT_NEAR(o->transform()->position().x, -6, 0.1f);
}

TEST_F(LevelObjectScene, NamLunRunsBackOnEveryContactWithTheLine) {
    LineBlock({-2, 0});
    LineBlock({2, 0});
    engine::GameObject* o = Make("NamLun");
    engine::Rigidbody2D* rb = Ball(o);
    auto* namLun = o->AddComponent<IW2_NamLun117>();
    namLun->_speed = 100;  // 2 units per second
    Frames(1);
    FinishLine();

    // The sign tells whether the number of reversals so far is odd or even. The two waits are cut
    // to see one reversal after 1.2 s and two after 3 s, so a change to the speed or to the block
    // positions needs new times.
    Seconds(1.2f);  // reached the right-hand line
    EXPECT_EQ(namLun->_speed, -100);
    EXPECT_LT(rb->velocity().x, 0);
    Seconds(1.8f);  // and the left-hand one: its first direction again
    EXPECT_EQ(namLun->_speed, 100);
    EXPECT_GT(rb->velocity().x, 0);
}

TEST_F(LevelObjectScene, NamLunFlipsOnTheLineEvenBeforeItMoves) {
    engine::GameObject* o = Make("NamLun");
    engine::Rigidbody2D* rb = Ball(o);
    auto* namLun = o->AddComponent<IW2_NamLun117>();
    namLun->_speed = 100;
    LineBlock({0.4f, 0});  // already touching
    // FinishLine is never called here, so the flip comes from the contact alone. It changes the
    // stored speed while the drive is still off.
    Frames(2);
    EXPECT_EQ(namLun->_speed, -100);
    EXPECT_FALSE(namLun->canMove);
    EXPECT_NEAR(rb->velocity().x, 0, 0.5f);  // only the overlap's separation
}

// A time scale of 0 freezes scaled time, so that case passes only if the delay is counted in real
// time.
struct DriveCase {
    const char* name;
    float timeScale;
};

class DelayedDriveTest : public LevelObjectScene, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DelayedDriveTest, StartsHalfASecondOfRealTimeAfterTheLine) {
    engine::GameObject* o = Make("Mover");
    engine::Rigidbody2D* rb = Ball(o);
    auto* drive = o->AddComponent<IW2_MoveDeltaTime>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    Frames(1);
    // Set before FinishLine, so that the whole delay runs under the chosen scale.
    engine::Time::SetTimeScale(GetParam().timeScale);
    FinishLine();
    // The two waits bracket the half second: 0.46 s is 23 frames, still too early, and 0.52 s is
    // 26, just past the 25 that make 0.5 s.
    Seconds(0.46f);
    EXPECT_FALSE(drive->canMoving);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    Seconds(0.06f);
    EXPECT_TRUE(drive->canMoving);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
}

INSTANTIATE_TEST_SUITE_P(Movers, DelayedDriveTest,
                         ::testing::Values(DriveCase{"NormalTime", 1}, DriveCase{"Paused", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class MoveDeltaTimeAxisTest : public LevelObjectScene, public ::testing::WithParamInterface<bool> {};

TEST_P(MoveDeltaTimeAxisTest, DrivesTheChosenAxisBySpeedTimesFrameTime) {
    const bool alongX = GetParam();
    engine::GameObject* o = Make("Mover");
    engine::Rigidbody2D* rb = Ball(o);
    auto* drive = o->AddComponent<IW2_MoveDeltaTime>();
    drive->isMoveX = alongX;
    Frames(1);
    FinishLine();
    Seconds(0.6f);
    rb->SetVelocity(alongX ? engine::Vector2(0, 0.7f) : engine::Vector2(0.7f, 0));  // the other axis is kept
    Frames(1);
    // The test sets no speed, so the 5 is the component's default. The frame run just before lets
    // the drive overwrite its own axis, while the 0.7 set by hand must remain on the other.
    const engine::Vector2 driven =
        alongX ? engine::Vector2(0.1f, 0.7f) : engine::Vector2(0.7f, 0.1f);  // 5 × 0.02
    EXPECT_NEAR(rb->velocity().x, driven.x, 1e-4);
    EXPECT_NEAR(rb->velocity().y, driven.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Movers, MoveDeltaTimeAxisTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AlongX" : "AlongY"; });

TEST_F(LevelObjectScene, Player85FixStopsDrivingInAStopVelocityAreaAndKeepsItsVelocity) {
    engine::GameObject* stop = Make("Stop", {2, 0});
    stop->tag = "StopVelocity";
    Box(stop, {0.5f, 2}, true);
    engine::GameObject* player = Make("Player");
    engine::Rigidbody2D* rb = Ball(player);
    auto* drive = player->AddComponent<Player85Fix>();
    drive->_normalSpeed = 150;  // 3 units per second
    Frames(1);
    FinishLine();
    // The delay takes 0.5 s of this. The remaining 0.7 s at 3 units per second is enough for 2.1
    // units, which brings the player into the area around x = 2.
    Seconds(1.2f);
    EXPECT_FALSE(drive->canMoving);
    // A drive still running would put x back to 3 in the next frame, so keeping 1.25 for half a
    // second proves that it is off.
    rb->SetVelocity({1.25f, 0.5f});
    Seconds(0.5f);
    EXPECT_NEAR(rb->velocity().x, 1.25f, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 0.5f, 1e-4);
}

TEST_F(LevelObjectScene, Player85FixIgnoresOtherAreasAndItsStopIsFinal) {
    engine::GameObject* stop = Make("Stop");
    stop->tag = "StopVelocity";
    Box(stop, {2, 2}, true);
    engine::GameObject* other = Make("Other", {5, 0});
    other->tag = "Untagged";
    Box(other, {2, 2}, true);
    engine::GameObject* player = Make("Player", {5, 0});
    engine::Rigidbody2D* rb = Ball(player);
    auto* drive = player->AddComponent<Player85Fix>();
    Frames(1);
    FinishLine();
    Seconds(0.6f);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_TRUE(drive->canMoving);  // the untagged area it sits in did not stop it
    // Moves the player straight into the tagged area; the frames that follow let the physics step
    // report the entry.
    player->transform()->SetPosition(engine::Vector2(0, 0));
    Frames(2);
    EXPECT_FALSE(drive->canMoving);
    drive->SwitchSpeed();  // a second start is refused: the stop is final
    // Longer than the half-second delay, so a restart that was merely pending would show up here.
    Seconds(0.6f);
    EXPECT_FALSE(drive->canMoving);
}

}  // namespace
