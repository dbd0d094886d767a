// The components that run designer-listed calls: after the line (IW4_CallAfterDraw), on contacts
// with "ColCall" colliders (IW4_CallOnCollision) and on every enabling (IW5_CallOnEnable).
#include <nlohmann/json.hpp>

#include "game/levelobjects/activation/IW4_CallAfterDraw.h"
#include "game/levelobjects/activation/IW4_CallOnCollision.h"
#include "game/levelobjects/activation/IW5_CallOnEnable.h"
#include "game/levelobjects/common/LevelObjectScene.h"

using namespace levelobjects;
using nlohmann::json;

namespace {

// Calls listed in level data, or listeners added from code, are fired by the line, by a contact or
// by an enabling, and judged by their effect on other objects or by a count. Levels are built from
// JSON where entries must find their targets by name; an entry gives a target, a method and, if
// needed, a component and arguments. Tests that only count build their object by hand or add a
// lambda to the loaded event. The last test links two callers, so that one's call sets off the
// other.
TEST_F(LevelObjectScene, CallAfterDrawReleasesAnImpulseBodyListedInTheLevel) {
    engine::GameObject* level = FromData(
        {{"name", "Level"},
         {"components",
          json::array(
              {{{"type", "IW4_CallAfterDraw"},
                {"CallAfter",
                 json::array({{{"target", "Box"}, {"component", "IW4_ObjForce2"}, {"method", "ForceObj"}},
                              {{"target", "Door"}, {"method", "SetActive"}, {"args", {false}}}})}}})},
         {"children",
          json::array(
              {{{"name", "Box"},
                {"components",
                 json::array({{{"type", "Rigidbody2D"}},
                              {{"type", "BoxCollider2D"}},
                              {{"type", "IW4_ObjForce2"}, {"forceDir", {1, 0}}, {"_normalSpeed", 3}}})}},
               {{"name", "Door"}}})}});
    ASSERT_NE(level, nullptr);
    Frames(5);
    auto* box = level->transform()->Find("Box")->gameObject()->GetComponent<engine::Rigidbody2D>();
    engine::GameObject* door = level->transform()->Find("Door")->gameObject();
    // The data gives the body no type; IW4_ObjForce2 keeps it kinematic until ForceObj is called.
    // Both this and the open door show that nothing in the list ran at load or in the first
    // frames.
    EXPECT_EQ(box->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_TRUE(door->activeSelf());

    FinishLine();
    EXPECT_EQ(box->bodyType(), engine::RigidbodyType2D::Dynamic);
    // Direction (1, 0) at a normal speed of 3 gives x = 3. It is read before another frame runs,
    // so no physics step has changed it yet.
    EXPECT_NEAR(box->velocity().x, 3, 1e-4);
    EXPECT_FALSE(door->activeSelf());
}

// The list from data is empty, so the lambda is the only thing the event can reach: it is not
// called by the frame, and once by the line.
TEST_F(LevelObjectScene, CallAfterDrawWithAnEmptyListCallsNothing) {
    auto* caller = Make("Caller")->AddComponent<IW4_CallAfterDraw>();
    int calls = 0;
    caller->CallAfter.AddListener([&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 0);
    FinishLine();
    EXPECT_EQ(calls, 1);
}

// The number of calls expected over the two contacts that the test makes.
struct TagCase {
    const char* tag;
    int calls;
};

class CallOnCollisionTest : public LevelObjectScene, public ::testing::WithParamInterface<TagCase> {};

// The ball is placed against the button, taken away and put back. Contacts are counted when they
// begin, so resting against the button for two frames adds one call and not two.
TEST_P(CallOnCollisionTest, CallsOnEveryNewContactWithAColCallCollider) {
    engine::GameObject* button = Make("Button");
    Box(button);
    int calls = 0;
    button->AddComponent<IW4_CallOnCollision>()->CallAfterCollision.AddListener([&] { ++calls; });

    engine::GameObject* ball = Make("Ball", {0, 0.7f});
    // Set before any frame runs, so the very first contact already sees the tag.
    ball->tag = GetParam().tag;
    engine::Rigidbody2D* rb = Ball(ball);
    Frames(2);
    // Away and back: a second contact, and no line needed for any of it.
    ball->transform()->SetPosition(engine::Vector2(0, 5));
    // Clears whatever speed the first contact gave the ball, which could otherwise carry it off
    // after it is put back.
    rb->SetVelocity({0, 0});
    // These frames let physics see the two apart; without them the return could pass for the same
    // lasting contact.
    Frames(2);
    ball->transform()->SetPosition(engine::Vector2(0, 0.7f));
    Frames(2);
    EXPECT_EQ(calls, GetParam().calls);
}

// ColCall gets 2, one call for the start and one for the return. The other tags make the same
// contacts and must get 0.
INSTANTIATE_TEST_SUITE_P(Activation, CallOnCollisionTest,
                         ::testing::Values(TagCase{"ColCall", 2}, TagCase{"Player", 0},
                                           TagCase{"Untagged", 0}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(LevelObjectScene, CallOnEnableCallsOnTheFirstActivationAndEveryReactivation) {
    engine::GameObject* level = FromData(
        {{"name", "Level"},
         {"children",
          json::array({{{"name", "Caller"},
                        {"components", json::array({{{"type", "IW5_CallOnEnable"},
                                                     {"callOn", json::array({{{"target", "Door"},
                                                                              {"method", "SetActive"},
                                                                              {"args", {false}}}})}}})}},
                       {{"name", "Door"}}})}});
    ASSERT_NE(level, nullptr);
    engine::GameObject* caller = level->transform()->Find("Caller")->gameObject();
    engine::GameObject* door = level->transform()->Find("Door")->gameObject();
    // No frame has run yet, so the call was made during loading. Door stands after Caller in the
    // data, which means references to later siblings are resolved before the first enabling fires.
    EXPECT_FALSE(door->activeSelf());

    int calls = 0;
    // Added after loading, so the first activation is not in the count; the door above already
    // vouches for it.
    caller->GetComponent<IW5_CallOnEnable>()->callOn.AddListener([&] { ++calls; });
    for (int i = 0; i < 2; ++i) {
        caller->SetActive(false);
        caller->SetActive(true);
    }
    caller->GetComponent<IW5_CallOnEnable>()->SetEnabled(false);
    caller->GetComponent<IW5_CallOnEnable>()->SetEnabled(true);
    // Two rounds of switching the object give 2, and switching the component itself off and on
    // gives 1 more. Disabling adds nothing.
    EXPECT_EQ(calls, 3);
}

// A chain through a relay: a contact on a plate activates an inactive relay, whose enabling
// releases an impulse body elsewhere in the level.
TEST_F(LevelObjectScene, APlateWakesARelayThatReleasesAnImpulseBody) {
    // Without an offset the collider is centred on the plate, so its top lies at y = 0.1 and it
    // spans x from -1 to 1.
    const json body = json::array({{{"type", "Rigidbody2D"}, {"bodyType", "Static"}},
                                   {{"type", "BoxCollider2D"}, {"size", {2, 0.2}}}});
    json plate = {{"name", "Plate"}, {"components", body}};
    plate["components"].push_back(
        {{"type", "IW4_CallOnCollision"},
         {"CallAfterCollision", json::array({{{"target", "Relay"}, {"method", "SetActive"}, {"args", {true}}}})}});
    // The relay starts inactive, so its list does not run at load as it would on an active object;
    // only the plate's SetActive(true) can set it off. The crate at x = 5 is out of reach of plate
    // and ball, so nothing but the relay's call releases it.
    engine::GameObject* level = FromData(
        {{"name", "Level"},
         {"children",
          json::array({plate,
                       {{"name", "Relay"},
                        {"active", false},
                        {"components",
                         json::array({{{"type", "IW5_CallOnEnable"},
                                       {"callOn", json::array({{{"target", "Crate"},
                                                                {"component", "IW4_ObjForce2"},
                                                                {"method", "ForceObj"}}})}}})}},
                       {{"name", "Crate"},
                        {"position", {5, 3}},
                        {"components",
                         json::array({{{"type", "Rigidbody2D"}},
                                      {{"type", "BoxCollider2D"}},
                                      {{"type", "IW4_ObjForce2"}, {"forceDir", {1, 0}}, {"_normalSpeed", 3}}})}},
                       {{"name", "Ball"},
                        {"tag", "ColCall"},
                        {"position", {0, 1.5}},
                        {"components", json::array({{{"type", "Rigidbody2D"}},
                                                    {{"type", "CircleCollider2D"}, {"radius", 0.3}}})}}})}});
    ASSERT_NE(level, nullptr);
    engine::Physics2D::SetGravity({0, -9.81f});  // the ball falls onto the plate
    auto* crate = level->transform()->Find("Crate")->gameObject()->GetComponent<engine::Rigidbody2D>();
    // The ball's lowest point starts at 1.2 and has 1.1 m to fall, about 0.47 s. After three
    // frames it must still be in the air and the crate still held.
    Frames(3);
    EXPECT_EQ(crate->bodyType(), engine::RigidbodyType2D::Kinematic);
    Frames(60);
    EXPECT_TRUE(level->transform()->Find("Relay")->gameObject()->activeSelf());
    EXPECT_EQ(crate->bodyType(), engine::RigidbodyType2D::Dynamic);
    // Well below the launch speed of 3, since the crate has been moving for some frames by now and
    // only has to be clearly on its way.
    EXPECT_GT(crate->velocity().x, 1.0f);
}

}  // namespace
