// The nose's growth and return, the cut-short on contact, and popping balloons.
#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/Balloon74.h"
#include "game/levelobjects/creatures/Nose74.h"

namespace creaturestest {
namespace {

class Nose74Test : public CreatureScene {
protected:
    // Sets up a way out of 4 units that doubles the width and height in 0.4 s, and a way back of
    // half that, 0.2 s. The last line runs one frame so that the nose is ready before a test
    // finishes the line.
    Nose74Test() {
        GameObject* o = Make("nose", {0, 0});
        Body(o, RigidbodyType2D::Kinematic);
        Box(o, {0.5f, 0.5f});
        nose = o->AddComponent<Nose74>();
        nose->targetPos = {4, 0, 0};
        nose->targetScale = {2, 2, 1};
        nose->timeToScale = 0.4f;
        Frames(1);
    }
    Vector3 Position() const { return nose->transform()->position(); }
    Vector3 Scale() const { return nose->transform()->localScale(); }
    // A balloon floating in place, with a trigger area the nose can poke.
    Balloon74* MakeBalloon(Vector2 at, Rigidbody2D* hanging) {
        GameObject* o = Make("balloon", at);
        // Dynamic so that it meets the kinematic nose, and without gravity so that it stays where
        // it was put.
        Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
        rb->SetGravityScale(0);
        Circle(o, 0.3f, true);
        auto* balloon = o->AddComponent<Balloon74>();
        balloon->rb = hanging;
        return balloon;
    }
    Nose74* nose = nullptr;
};

TEST_F(Nose74Test, GrowsOutOnceTheLineIsFinishedAndComesBackInHalfTheTime) {
    FinishLine();
    EXPECT_EQ(nose->originPos, Vector3(0, 0, 0));
    EXPECT_EQ(nose->originScale, Vector3(1, 1, 1));
    // Twenty frames cover the way out and eleven the way back, one more than half of twenty, so
    // the return has ended when it is checked.
    Frames(20);
    EXPECT_NEAR(Position().x, 4, 1e-4f);
    EXPECT_NEAR(Scale().x, 2, 1e-4f);
    Frames(11);
    EXPECT_NEAR(Position().x, 0, 1e-4f);
    EXPECT_NEAR(Scale().x, 1, 1e-4f);
}

TEST_F(Nose74Test, ABumpOnTheWayOutSendsItStraightBack) {
    FinishLine();
    Frames(5);
    // Placed relative to where the nose has got to by now, and flying towards it, so the two meet
    // while it is still growing.
    Projectile("stone", {Position().x + 1.5f, 0}, {-20, 0});
    Frames(5);
    const float reached = Position().x;
    // Short of the target at x 4, so the nose did not complete its way out before turning back.
    ASSERT_LT(reached, 3.5f);
    Frames(25);  // the 0.2 s way back is over, and no later completion sends it out again
    EXPECT_NEAR(Position().x, 0, 1e-4f);
    EXPECT_NEAR(Scale().x, 1, 1e-4f);
    EXPECT_FALSE(Tweens::IsTweening(nose->transform()));
}

TEST_F(Nose74Test, ABumpBeforeTheLineIsFinishedLeavesItInPlace) {
    // Moved away from where the fixture made it, so a bump that wrongly started a move would show
    // in the position, the scale or a running tween.
    nose->transform()->SetPosition({1, 2});
    Projectile("stone", {3, 2}, {-20, 0});
    Frames(20);
    EXPECT_EQ(Position(), Vector3(1, 2, 0));
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    EXPECT_FALSE(Tweens::IsTweening(nose->transform()));
}

TEST_F(Nose74Test, PokingABalloonPopsItAndDropsWhatItHeld) {
    // The balloon lies on the nose's path from x 0 to 4, but the crate stays clear of it: its top
    // edge is at y -0.8, while the nose at double scale reaches down to -0.5.
    GameObject* crate = Make("crate", {2, -1});
    Rigidbody2D* crateBody = Body(crate, RigidbodyType2D::Kinematic);
    Box(crate, {0.4f, 0.4f});
    MakeBalloon({2, 0}, crateBody);
    FinishLine();
    Frames(20);
    EXPECT_EQ(Count("balloon"), 0);
    EXPECT_EQ(crateBody->bodyType(), RigidbodyType2D::Dynamic);
}

// The same kind of trigger in the same place as the balloon in the test above, only without a
// Balloon74, so the component alone decides what is popped.
TEST_F(Nose74Test, AnAreaWithoutABalloonPopsNothing) {
    GameObject* zone = Make("zone", {2, 0});
    Rigidbody2D* rb = Body(zone, RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0);
    Circle(zone, 0.3f, true);
    FinishLine();
    Frames(20);
    EXPECT_EQ(Count("zone"), 1);
}

}  // namespace
}  // namespace creaturestest
