// Registration of the movers (every field loads from data and reaches the component) and the
// activation pattern for those that wait for the finished line.
#include <nlohmann/json.hpp>

#include "game/levelobjects/common/LevelObjectScene.h"
#include "game/levelobjects/movers/IW2_MoveDeltaTime.h"
#include "game/levelobjects/movers/IW2_ScalingMove.h"
#include "game/levelobjects/movers/Player85Fix.h"
#include "game/levelobjects/movers/Saw52Fix.h"
#include "game/levelobjects/movers/WallFix5.h"
#include "platform/engine/Log.h"

using namespace levelobjects;
using nlohmann::json;

namespace {

// Refers to the child that the test object is given. That child also has a Rigidbody2D, so the
// same reference serves fields that want a transform and fields that want a body.
const json TARGET = {{"ref", "Target"}};

// A component type and the fields to load into it. The type name is added by the test, so it is
// not repeated among the fields.
struct DataCase {
    const char* type;
    json fields;
};

class MoversDataTest : public LevelObjectScene, public ::testing::WithParamInterface<DataCase> {};

// The loaded values are not read back. The test relies on the loader logging an error for data it
// cannot use, so a field that fails to load shows up in the error count, not in a comparison.
TEST_P(MoversDataTest, EveryFieldLoadsFromData) {
    // A copy, because the parameter is const and the type still has to be added.
    json fields = GetParam().fields;
    fields["type"] = GetParam().type;
    engine::LogCapture log;
    EXPECT_NE(
        FromData(
            {{"name", "Root"},
             {"components", json::array({{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}}, fields})},
             {"children", json::array({{{"name", "Target"},
                                        {"components", json::array({{{"type", "Rigidbody2D"}}})}}})}}),
        nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

const json SCALE_FIELDS = {{"targetPos", {1, 2, 0}},
                           {"targetScale", {2, 2, 1}},
                           {"timeToScale", 0.8},
                           {"originPos", {0, 0, 0}},
                           {"originScale", {1, 1, 1}}};

// Takes `a` by value, so the shared SCALE_FIELDS stays as it is. Where both objects have a key,
// the value from `b` wins.
json Merge(json a, const json& b) {
    a.update(b);
    return a;
}

// A new mover field has to be added to its row here to be covered. An empty object, as for Saw52,
// stands for a type loaded with no fields, and the two scaling movers share one set that
// IW2_ScalingMove extends.
INSTANTIATE_TEST_SUITE_P(
    Movers, MoversDataTest,
    ::testing::Values(
        DataCase{"ObjectCanMoving",
                 {{"_direction", {100, 0, 0}}, {"useGravity", true}, {"enableMove", false}, {"rb", TARGET}}},
        DataCase{"IW2_Saw", {{"_speed", 80}, {"canMove", false}, {"rb", TARGET}}},
        DataCase{"IW2_NamLun117", {{"_speed", 80}, {"canMove", false}, {"rb", TARGET}}},
        DataCase{"IW2_MoveDeltaTime",
                 {{"_normalSpeed", 7}, {"isMoveX", true}, {"canMoving", false}, {"rb", TARGET}}},
        DataCase{"Player85Fix", {{"_normalSpeed", 7}, {"canMoving", false}, {"rb", TARGET}}},
        DataCase{"BladeSaw95", {{"speed", {1.5, 0, 0}}, {"canMoving", false}}},
        DataCase{"WallFix5",
                 {{"speedX", -2},
                  {"limitPos", 1.5},
                  {"isLeft", false},
                  {"canMoving", false},
                  {"lineDrawn", "LineDrawn"}}},
        DataCase{
            "ObjCanRotate",
            {{"torqueForce", 90}, {"canRotate", false}, {"layerLineDrawn", "LineDrawn"}, {"rb", TARGET}}},
        DataCase{"sun36", {{"target", TARGET}, {"angleSpeed", 45}, {"canRotate", false}}},
        DataCase{"Saw52", json::object()}, DataCase{"SawVisual", {{"_sawVisual", TARGET}}},
        DataCase{"Saw52Fix", {{"velocityForce", -5}}},
        DataCase{"IW2_MoveLoop", {{"targetPos", TARGET}, {"timeMove", 2}}},
        DataCase{"ObjectCanScale", SCALE_FIELDS},
        DataCase{"IW2_ScalingMove", Merge(SCALE_FIELDS, {{"canForce", true}, {"forceSpeed", 4}})},
        DataCase{"IW2_Teleport", {{"targetToTele", TARGET}}}),
    [](const auto& info) { return std::string(info.param.type); });

// The components are added in code and no frame is run, so the values seen are the ones they are
// created with, before any data or start-up logic can change them.
TEST_F(LevelObjectScene, MoverDefaultsAreTheDesignersStartingValues) {
    engine::GameObject* o = Make("Object");
    auto* drive = o->AddComponent<IW2_MoveDeltaTime>();
    EXPECT_EQ(drive->_normalSpeed, 5);
    EXPECT_FALSE(drive->isMoveX);
    EXPECT_EQ(o->AddComponent<Player85Fix>()->_normalSpeed, 5);
    EXPECT_EQ(o->AddComponent<Saw52Fix>()->velocityForce, -5);
    EXPECT_EQ(o->AddComponent<WallFix5>()->limitPos, 0);
    auto* scaling = o->AddComponent<IW2_ScalingMove>();
    EXPECT_FALSE(scaling->canForce);
    EXPECT_EQ(scaling->forceSpeed, 0);
    EXPECT_EQ(scaling->timeToScale, 0);
}

}  // namespace

namespace levelobjects {

// The suite itself comes from the shared scene header, and googletest requires the instantiation
// to be in the same namespace, hence the reopened one. The list holds movers that wait for the
// finished line, so types such as Saw52 and IW2_Teleport from the table above are left out. The
// type name doubles as the test name and must not appear twice.
INSTANTIATE_TEST_SUITE_P(Movers, ActivationPatternTest,
                         ::testing::Values("ObjectCanMoving", "IW2_Saw", "IW2_NamLun117", "IW2_MoveDeltaTime",
                                           "Player85Fix", "BladeSaw95", "WallFix5", "ObjCanRotate", "sun36",
                                           "ObjectCanScale", "IW2_ScalingMove"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace levelobjects
