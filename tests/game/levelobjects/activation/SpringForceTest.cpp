// SpringForce: an impulse for every body that runs into it, once per new contact.
#include "game/levelobjects/activation/SpringForce.h"
#include "game/levelobjects/common/LevelObjectScene.h"

using namespace levelobjects;
using engine::Vector2;

namespace {

TEST_F(LevelObjectScene, SpringPushesEveryBodyThatTouchesItOncePerContact) {
    engine::GameObject* spring = Make("Spring");
    Box(spring, {2, 0.5f});
    spring->AddComponent<SpringForce>()->forcedDir = {3, 12};

    engine::GameObject* ball = Make("Ball", {0, 0.45f});
    ball->SetLayer(LINE_DRAWN);  // no layer or tag is tested
    engine::Rigidbody2D* rb = Ball(ball);
    rb->SetMass(2);
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, 1.5f, 0.05f);
    EXPECT_GT(rb->velocity().y, 5.9f);

    Frames(10);  // flying away: no further push
    EXPECT_NEAR(rb->velocity().x, 1.5f, 0.05f);
    EXPECT_LT(rb->velocity().y, 6.5f);

    ball->transform()->SetPosition(Vector2(0, 0.45f));
    rb->SetVelocity({0, 0});
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, 1.5f, 0.05f);
    EXPECT_GT(rb->velocity().y, 5.9f);
}

TEST_F(LevelObjectScene, SpringTouchedByAColliderWithoutABodyDoesNothing) {
    engine::GameObject* spring = Make("Spring");
    engine::Rigidbody2D* springBody = Ball(spring, 0.5f);
    spring->AddComponent<SpringForce>()->forcedDir = {0, 40};
    Box(Make("Wall", {0.9f, 0}), {0.5f, 2});  // a static collider overlapping the spring
    Frames(3);
    // Only the separation of the overlap moves the spring; the impulse went nowhere.
    EXPECT_LT(springBody->velocity().magnitude(), 5);
}

}  // namespace
