// The swinger's trip out and back and the figure it lets go.
#include <cmath>

#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/Tazan90.h"

namespace creaturestest {
namespace {

// Builds a swinger at (0, 2) that carries a figure half a unit below it towards a target at (3,
// 2). The figure starts kinematic, so its later change to dynamic marks the release.
class Tazan90Test : public CreatureScene {
protected:
    Tazan90* MakeSwinger(float torque) {
        GameObject* swinger = Make("swinger", {0, 2});
        auto* t = swinger->AddComponent<Tazan90>();
        t->timeTravel = 0.4f;
        t->target = Make("far-end", {3, 2})->transform();
        GameObject* man = eng.CreateGameObject("man", swinger->transform());
        man->transform()->SetPosition({0, 1.5f});
        t->man = Body(man, RigidbodyType2D::Kinematic);
        Box(man, {0.3f, 0.6f});
        t->torqueForce = torque;
        return t;
    }
};

TEST_F(Tazan90Test, SwingsOutFlingsTheFigureAndSwingsBack) {
    Tazan90* t = MakeSwinger(0.5f);
    Frames(1);
    EXPECT_EQ(t->originTransform, Vector3(0, 2, 0));
    FinishLine();
    Frames(10);
    EXPECT_EQ(t->man->bodyType(), RigidbodyType2D::Kinematic) << "still carried halfway out";
    EXPECT_GT(t->transform()->position().x, 0.5f);

    // Together with the ten frames above this makes 21 frames, just past the 0.4 s of timeTravel.
    // Stopping earlier would find the figure still kinematic.
    Frames(11);  // 0.4 s out: the figure is let go
    EXPECT_EQ(t->man->bodyType(), RigidbodyType2D::Dynamic);
    Frames(11);  // 0.2 s back
    EXPECT_NEAR(t->transform()->position().x, 0, 1e-4f);
    EXPECT_NEAR(t->transform()->position().y, 2, 1e-4f);
    // Let go at the far end, the figure falls there instead of riding the swing back.
    EXPECT_GT(t->man->transform()->position().x, 2.5f);
    EXPECT_LT(t->man->transform()->position().y, 3.5f);
    EXPECT_FALSE(t->man->transform()->IsChildOf(t->transform()));
}

TEST_F(Tazan90Test, TheFigureSpinsOnlyWithATorque) {
    struct Case {
        float torque;
        bool spins;
    };
    for (Case c : {Case{0, false}, Case{0.5f, true}, Case{-0.5f, true}}) {
        SCOPED_TRACE(c.torque);
        Tazan90* t = MakeSwinger(c.torque);
        Frames(1);
        FinishLine();
        Frames(25);
        ASSERT_EQ(t->man->bodyType(), RigidbodyType2D::Dynamic);
        const float spin = t->man->angularVelocity();
        if (c.spins)
            EXPECT_GT(std::fabs(spin), 1.0f);
        else
            EXPECT_FLOAT_EQ(spin, 0);
        // Zero torque passes by the first operand. For -0.5 the spin must not be positive, so that
        // both comparisons are false and equal.
        EXPECT_TRUE(!c.spins || (spin > 0) == (c.torque > 0));
        Destroy(t->gameObject());
        // The target is made apart from the swinger, so destroying the swinger leaves it behind.
        // Without this the next pass would add a second "far-end".
        Destroy(Engine::Current().Find("far-end"));
        Frames(1);
    }
}

TEST_F(Tazan90Test, WithoutATargetItStaysHome) {
    Tazan90* t = MakeSwinger(1);
    // Cleared before the first frame, so the component starts without a target. Thirty frames
    // exceed the 21 after which the first test sees a release.
    t->target.Reset();
    Frames(1);
    FinishLine();
    Frames(30);
    EXPECT_EQ(t->transform()->position(), Vector3(0, 2, 0));
    EXPECT_EQ(t->man->bodyType(), RigidbodyType2D::Kinematic);
}

}  // namespace
}  // namespace creaturestest
