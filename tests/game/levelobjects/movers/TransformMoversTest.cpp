// The transform movers: BladeSaw95 (travels by speed × fixed step, turns back on the character,
// stops on the line) and WallFix5 (joins the line's layer and slides to limitPos).
#include "game/levelobjects/common/LevelObjectScene.h"
#include "game/levelobjects/movers/BladeSaw95.h"
#include "game/levelobjects/movers/WallFix5.h"
#include "platform/engine/Math.h"

using namespace levelobjects;
using engine::RigidbodyType2D;
using engine::Vector3;

namespace {

// Checks two movers that change their transform themselves, a travelling saw and a sliding wall,
// by comparing positions after a known number of simulated seconds. Both wait for FinishLine, and
// both are stopped for good by a contact with the line's layer, which a wall joins itself once the
// line is finished. Distances follow from the 0.02 s step, so the tolerances are about one step
// wide. Fields are set after AddComponent but before the first frame.
class BladeSawTest : public LevelObjectScene {
protected:
    BladeSaw95* MakeSaw(Vector3 speed) {
        engine::GameObject* o = Make("BladeSaw");
        Body(o, RigidbodyType2D::Kinematic);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
        auto* saw = o->AddComponent<BladeSaw95>();
        saw->speed = speed;
        return saw;
    }
    // Gives the signed shortest way between two angles, so it can measure less than half a turn.
    // The callers therefore compare over half a second, about 90 degrees, and not over a longer
    // run.
    static float Turned(engine::Transform* t, float from) {
        return engine::Mathf::DeltaAngle(from, t->rotationZ());
    }
};

TEST_F(BladeSawTest, SpinsFromTheStartAndTravelsOnceTheLineIsFinished) {
    BladeSaw95* saw = MakeSaw({2, 1, 0.5f});
    engine::Transform* t = saw->transform();
    Seconds(0.5f);
    // Half a turn per second gives 90 degrees here. The sign is left open, and 4 degrees of slack
    // cover one frame's 3.6.
    EXPECT_NEAR(std::fabs(Turned(t, 0)), 90, 4);
    EXPECT_EQ(t->position(), Vector3(0, 0, 0));

    FinishLine();
    Seconds(1);
    EXPECT_NEAR(t->position().x, 2, 0.05f);
    EXPECT_NEAR(t->position().y, 1, 0.05f);
    EXPECT_NEAR(t->position().z, 0.5f, 0.05f);
}

TEST_F(BladeSawTest, TurnsBackOnTheCharacterAndStopsForGoodOnTheLine) {
    engine::Physics2D::SetGravity({0, -9.81f});
    BladeSaw95* saw = MakeSaw({3, 0, 0});
    engine::GameObject* player = Make("Player", {1.5f, 0});
    player->tag = "Player";
    engine::Rigidbody2D* playerBody = Ball(player, 0.3f);
    playerBody->SetMass(100);
    LineBlock({-2, 0}, {0.5f, 4}, RigidbodyType2D::Dynamic);  // a kinematic saw meets dynamic bodies only
    Frames(1);
    FinishLine();

    // Saw edge and player are less than one unit apart, under 0.34 s at 3 units per second, so the
    // turn falls within this half second.
    Seconds(0.5f);
    EXPECT_EQ(saw->speed, Vector3(-3, 0, 0));  // only x turns
    EXPECT_EQ(playerBody->gravityScale(), 1);
    Seconds(1.5f);
    EXPECT_FALSE(saw->canMoving);
    const Vector3 stoppedAt = saw->transform()->position();
    const float angle = saw->transform()->rotationZ();
    Seconds(0.5f);
    EXPECT_EQ(saw->transform()->position(), stoppedAt);
    EXPECT_NEAR(std::fabs(Turned(saw->transform(), angle)), 90, 4);  // still spinning
}

TEST_F(BladeSawTest, ALineStopBeforeTheLineIsFinishedIsFinalToo) {
    BladeSaw95* saw = MakeSaw({3, 0, 0});
    // The block reaches inside the saw's radius of 0.5, so the contact comes in the two frames
    // before FinishLine. The later start must not undo that stop, hence the exact zero position
    // below.
    LineBlock({0.6f, 0}, {0.5f, 4}, RigidbodyType2D::Dynamic);  // a wall already on the line's layer
    Frames(2);
    FinishLine();
    Seconds(0.5f);
    EXPECT_FALSE(saw->canMoving);
    EXPECT_EQ(saw->transform()->position(), Vector3(0, 0, 0));
}

// One slide along x, with inclusive bounds for the end position. Equal bounds demand that the wall
// never moved, as in the cases with zero speed or with a start already beyond the limit in the
// direction of travel.
struct WallCase {
    const char* name;
    float speedX, startX, limitPos;
    float minX, maxX;  // where it ends after 3 s
};

class WallFix5Test : public LevelObjectScene, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallFix5Test, SlidesUntilItHasPassedTheLimitAndJoinsTheLinesLayer) {
    const WallCase& c = GetParam();
    engine::GameObject* o = Make("Wall", {c.startX, 0.5f});
    Box(o, {0.2f, 1});
    auto* wall = o->AddComponent<WallFix5>();
    wall->speedX = c.speedX;
    wall->limitPos = c.limitPos;
    Frames(3);
    EXPECT_EQ(o->transform()->position().x, c.startX);
    EXPECT_EQ(o->layer(), 0);

    FinishLine();
    EXPECT_EQ(o->layer(), LINE_DRAWN);
    Seconds(3);
    // With speed 2 and limit 1, 25 steps of 0.04 add up to 1. Rounding may leave the sum just
    // short and cost one more step, to 1.04, so the upper bound is 1.041.
    EXPECT_GE(o->transform()->position().x, c.minX);
    EXPECT_LE(o->transform()->position().x, c.maxX);
    EXPECT_EQ(o->transform()->position().y, 0.5f);
}

// One frame's step is |speedX| × 0.02: the wall overshoots the limit by less than that.
INSTANTIATE_TEST_SUITE_P(Movers, WallFix5Test,
                         ::testing::Values(WallCase{"TowardPlusX", 2, 0, 1, 1, 1.041f},
                                           WallCase{"TowardMinusX", -2, 0, -1, -1.041f, -1},
                                           WallCase{"ZeroSpeed", 0, 0, 1, 0, 0},
                                           WallCase{"ZeroSpeedBeyondTheLimit", 0, 2, 1, 2, 2},
                                           WallCase{"StartsOnTheFarSide", 2, 3, 1, 3, 3},
                                           WallCase{"StartsOnTheFarSideMovingLeft", -2, -3, -1, -3, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelObjectScene, WallStopsForGoodOnTheLineAndOnAnotherWallThatJoinedIt) {
    engine::GameObject* first = Make("FirstWall", {3, 0});
    Body(first, RigidbodyType2D::Kinematic);
    Box(first, {0.2f, 2});
    first->AddComponent<WallFix5>()->limitPos = 10;  // speed 0: it only joins the line's layer

    engine::GameObject* second = Make("SecondWall");
    // The second wall gets a dynamic body, since the first one is kinematic and would not meet
    // another kinematic body.
    Ball(second);
    auto* moving = second->AddComponent<WallFix5>();
    moving->speedX = 2;
    moving->limitPos = 10;
    Frames(1);
    FinishLine();
    // Unhindered, 2 s at 2 units per second would end at 4, beyond the first wall at 3.
    Seconds(2);
    EXPECT_FALSE(moving->canMoving);
    const float x = second->transform()->position().x;
    EXPECT_LT(x, 3);
    EXPECT_GT(x, 2.4f);
    Seconds(1);
    EXPECT_NEAR(second->transform()->position().x, x, 0.05f);
}

}  // namespace
