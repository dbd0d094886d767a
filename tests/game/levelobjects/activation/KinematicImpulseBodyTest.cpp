// IW4_ObjForce2 and IW4_ForceExtend: kinematic from the first frame, and every ForceObj (reached
// through the registry, as editor events call it) makes the body dynamic with an impulse.
#include "game/levelobjects/activation/KinematicImpulseBody.h"
#include "game/levelobjects/common/LevelObjectScene.h"

using namespace levelobjects;
using engine::RigidbodyType2D;

namespace {

// The parameter is a registered type name, so each test here runs once per component type.
// Components are created and called by name, and their common fields are set through
// KinematicImpulseBody.
class ImpulseBodyTest : public LevelObjectScene, public ::testing::WithParamInterface<const char*> {
protected:
    void CallForceObj(engine::Component& c) {
        const engine::MethodInfo* m = engine::TypeRegistry::Get().Find(GetParam())->FindMethod("ForceObj");
        // A fatal assertion leaves only this helper; the calling test would carry on after it.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->invoke(c, {}), "");
    }
};

TEST_P(ImpulseBodyTest, EveryCallReleasesWithAnImpulseOfSpeedTimesDirection) {
    engine::GameObject* o = Make("Box");
    engine::Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
    rb->SetMass(2);
    Box(o);
    // The type is known only by its name, so the registry creates it, and the cast below gives
    // access to the fields both types share.
    engine::Component* c = o->AttachComponent(engine::TypeRegistry::Get().Find(GetParam())->create());
    auto* body = dynamic_cast<KinematicImpulseBody*>(c);
    ASSERT_NE(body, nullptr);
    body->forceDir = {1, 0.5f};
    body->_normalSpeed = 4;
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);  // untouched until the first frame
    Frames(1);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    FinishLine();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);  // it does not wait for the line

    CallForceObj(*c);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4);  // impulse (4, 2) on mass 2, at once
    EXPECT_NEAR(rb->velocity().y, 1, 1e-4);
    Frames(3);
    CallForceObj(*c);
    // The second impulse adds to the first: 2 + 2 along x and 1 + 1 along y. A component that
    // released only once, or reset the velocity, would fail here.
    EXPECT_NEAR(rb->velocity().x, 4, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 2, 1e-4);
}

TEST_P(ImpulseBodyTest, ACallBeforeTheFirstFrameFindsNoBodyAndDoesNothing) {
    engine::GameObject* o = Make("Box");
    engine::Rigidbody2D* rb = Body(o, RigidbodyType2D::Kinematic);
    engine::Component* c = o->AttachComponent(engine::TypeRegistry::Get().Find(GetParam())->create());
    dynamic_cast<KinematicImpulseBody*>(c)->forceDir = {1, 0};
    dynamic_cast<KinematicImpulseBody*>(c)->_normalSpeed = 4;
    // No frame has run yet, so the component has not picked up its body. The zero velocity after
    // the next frame shows that the early call is dropped, not kept for later.
    CallForceObj(*c);
    Frames(1);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->velocity(), engine::Vector2(0, 0));
}

// The type name also becomes the test name's suffix, so the names in this list must differ.
INSTANTIATE_TEST_SUITE_P(Activation, ImpulseBodyTest, ::testing::Values("IW4_ObjForce2", "IW4_ForceExtend"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
