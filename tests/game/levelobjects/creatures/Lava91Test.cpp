// Lava keeps its template body type until it spurts.
#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/Lava91.h"

namespace creaturestest {
namespace {

using Lava91Test = CreatureScene;

TEST_F(Lava91Test, KeepsItsTemplateTypeUntilItSpurtsWithOneImpulse) {
    GameObject* o = Make("lava", {0, 0});
    Rigidbody2D* rb = Body(o, RigidbodyType2D::Kinematic);
    Circle(o, 0.2f);
    auto* lava = o->AddComponent<Lava91>();
    lava->forceDir = {1, 6};
    // The lava found the body by itself when it was added, so the body must already be on the
    // object.
    EXPECT_EQ(lava->rb.Get(), rb);
    Frames(5);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);

    FinishLine();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    // Read before any frame, so gravity has not acted yet: an impulse of (1, 6) on a body of mass
    // 1 gives exactly that velocity.
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 6, 1e-4f);
    Frames(10);
    EXPECT_GT(o->transform()->position().y, 0.5f);
}

}  // namespace
}  // namespace creaturestest
