// The saw blades: Saw52 and SawVisual spin half a turn per second from the level's start, without
// the line; Saw52Fix throws whatever body touches it toward -x.
#include "game/levelobjects/common/LevelObjectScene.h"
#include "game/levelobjects/movers/Saw52.h"
#include "game/levelobjects/movers/Saw52Fix.h"
#include "game/levelobjects/movers/SawVisual.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collision2D.h"

using namespace levelobjects;

namespace {

class SpinTest : public LevelObjectScene, public ::testing::WithParamInterface<bool> {};

TEST_P(SpinTest, TurnsContinuouslyWithoutWaitingForTheLine) {
    const bool visual = GetParam();
    engine::GameObject* saw = Make("Saw");
    engine::GameObject* picture = eng.CreateGameObject("Picture", saw->transform());
    if (visual)
        saw->AddComponent<SawVisual>()->_sawVisual = picture->transform();
    else
        saw->AddComponent<Saw52>();
    engine::Transform* spun = visual ? picture->transform() : saw->transform();
    engine::Transform* still = visual ? saw->transform() : nullptr;

    float previous = 0, turned = 0;
    for (int i = 0; i < 125; ++i) {  // 2.5 s
        Frames(1);
        const float now = spun->rotationZ();
        const float step = engine::Mathf::DeltaAngle(previous, now);
        EXPECT_GE(step, 0) << "frame " << i;  // one way round, no jump back at the loop ends
        turned += step;
        previous = now;
    }
    EXPECT_NEAR(turned, 450, 6);  // 180 degrees per second
    if (still) {
        EXPECT_EQ(still->rotationZ(), 0);
    }
    EXPECT_FALSE(LinesDrawer::onCompleteDrawing.HasSubscribers());
}

INSTANTIATE_TEST_SUITE_P(Movers, SpinTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SawVisual" : "Saw52"; });

TEST_F(LevelObjectScene, SpinsEndWithTheirObjects) {
    engine::GameObject* saw = Make("Saw");
    saw->AddComponent<Saw52>();
    engine::GameObject* holder = Make("Holder");
    engine::GameObject* picture = Make("Picture");
    holder->AddComponent<SawVisual>()->_sawVisual = picture->transform();
    Make("Bare")->AddComponent<SawVisual>();
    Frames(3);
    engine::Destroy(saw);
    engine::Destroy(picture);
    Frames(60);
}

TEST_F(LevelObjectScene, Saw52FixThrowsWhatTouchesItTowardMinusXKeepingItsVerticalVelocity) {
    engine::GameObject* blade = Make("Blade");
    Box(blade);
    auto* fix = blade->AddComponent<Saw52Fix>();
    engine::GameObject* ball = Make("Ball", {0, 0.7f});
    engine::Rigidbody2D* rb = Ball(ball);
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, -5, 1e-4);

    // The rule itself, without the separation the solver adds to the vertical velocity.
    rb->SetVelocity({2, 3});
    engine::Collision2D contact;
    contact.rigidbody = rb;
    contact.gameObject = ball;
    fix->OnCollisionEnter2D(contact);
    EXPECT_EQ(rb->velocity(), engine::Vector2(-5, 3));
    fix->OnCollisionEnter2D(engine::Collision2D{});  // a collider without a body
}

}  // namespace
