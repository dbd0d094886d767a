// ObjForce: kinematic (and a trigger area when asked) until the line is finished, then dynamic,
// solid and pushed by a force that acts for one physics step only.
#include "game/levelobjects/activation/ObjForce.h"
#include "game/levelobjects/common/LevelObjectScene.h"

using namespace levelobjects;
using engine::RigidbodyType2D;
using engine::Vector2;

namespace {

// One row sets up the component and its collider and gives the velocity it must end with. That
// velocity is force / mass * step for each enabled axis: 50 / 2 * 0.02 = 0.5 along x and 30 / 2 *
// 0.02 = 0.3 along y.
struct ForceCase {
    const char* name;
    bool forceX, forceY;
    bool startFromTrigger, colliderStartsTrigger;
    Vector2 velocity;  // after the push, mass 2, forced (50, 30), step 0.02 s
};

class ObjForceTest : public LevelObjectScene, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ObjForceTest, ReleasesPushesForOneStepAndEndsSolid) {
    const ForceCase& c = GetParam();
    engine::GameObject* o = Make("Box");
    engine::Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
    rb->SetMass(2);
    engine::BoxCollider2D* col = Box(o, {1, 1}, c.colliderStartsTrigger);
    auto* force = o->AddComponent<ObjForce>();
    force->forceX = c.forceX;
    force->forceY = c.forceY;
    force->forced = {50, 30};
    force->startFromTrigger = c.startFromTrigger;
    Frames(1);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    // The flag can turn the trigger on, but leaving it off does not clear a collider that already
    // was one.
    EXPECT_EQ(col->isTrigger(), c.startFromTrigger || c.colliderStartsTrigger);

    FinishLine();
    // No frame has run since the event, so body type and solidity must change inside its handler.
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(col->isTrigger());
    // The force becomes velocity only when this frame's physics step runs.
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4);
    EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4);
    // A force still acting would add 0.5 along x in each of these steps, 2.5 in all.
    Frames(5);  // the force is gone after its step
    EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4);
    EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Activation, ObjForceTest,
    ::testing::Values(ForceCase{"AlongX", true, false, false, false, {0.5f, 0}},
                      ForceCase{"AlongY", false, true, false, false, {0, 0.3f}},
                      ForceCase{"BothAxes", true, true, false, false, {0.5f, 0.3f}},
                      ForceCase{"NeitherAxis", false, false, false, false, {0, 0}},
                      ForceCase{"FromTrigger", true, false, true, false, {0.5f, 0}},
                      ForceCase{"TriggerColliderWithoutTheFlag", false, false, false, true, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first frame, the event and the step after it must all get by without either component;
// finishing is the whole test.
TEST_F(LevelObjectScene, ObjForceWithoutBodyOrColliderDoesNothing) {
    Make("Bare")->AddComponent<ObjForce>()->forceX = true;
    Frames(1);
    FinishLine();
    Frames(1);
}

}  // namespace
