// Registration of the activation components (every field loads from data and reaches the
// component) and the activation pattern for those that wait for the finished line.
#include <nlohmann/json.hpp>

#include "game/levelobjects/activation/IW2_DelayDynamic.h"
#include "game/levelobjects/activation/KinematicImpulseBody.h"
#include "game/levelobjects/activation/ObjForce.h"
#include "game/levelobjects/activation/SpringForce.h"
#include "game/levelobjects/common/LevelObjectScene.h"
#include "platform/engine/Log.h"

using namespace levelobjects;
using nlohmann::json;

namespace {

// A template root carrying one component with the given fields, and a child "Target" that every
// reference field can name (body, collider, particle effect, transform).
json WithTarget(const std::string& type, json fields) {
    // The fields arrive by value, so adding the type changes this copy and leaves the test
    // parameter as it was.
    fields["type"] = type;
    return {{"name", "Root"},
            {"components", json::array({{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}}, fields})},
            {"children", json::array({{{"name", "Target"},
                                       {"components", json::array({{{"type", "Rigidbody2D"}},
                                                                   {{"type", "BoxCollider2D"}},
                                                                   {{"type", "ParticleSystem"}}})}}})}};
}

const json TARGET = {{"ref", "Target"}};
// The entry names no component, so the method is one of the target object itself: SetActive(false)
// on "Target".
const json CALLS = json::array({{{"target", "Target"}, {"method", "SetActive"}, {"args", {false}}}});

// The type is the name the component is registered under, and it also serves as the name of the
// test case.
struct DataCase {
    const char* type;
    json fields;
};

// LevelObjectScene already is a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ActivationDataTest : public LevelObjectScene, public ::testing::WithParamInterface<DataCase> {};

// No value is read back here: a case fails on a null result or on an error in the log. That values
// arrive unchanged is the matter of FieldValuesAndDefaultsReachTheComponents.
TEST_P(ActivationDataTest, EveryFieldLoadsFromData) {
    engine::LogCapture log;
    EXPECT_NE(FromData(WithTarget(GetParam().type, GetParam().fields)), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// These twelve types are split between the two subscription tests below: six that wait for the
// line and six that do not. A component added here belongs in one of those lists too.
INSTANTIATE_TEST_SUITE_P(
    Activation, ActivationDataTest,
    ::testing::Values(
        DataCase{"DynamicAfterDraw", {{"rb", TARGET}}},
        DataCase{"IW2_DelayDynamic", {{"rb", TARGET}, {"delayCall", 1.5}}},
        DataCase{"IdleRigidbody", {{"canUsePhysic", true}, {"rb", TARGET}}},
        DataCase{"NormalAfterDraw", json::object()}, DataCase{"IW4_CallAfterDraw", {{"CallAfter", CALLS}}},
        DataCase{"IW4_CallOnCollision", {{"CallAfterCollision", CALLS}}},
        DataCase{"IW5_CallOnEnable", {{"callOn", CALLS}}}, DataCase{"Fan85Fix", {{"fanFx", TARGET}}},
        DataCase{"ObjForce",
                 {{"forceX", true},
                  {"forceY", true},
                  {"forced", {1, 2}},
                  {"startFromTrigger", true},
                  {"rb", TARGET},
                  {"myCol", TARGET}}},
        DataCase{"IW4_ObjForce2", {{"rb", TARGET}, {"forceDir", {1, 2}}, {"_normalSpeed", 3}}},
        DataCase{"IW4_ForceExtend", {{"rb", TARGET}, {"forceDir", {1, 2}}, {"_normalSpeed", 3}}},
        DataCase{"SpringForce", {{"forcedDir", {0, 4}}}}),
    [](const auto& info) { return std::string(info.param.type); });

// Some fields are left out on purpose, to show the defaults: forceX reads false, delayCall 0 and
// forcedDir (0, 0), while the fields given in the data must read back exactly.
TEST_F(LevelObjectScene, FieldValuesAndDefaultsReachTheComponents) {
    engine::GameObject* o = FromData(
        {{"name", "Box"},
         {"components",
          json::array(
              {{{"type", "Rigidbody2D"}},
               {{"type", "BoxCollider2D"}},
               {{"type", "ObjForce"}, {"forceY", true}, {"forced", {1.5, -2}}, {"startFromTrigger", true}},
               {{"type", "IW2_DelayDynamic"}},
               {{"type", "IW4_ForceExtend"}, {"forceDir", {0, 1}}, {"_normalSpeed", 7}},
               {{"type", "SpringForce"}}})}});
    ASSERT_NE(o, nullptr);
    auto* force = o->GetComponent<ObjForce>();
    EXPECT_FALSE(force->forceX);
    EXPECT_TRUE(force->forceY);
    EXPECT_EQ(force->forced, engine::Vector2(1.5f, -2));
    EXPECT_TRUE(force->startFromTrigger);
    EXPECT_EQ(o->GetComponent<IW2_DelayDynamic>()->delayCall, 0);
    // The object carries an IW4_ForceExtend, yet the lookup asks for KinematicImpulseBody: it is
    // found through that base type, which also gives access to forceDir and _normalSpeed.
    auto* impulse = o->GetComponent<KinematicImpulseBody>();
    EXPECT_EQ(impulse->forceDir, engine::Vector2(0, 1));
    EXPECT_EQ(impulse->_normalSpeed, 7);
    EXPECT_EQ(o->GetComponent<SpringForce>()->forcedDir, engine::Vector2(0, 0));
}

}  // namespace

namespace levelobjects {

// Run once for each component that waits for the line. Only the type's name is known here, so the
// component is made through the registry, and a name without a type or a create function ends the
// test before anything is built.
TEST_P(ActivationPatternTest, SubscribesBeforeTheFirstFrameAndIsNeverCalledOnceItsLevelIsLeft) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(GetParam());
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->create);
    engine::GameObject* level = Make("Level");
    // The object hangs below the level, so destroying the level takes the component with it, as
    // leaving a level does.
    engine::GameObject* o = eng.CreateGameObject("Object", level->transform());
    Body(o, engine::RigidbodyType2D::Kinematic);
    Box(o);
    // Attached last, when the body and the collider it may look for are already on the object.
    o->AttachComponent(type->create());

    Frames(1);
    // Exactly one: none would mean the component misses the line, two that it would be called
    // twice for it.
    EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), 1);

    engine::Destroy(level);
    Frames(1);
    EXPECT_FALSE(LinesDrawer::onCompleteDrawing.HasSubscribers());
    // The next level's line: nothing of the destroyed component may run (the sanitizers watch).
    FinishLine();
    // Thirty frames rather than one, so that a call which the line starts with a delay would also
    // come to light.
    Frames(30);
}

INSTANTIATE_TEST_SUITE_P(Activation, ActivationPatternTest,
                         ::testing::Values("DynamicAfterDraw", "IW2_DelayDynamic", "IdleRigidbody",
                                           "IW4_CallAfterDraw", "Fan85Fix", "ObjForce"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace levelobjects

namespace {

// The counterpart of the pattern test. All six components sit on one object, and a single
// subscriber among them is enough to fail the check.
TEST_F(LevelObjectScene, ComponentsThatDoNotWaitForTheLineNeverSubscribe) {
    engine::GameObject* o = Make("Object");
    Body(o, engine::RigidbodyType2D::Kinematic);
    Box(o);
    for (const char* name : {"NormalAfterDraw", "IW4_CallOnCollision", "IW5_CallOnEnable", "IW4_ObjForce2",
                             "IW4_ForceExtend", "SpringForce"})
        o->AttachComponent(engine::TypeRegistry::Get().Find(name)->create());
    Frames(1);
    EXPECT_FALSE(LinesDrawer::onCompleteDrawing.HasSubscribers());
}

}  // namespace
