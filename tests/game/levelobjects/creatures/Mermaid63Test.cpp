// The mermaid's leap, her return on the first contact, and an early contact before the line.
#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/Mermaid63.h"

namespace creaturestest {
namespace {

class Mermaid63Test : public CreatureScene {
protected:
    Mermaid63* MakeMermaid(Vector2 at, Vector2 leap) {
        GameObject* o = Make("mermaid", at);
        Body(o, RigidbodyType2D::Dynamic);
        Circle(o, 0.3f);
        auto* m = o->AddComponent<Mermaid63>();
        m->forceDir = leap;
        return m;
    }
};

TEST_F(Mermaid63Test, WaitsKinematicThenLeapsWhenTheLineIsFinished) {
    Mermaid63* m = MakeMermaid({0, 0}, {0, 8});
    EXPECT_EQ(m->rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(m->startPos, Vector3(0, 0, 0));
    Frames(10);
    EXPECT_FLOAT_EQ(m->transform()->position().y, 0);

    FinishLine();
    EXPECT_EQ(m->rb->bodyType(), RigidbodyType2D::Dynamic);
    Frames(10);
    EXPECT_GT(m->transform()->position().y, 0.5f);
}

TEST_F(Mermaid63Test, FirstContactSendsHerBackAndFreezesHerLaterOnesDoNothing) {
    Mermaid63* m = MakeMermaid({0, 0}, {8, 0});
    GameObject* rock = Make("rock", {3, 0});
    Box(rock, {0.5f, 4});
    Frames(1);
    FinishLine();
    Frames(30);  // flies right into the rock
    ASSERT_FALSE(m->canAction);
    EXPECT_EQ(m->rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(m->rb->gravityScale(), 0);

    Frames(40);  // the 0.5 s glide home is over
    EXPECT_NEAR(m->transform()->position().x, 0, 1e-3f);
    EXPECT_NEAR(m->transform()->position().y, 0, 1e-3f);

    // Something else running into her now leaves her where she is.
    Projectile("stone", {-2, 0}, {6, 0});
    Frames(40);
    EXPECT_NEAR(m->transform()->position().x, 0, 1e-3f);
}

TEST_F(Mermaid63Test, TouchedBeforeTheLineSheStillLeapsAndIsNotStoppedAgain) {
    Mermaid63* m = MakeMermaid({0, 0}, {0, 10});
    Rigidbody2D* stone = Projectile("stone", {-2, 0}, {6, 0});
    Frames(30);
    ASSERT_FALSE(m->canAction);
    EXPECT_EQ(m->rb->bodyType(), RigidbodyType2D::Kinematic);

    Destroy(stone->gameObject());
    Frames(30);
    FinishLine();
    EXPECT_EQ(m->rb->bodyType(), RigidbodyType2D::Dynamic);
    // No gravity any more: the leap carries her up and away, and the ceiling does not freeze her.
    GameObject* ceiling = Make("ceiling", {0, 3});
    Box(ceiling, {4, 0.5f});
    Frames(40);
    EXPECT_EQ(m->rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_GT(m->transform()->position().y, 1);
}

}  // namespace
}  // namespace creaturestest
