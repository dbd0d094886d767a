// Slow bullets and arrows: the creep while the player draws, the launch along the object's own
// right axis with or without gravity, and balloons popped by arrows.
#include <gtest/gtest.h>

#include "game/levelobjects/common/HazardScene.h"
#include "game/levelobjects/projectiles/Ballon21.h"
#include "game/levelobjects/projectiles/SlowBullet.h"

namespace hazardtest {
namespace {

class SlowBulletTest : public HazardScene {
protected:
    // Puts the script under test on an object with a body and a small circle collider. The fields
    // are taken by value, so adding the type leaves the caller's data alone.
    GameObject* Slow(const std::string& type, Json fields, Vector2 at = {}, float rotation = 0) {
        fields["type"] = type;
        return FromData(
            {{"name", "Slow"},
             {"position", {at.x, at.y}},
             {"rotation", rotation},
             {"components",
              {{{"type", "Rigidbody2D"}}, {{"type", "CircleCollider2D"}, {"radius", 0.1f}}, fields}}});
    }
};

// The expected values rest on a frame of 0.02 s: a slow speed of 50 gives 50 x 0.02 = 1, and -25
// gives -0.5.
struct CreepCase {
    float slowSpeed;
    float expectedVelocity;  // slow speed x frame length
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in failure
// messages, so it must stay in the namespace of its type.
void PrintTo(const CreepCase& c, std::ostream* os) {
    *os << "slow speed " << c.slowSpeed;
}

class SlowBulletCreepTest : public SlowBulletTest, public ::testing::WithParamInterface<CreepCase> {};

TEST_P(SlowBulletCreepTest, CreepsAlongXWhileThePlayerDraws) {
    GameObject* bullet = Slow("SlowBullet", {{"_slowSpeed", GetParam().slowSpeed}});
    auto* rb = bullet->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(rb->isKinematic());
    Seconds(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-4);
    // Over one second the distance equals the velocity. The margin of 0.05 allows for a frame or
    // two at the start without movement.
    EXPECT_NEAR(bullet->transform()->position().x, GetParam().expectedVelocity, 0.05f);
    EXPECT_FLOAT_EQ(bullet->transform()->position().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowBulletCreepTest,
                         ::testing::Values(CreepCase{0, 0}, CreepCase{50, 1}, CreepCase{-25, -0.5f}));

// The direction is the unit right axis turned by the rotation in degrees: 90 gives (0, 1) and 180
// gives (-1, 0).
struct LaunchCase {
    const char* type;
    bool useGravity;
    float rotation;
    Vector2 direction;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.type << (c.useGravity ? " with" : " without") << " gravity at " << c.rotation;
}

class SlowBulletLaunchTest : public SlowBulletTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(SlowBulletLaunchTest, LaunchesAlongItsRightAxis) {
    const LaunchCase& c = GetParam();
    // Set here because the expected fall below is worked out from this value.
    Physics2D::SetGravity({0, -9.81f});
    GameObject* bullet =
        Slow(c.type, {{"_slowSpeed", 50}, {"_normalSpeed", 4}, {"useGravity", c.useGravity}}, {}, c.rotation);
    auto* rb = bullet->GetComponent<Rigidbody2D>();
    Frames(5);
    // Read before the launch, since the launch adds to the creep velocity instead of replacing it.
    const float creep = rb->velocity().x;
    FinishLine();
    // The arrow case goes through this lookup too, so an Arrow21 must be found as a SlowBullet.
    auto* slow = bullet->GetComponent<SlowBullet>();
    EXPECT_FALSE(slow->isFlyingSlow);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), c.useGravity ? 1 : 0);
    Frames(1);
    // With a creep of 1, a launch at 0 degrees gives 4 + 1 = 5 along x, one at 180 gives -4 + 1 =
    // -3, and one at 90 gives (1, 4).
    const Vector2 expected = c.direction * 4 + Vector2(creep, 0);
    EXPECT_NEAR(rb->velocity().x, expected.x, 1e-3);
    // Just one frame has run since the launch, so gravity has taken one step's worth from the
    // upward speed.
    EXPECT_NEAR(rb->velocity().y, expected.y - (c.useGravity ? 9.81f * STEP : 0), 1e-3);

    Seconds(0.5f);
    EXPECT_NEAR(rb->velocity().x, expected.x, 1e-3) << "no creep after the launch";
    // With gravity on, the vertical speed keeps changing, so it is compared only for the
    // weightless cases.
    if (!c.useGravity) {
        EXPECT_NEAR(rb->velocity().y, expected.y, 1e-3) << "flies straight";
    }
}

INSTANTIATE_TEST_SUITE_P(Launches, SlowBulletLaunchTest,
                         ::testing::Values(LaunchCase{"SlowBullet", true, 0, {1, 0}},
                                           LaunchCase{"SlowBullet", false, 0, {1, 0}},
                                           LaunchCase{"SlowBullet", false, 90, {0, 1}},
                                           LaunchCase{"Arrow21", false, 180, {-1, 0}}));

class BalloonTest : public SlowBulletTest {
protected:
    // A balloon at (2, 0) holding a figure, the figure a child one unit below it or a root object.
    GameObject* Balloon(bool figureIsChild) {
        // Kinematic and weightless, the figure hangs still until the balloon pops. The zero
        // gravity scale also keeps it in place once it is dynamic, which the later position check
        // relies on.
        Json figure = {{"name", "Figure"},
                       {"position", {0, -1}},
                       {"components",
                        {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"gravityScale", 0}},
                         {{"type", "BoxCollider2D"}, {"size", {0.4f, 0.4f}}}}}};
        if (!figureIsChild) {
            // The same world position as the child has: (2, 0) + (0, -1) = (2, -1).
            figure["position"] = {2, -1};
            FromData(figure);
        }
        Json balloon = {
            {"name", "Balloon"},
            {"tag", "Ballon21"},
            {"position", {2, 0}},
            {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.3f}}, {{"type", "Ballon21"}}}}};
        if (figureIsChild) balloon["children"] = {figure};
        GameObject* b = FromData(balloon);
        // Linked after loading, when the figure exists in both arrangements; a root figure was
        // created before the balloon.
        b->GetComponent<Ballon21>()->man = Find("Figure")->GetComponent<Rigidbody2D>();
        return b;
    }
    // Fired from the origin at about 5 units a second, the arrow of radius 0.1 touches a balloon
    // of radius 0.3 at x = 1.6 after roughly 0.3 s, well within the second.
    void ShootArrow() {
        Slow("Arrow21", {{"_normalSpeed", 5}, {"useGravity", false}});
        Frames(1);
        FinishLine();
        Seconds(1);
    }
};

TEST_F(BalloonTest, ArrowPopsTheBalloonAndItsFigureFallsFromWhereItHung) {
    Balloon(true);
    ShootArrow();
    EXPECT_EQ(Count("Balloon"), 0);
    GameObject* figure = Find("Figure");
    ASSERT_NE(figure, nullptr) << "detached before the balloon went";
    EXPECT_EQ(figure->transform()->parent(), nullptr);
    EXPECT_NEAR(figure->transform()->position().x, 2, 1e-4);
    EXPECT_NEAR(figure->transform()->position().y, -1, 1e-4);
    EXPECT_EQ(figure->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(BalloonTest, FigureWithoutParentIsOnlyMadeDynamic) {
    Balloon(false);
    ShootArrow();
    EXPECT_EQ(Count("Balloon"), 0);
    ASSERT_NE(Find("Figure"), nullptr);
    EXPECT_EQ(Find("Figure")->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(BalloonTest, BalloonTagWithoutBalloonPopsNothing) {
    // Has the tag but no Ballon21 component. Its box is as wide as the balloon, so the arrow meets
    // it at the same point.
    GameObject* decoy = Make("Decoy", {2, 0}, "Ballon21");
    Box(decoy, {0.6f, 0.6f});
    ShootArrow();
    EXPECT_EQ(Count("Decoy"), 1);
}

TEST_F(BalloonTest, SlowBulletDoesNotPopBalloons) {
    Balloon(true);
    // The same fields and steps as ShootArrow with only the type changed, so the balloon's
    // survival comes down to the type.
    Slow("SlowBullet", {{"_normalSpeed", 5}, {"useGravity", false}});
    Frames(1);
    FinishLine();
    Seconds(1);
    EXPECT_EQ(Count("Balloon"), 1);
}

}  // namespace
}  // namespace hazardtest
