// Bullets and breakable boxes: what a bullet does to the character, a box, the line and walls, that
// a bullet acts on everything it meets in a step, and that a box breaks once.
#include <gtest/gtest.h>

#include "game/levelobjects/common/HazardScene.h"

namespace hazardtest {
namespace {

// Fires bullets at tagged targets and counts by name what is left: bullets, targets and hit
// effects, together with whether the level is lost. Objects are built first, the line is finished,
// and the scene then runs long enough for the flight, usually 2 units at 5 units per second, or
// 0.4 s. One half of the tests looks at what the bullet does to its target; the BoxTest half looks
// at the box that breaks itself when something tagged as a bullet touches it.
class BulletTest : public HazardScene {
protected:
    // A launched bullet (Bullet61, impulse `force` when the line is finished) or a fixed one
    // (Bullet61Fix, already flying at `force`).
    GameObject* Bullet(const std::string& type, Vector2 at, Vector2 force, Vector2 size = {0.3f, 0.3f},
                       float bounciness = 0) {
        Json bullet = {{"type", type}};
        Json body = {{"type", "Rigidbody2D"}, {"gravityScale", 0}};
        // The launched type takes its force and hit effect from its own component. The fixed type
        // has the velocity written into its body, so it flies from creation and is given no
        // effect.
        if (type == "Bullet61") {
            bullet["forceDir"] = {force.x, force.y};
            bullet["fxPrefaps"] = "fx/Hit";
        } else {
            body["velocity"] = {force.x, force.y};
        }
        return FromData(
            {{"name", "Bullet"},
             {"tag", "Bullet61"},
             {"position", {at.x, at.y}},
             {"components",
              {body,
               {{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}, {"bounciness", bounciness}},
               bullet}}});
    }
    // Carries a tag and a collider but no game component, so whatever happens to it is the
    // bullet's doing.
    GameObject* Target(const std::string& name, Vector2 at, const std::string& tag) {
        GameObject* o = Make(name, at, tag);
        Box(o, {0.8f, 0.8f});
        return o;
    }
};

TEST_F(BulletTest, PlacedBulletHangsUntilTheLineIsFinishedThenFliesWithItsImpulse) {
    GameObject* bullet = Bullet("Bullet61", {0, 0}, {4, 2});
    Physics2D::SetGravity({0, -9.81f});
    auto* rb = bullet->GetComponent<Rigidbody2D>();
    Frames(10);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(bullet->transform()->position().y, 0);

    FinishLine();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    Frames(1);
    // An impulse of 4 becomes a velocity of 4 because the body's mass, which the data does not
    // set, is 1.
    EXPECT_NEAR(rb->velocity().x, 4, 1e-3);
}

struct ContactCase {
    const char* bullet;
    const char* targetTag;
    bool lost;
    bool targetGone;
    int effects;
};

// GoogleTest finds this overload through the type's namespace and uses it to name the failing case
// instead of dumping its bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.bullet << " on " << c.targetTag;
}

class BulletContactTest : public BulletTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(BulletContactTest, StrikesOnlyTheCharacterAndBoxes) {
    const ContactCase& c = GetParam();
    Target("Target", {2, 0}, c.targetTag);
    Bullet(c.bullet, {0, 0}, {5, 0});
    FinishLineAfterFirstFrame();
    Seconds(1);

    EXPECT_EQ(Lost(), c.lost);
    EXPECT_EQ(Count("Target") == 0, c.targetGone);
    EXPECT_EQ(Count("Bullet") == 0, c.targetGone) << "the bullet goes with what it strikes";
    // Has to be an ASSERT: with no effect in the scene, the Find below would have nothing to
    // return, and its result is dereferenced.
    ASSERT_EQ(Count(HIT_FX), c.effects);
    if (c.effects) {
        // The target's face is at 1.6, so x = 2 tells the struck object's centre from the contact
        // point.
        EXPECT_EQ(Find(HIT_FX)->transform()->position(), Vector3(2, 0, 0)) << "at the struck object";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, BulletContactTest,
                         ::testing::Values(ContactCase{"Bullet61", "Player", true, true, 1},
                                           ContactCase{"Bullet61", "Box61", false, true, 1},
                                           ContactCase{"Bullet61", "Untagged", false, false, 0},
                                           ContactCase{"Bullet61Fix", "Player", true, true, 0},
                                           ContactCase{"Bullet61Fix", "Box61", false, true, 0},
                                           ContactCase{"Bullet61Fix", "Untagged", false, false, 0}));

TEST_F(BulletTest, BulletBouncingOffTheLineKeepsFlyingAndCanStillKill) {
    Character({-2, 0});
    LineBlock({1.5f, 0});
    GameObject* bullet = Bullet("Bullet61", {0, 0}, {5, 0}, {0.3f, 0.3f}, 1);
    FinishLineAfterFirstFrame();
    Seconds(0.5f);
    // Stops the test if the bullet is gone, since the pointer used next would then refer to a
    // destroyed object.
    ASSERT_EQ(Count("Bullet"), 1);
    EXPECT_LT(bullet->GetComponent<Rigidbody2D>()->velocity().x, 0) << "bounced back";
    EXPECT_FALSE(Lost());

    Seconds(1.5f);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(Count("Character"), 0);
}

TEST_F(BulletTest, SecondBulletAfterTheKillFindsNothingAndFliesOn) {
    Character({2, 0});
    Bullet("Bullet61", {0, 0}, {5, 0});
    // Starts 2 units behind the first, so it needs about 0.4 s longer and arrives when the
    // character has already been removed.
    Bullet("Bullet61", {-2, 0}, {5, 0});
    FinishLineAfterFirstFrame();
    Seconds(2);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(Count(HIT_FX), 1);
    EXPECT_EQ(Count("Bullet"), 1);
}

// A tall bullet meets two targets in the same step: every contact counts, so it strikes both.
class BulletStrikesBothTest : public BulletTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BulletStrikesBothTest, OneBulletStrikesEveryTargetItMeetsInAStep) {
    Target("Upper", {2, 0.5f}, GetParam());
    Target("Lower", {2, -0.5f}, "Box61");
    // The bullet spans y from -1 to 1 and the targets lie at 0.1 to 0.9 and -0.9 to -0.1 with
    // their faces both at x = 1.6, so the two contacts begin in the same step. Striking the first
    // must not keep the bullet from handling the second.
    Bullet("Bullet61", {0, 0}, {5, 0}, {0.3f, 2});
    FinishLineAfterFirstFrame();
    Seconds(1);
    EXPECT_EQ(Count("Upper") + Count("Lower"), 0);
    EXPECT_EQ(Count("Bullet"), 0);
    EXPECT_EQ(Count(HIT_FX), 2) << "one hit effect at each target";
    EXPECT_EQ(Lost(), std::string(GetParam()) == "Player");
}

INSTANTIATE_TEST_SUITE_P(Targets, BulletStrikesBothTest, ::testing::Values("Box61", "Player"));

class BoxTest : public BulletTest {
protected:
    GameObject* Crate(const std::string& tag = "Untagged") {
        GameObject* crate = FromData({{"name", "Crate"},
                                      {"tag", tag},
                                      {"components",
                                       {{{"type", "BoxCollider2D"}, {"size", {0.8f, 0.8f}}},
                                        {{"type", "Box61Fix"}, {"fxPrefaps", "fx/Hit"}}}}});
        return crate;
    }
    // A plain body with no bullet component: the tag alone decides whether the crate breaks, and
    // any effect counted comes from the crate.
    void Shot(Vector2 at, Vector2 velocity, const std::string& tag = "Bullet61") {
        GameObject* o = Make("Shot", at, tag);
        Body(o, RigidbodyType2D::Dynamic)->SetVelocity(velocity);
        Box(o, {0.3f, 0.3f});
    }
};

TEST_F(BoxTest, TwoBulletsInOneStepBreakItOnce) {
    Crate();
    // Equal distances and opposite speeds make both shots arrive in the same step, so the crate
    // gets a second contact after it has already broken.
    Shot({-2, 0}, {5, 0});
    Shot({2, 0}, {-5, 0});
    Seconds(1);
    EXPECT_EQ(Count("Crate"), 0);
    EXPECT_EQ(Count(HIT_FX), 1);
    EXPECT_EQ(Count("Shot"), 1) << "only the bullet that broke it is removed";
}

TEST_F(BoxTest, OnlyBulletsBreakIt) {
    Crate();
    Shot({-2, 0}, {5, 0}, "Untagged");
    Seconds(1);
    EXPECT_EQ(Count("Crate"), 1);
    EXPECT_EQ(Count(HIT_FX), 0);
}

TEST_F(BoxTest, PlacedBulletAndBoxBothLeaveTheirEffect) {
    Crate("Box61");
    Bullet("Bullet61", {-2, 0}, {5, 0});
    FinishLineAfterFirstFrame();
    Seconds(1);
    EXPECT_EQ(Count("Crate"), 0);
    EXPECT_EQ(Count("Bullet"), 0);
    // One effect comes from the bullet, which strikes the Box61 tag, and one from the crate, which
    // reacts to the bullet's tag. Neither may suppress the other.
    EXPECT_EQ(Count(HIT_FX), 2);
    EXPECT_FALSE(Lost());
}

}  // namespace
}  // namespace hazardtest
