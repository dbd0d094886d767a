// The tween movers: IW2_MoveLoop swings there and back forever; ObjectCanScale goes out and back
// once after the line; IW2_ScalingMove is sent back early by any contact, optionally shoving.
#include "game/levelobjects/common/LevelObjectScene.h"
#include "game/levelobjects/movers/IW2_MoveLoop.h"
#include "game/levelobjects/movers/IW2_ScalingMove.h"
#include "game/levelobjects/movers/ObjectCanScale.h"
#include "platform/physics/Collision2D.h"
#include "platform/tween/Tweens.h"

using namespace levelobjects;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(LevelObjectScene, MoveLoopSwingsThereAndBackForeverFromTheStart) {
    engine::GameObject* end = Make("End", {4, 2});
    engine::GameObject* o = Make("Swing");
    auto* loop = o->AddComponent<IW2_MoveLoop>();
    loop->targetPos = end->transform();
    loop->timeMove = 1;
    Seconds(0.5f);
    ExpectNear(o->transform()->position(), {2, 1, 0}, 0.1f);  // in-out: halfway at half time
    Seconds(0.5f);
    ExpectNear(o->transform()->position(), {4, 2, 0});
    Seconds(1);
    ExpectNear(o->transform()->position(), {0, 0, 0});
    Seconds(1);
    ExpectNear(o->transform()->position(), {4, 2, 0});
    engine::Destroy(o);
    Frames(30);  // the tween goes with its object
}

TEST_F(LevelObjectScene, MoveLoopWithoutATargetStaysPut) {
    engine::GameObject* o = Make("Swing", {1, 1});
    o->AddComponent<IW2_MoveLoop>()->timeMove = 1;
    Seconds(1);
    EXPECT_EQ(o->transform()->position(), Vector3(1, 1, 0));
}

class ScaleMoverTest : public LevelObjectScene {
protected:
    template <typename T>
    T* MakeScaler() {
        engine::GameObject* o = Make("Nose", {1, 1});
        o->transform()->SetLocalScale({0.5f, 0.5f, 1});
        auto* s = o->AddComponent<T>();
        s->targetPos = {3, 1, 0};
        s->targetScale = {2, 1.5f, 1};
        s->timeToScale = 1;
        return s;
    }
    static void Touch(IW2_ScalingMove* s, engine::Rigidbody2D* other = nullptr) {
        engine::Collision2D contact;
        contact.rigidbody = other;
        s->OnCollisionEnter2D(contact);
    }
    Vector3 Pos(engine::Component* c) { return c->transform()->position(); }
    Vector3 Scale(engine::Component* c) { return c->transform()->localScale(); }
};

TEST_F(ScaleMoverTest, GoesOutAndComesBackInHalfTheTimeOnce) {
    auto* s = MakeScaler<ObjectCanScale>();
    Seconds(0.5f);
    EXPECT_EQ(s->originPos, Vector3());  // stored only when the line is finished
    EXPECT_EQ(Pos(s), Vector3(1, 1, 0));
    s->transform()->SetPosition(Vector3(1.5f, 1, 0));  // where it stands then is the origin

    FinishLine();
    EXPECT_EQ(s->originPos, Vector3(1.5f, 1, 0));
    EXPECT_EQ(s->originScale, Vector3(0.5f, 0.5f, 1));
    Seconds(1);
    ExpectNear(Pos(s), {3, 1, 0});
    ExpectNear(Scale(s), {2, 1.5f, 1});
    Seconds(0.5f);
    ExpectNear(Pos(s), {1.5f, 1, 0});
    ExpectNear(Scale(s), {0.5f, 0.5f, 1});
    Seconds(2);  // nothing loops
    ExpectNear(Pos(s), {1.5f, 1, 0});
    EXPECT_FALSE(engine::Tweens::IsTweening(s->transform()));
}

TEST_F(ScaleMoverTest, AContactCutsTheWayOutShortAndARepeatRestartsTheReturn) {
    auto* s = MakeScaler<IW2_ScalingMove>();
    Frames(1);
    FinishLine();
    Seconds(0.5f);
    EXPECT_GT(Pos(s).x, 1.5f);

    Touch(s);
    Seconds(0.25f);
    const Vector3 halfway = Pos(s);
    EXPECT_GT(halfway.x, 1.05f);
    EXPECT_LT(halfway.x, 2.5f);
    Touch(s);  // the return starts again from here, another 0.5 s
    Seconds(0.4f);
    EXPECT_GT(Pos(s).x, 1.01f);
    Seconds(0.1f);
    ExpectNear(Pos(s), {1, 1, 0});
    ExpectNear(Scale(s), {0.5f, 0.5f, 1});
    Seconds(2);  // the killed outward tweens never complete into a second way back
    ExpectNear(Pos(s), {1, 1, 0});
    ExpectNear(Scale(s), {0.5f, 0.5f, 1});
}

TEST_F(ScaleMoverTest, AContactAfterTheReturnSendsItBackAgainFromWhereItIs) {
    auto* s = MakeScaler<IW2_ScalingMove>();
    Frames(1);
    FinishLine();
    Seconds(2);
    s->transform()->SetPosition(Vector3(5, 5, 0));
    Touch(s);
    Seconds(0.5f);
    ExpectNear(Pos(s), {1, 1, 0});
}

// The kinematic scaler also pushes the ball physically when it meets it; the shove is what the
// same run adds when canForce is set: forceSpeed / mass.
TEST_F(ScaleMoverTest, ShovesWhatItTouchesOnlyWhenAskedAndReturnsEitherWay) {
    float vx[2] = {};
    for (bool canForce : {false, true}) {
        auto* s = MakeScaler<IW2_ScalingMove>();
        s->canForce = canForce;
        s->forceSpeed = 6;
        s->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        Body(s->gameObject(), engine::RigidbodyType2D::Kinematic);
        engine::GameObject* ball = Make("Ball", {2.5f, 1});
        engine::Rigidbody2D* rb = Ball(ball);
        rb->SetMass(2);
        Frames(1);
        FinishLine();
        Seconds(1);  // met the ball on the way out
        vx[canForce] = rb->velocity().x;
        ExpectNear(Pos(s), {1, 1, 0});
        ExpectNear(Scale(s), {0.5f, 0.5f, 1});
        engine::Destroy(s->gameObject());
        engine::Destroy(ball);
        Frames(1);
    }
    EXPECT_GT(vx[false], 0);
    EXPECT_NEAR(vx[true] - vx[false], 3, 0.01f);
}

TEST_F(ScaleMoverTest, AContactBeforeTheLineIsFinishedShovesButLeavesItWhereItIs) {
    auto* s = MakeScaler<IW2_ScalingMove>();
    s->canForce = true;
    s->forceSpeed = 4;
    engine::GameObject* ball = Make("Ball", {5, 5});
    engine::Rigidbody2D* rb = Ball(ball);
    Frames(1);
    Touch(s, rb);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-4);
    Seconds(1);
    EXPECT_EQ(Pos(s), Vector3(1, 1, 0));
    EXPECT_EQ(Scale(s), Vector3(0.5f, 0.5f, 1));

    FinishLine();  // and the line still sends it out from there
    Seconds(1);
    ExpectNear(Pos(s), {3, 1, 0});
}

}  // namespace
