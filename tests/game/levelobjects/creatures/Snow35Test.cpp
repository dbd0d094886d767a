// Snow's one-step push along its own axes.
#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/Snow35.h"

namespace creaturestest {
namespace {

using Snow35Test = CreatureScene;

TEST_F(Snow35Test, HeldUntilTheLineThenPushedForOneStepAlongItsOwnAxes) {
    struct Case {
        float rotation;
        Vector2 push;
    };
    // forceX 50 along the object's right, forceY 100 along its up.
    for (Case c : {Case{0, {50, 100}}, Case{90, {-100, 50}}}) {
        SCOPED_TRACE(c.rotation);
        GameObject* o = Make("snow", {0, 5});
        o->transform()->SetRotationZ(c.rotation);
        Body(o, RigidbodyType2D::Dynamic);
        Circle(o, 0.2f);
        auto* snow = o->AddComponent<Snow35>();
        snow->forceX = 50;
        snow->forceY = 100;
        EXPECT_EQ(snow->rb->bodyType(), RigidbodyType2D::Kinematic);
        Frames(5);
        EXPECT_FLOAT_EQ(o->transform()->position().y, 5);

        FinishLine();
        Frames(1);
        const Vector2 v = snow->rb->velocity();
        EXPECT_NEAR(v.x, c.push.x * FRAME, 1e-3f);
        EXPECT_NEAR(v.y, c.push.y * FRAME - 9.81f * FRAME, 1e-3f);
        Frames(1);  // the push is over: only gravity still acts
        EXPECT_NEAR(snow->rb->velocity().x, v.x, 1e-3f);
        EXPECT_NEAR(snow->rb->velocity().y, v.y - 9.81f * FRAME, 1e-3f);
        Destroy(o);
        Frames(1);
    }
}

}  // namespace
}  // namespace creaturestest
