// Bombs: hanging until the line is finished, dropping or thrown, what sets each kind off, that the
// drawn line holds them, and that a bomb explodes once while every touch's outcome counts.
#include <gtest/gtest.h>

#include "game/levelobjects/common/HazardScene.h"
#include "game/levelobjects/explosives/Bomb.h"
#include "platform/engine/Log.h"

namespace hazardtest {
namespace {

// Bombs are built from JSON, as level data would do it, and placed at the origin unless a test
// says otherwise. A test then sends an intruder into the bomb or finishes the line, and reads the
// outcome from the scene: whether an object named "Bomb" is left, whether the level is lost, how
// often the sound played and how many effects exist.
class BombTest : public HazardScene {
protected:
    // A bomb of `type` with its explosion effect; `extra` adds or replaces fields.
    GameObject* MakeBomb(const std::string& type, Vector2 at = {}, Json extra = Json::object(),
                         Json body = {
                             {"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"gravityScale", 1}}) {
        Json bomb = {{"type", type}, {"bombVfxPrefaps", "fx/Hit"}};
        // Runs after the defaults are set, so a key in `extra` replaces a default of the same
        // name, including the effect.
        bomb.update(extra);
        return FromData({{"name", "Bomb"},
                         {"position", {at.x, at.y}},
                         {"components", {body, {{"type", "CircleCollider2D"}, {"radius", 0.25f}}, bomb}}});
    }
    // Something moving into the bomb from the left (or resting there when `speed` is 0).
    GameObject* Intruder(const std::string& tag, int layer, Vector2 at = {-2, 0}, float speed = 5) {
        GameObject* o = Make("Intruder", at, tag, layer);
        Body(o, RigidbodyType2D::Dynamic)->SetVelocity({speed, 0});
        Box(o, {0.5f, 0.5f});
        return o;
    }
    // Judged by name, so it is also true if no bomb was ever made. A test using it has to create
    // an object called "Bomb" first.
    bool Exploded() const { return Count("Bomb") == 0; }
};

TEST_F(BombTest, HangsUntilTheLineIsFinished) {
    Physics2D::SetGravity({0, -9.81f});
    // Unlike the default body of MakeBomb, this one names no body type, so the data does not ask
    // for the kinematic state checked below.
    GameObject* bomb = MakeBomb("Bomb", {0, 3}, Json::object(), {{"type", "Rigidbody2D"}});
    Seconds(0.5f);
    EXPECT_TRUE(bomb->GetComponent<Rigidbody2D>()->isKinematic());
    EXPECT_FLOAT_EQ(bomb->transform()->position().y, 3);
    FinishLine();
    Seconds(0.5f);
    // Half a second of free fall covers about 0.5 * 9.81 * 0.25 = 1.2 units, which takes the bomb
    // from 3 to roughly 1.8.
    EXPECT_LT(bomb->transform()->position().y, 2);
}

// One kind of bomb with its throw switched on or off, and the sideways speed expected one frame
// after the line is finished.
struct DropCase {
    const char* type;
    bool canForce;
    float expectedVx;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.type << (c.canForce ? " thrown" : " dropped");
}

class BombDropTest : public BombTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BombDropTest, DropsAndIsThrownOnlyWhenAskedTo) {
    const DropCase& c = GetParam();
    // The direction is given in both cases, so a dropped bomb with no sideways speed shows that
    // canForce decides, not a missing direction.
    GameObject* bomb = MakeBomb(c.type, {}, {{"canForce", c.canForce}, {"forcedDir", {2, 3}}});
    Frames(1);
    FinishLine();
    auto* rb = bomb->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    Frames(1);
    // Only x is compared, because gravity may change the vertical speed but not the horizontal
    // one.
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Throws, BombDropTest,
                         ::testing::Values(DropCase{"Bomb", false, 0}, DropCase{"Bomb", true, 2},
                                           DropCase{"IW4_NewBomb", false, 0},
                                           DropCase{"IW4_NewBomb", true, 2}));

// One touch and its outcome. `explodes` and `lost` are separate because a bomb can go off without
// costing the level.
struct TriggerCase {
    const char* type;
    const char* tag;
    int layer;
    bool explodes;
    bool lost;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.type << " touched by " << c.tag << " on layer " << c.layer;
}

class BombTriggerTest : public BombTest, public ::testing::WithParamInterface<TriggerCase> {};

// The bombs hang kinematic: contacts count before the line is finished.
TEST_P(BombTriggerTest, ExplodesOnlyOnWhatSetsItOff) {
    const TriggerCase& c = GetParam();
    LogCapture log;
    MakeBomb(c.type);
    Intruder(c.tag, c.layer);
    Seconds(1);

    EXPECT_EQ(Exploded(), c.explodes);
    EXPECT_EQ(Lost(), c.lost);
    EXPECT_EQ(Plays("bomb"), c.explodes ? 1 : 0);
    // Has to be an ASSERT: the lookup below dereferences the effect, which would be null if none
    // had appeared.
    ASSERT_EQ(Count(HIT_FX), c.explodes ? 1 : 0);
    if (c.explodes) {
        EXPECT_EQ(Find(HIT_FX)->transform()->position(), Vector3(0, 0, 0)) << "at the bomb";
    }
    // The message belongs to the type "Bomb" alone, and there only to a touch that loses the
    // level. A harmless explosion must not log it.
    EXPECT_EQ(log.Contains(Bomb::LOG_BOOM), std::string(c.type) == "Bomb" && c.lost);
}

// "Bomb" goes off on the CanBomb layer, which loses the level, or on the tag "Gai62", which does
// not. With both at once the layer wins and the level is lost. The two IW4 kinds ignore both and
// react to "Player" and "Firebomb", each time losing the level. The drawn line sets off neither
// "Bomb" nor "IW4_NewBomb2".
INSTANTIATE_TEST_SUITE_P(Contacts, BombTriggerTest,
                         ::testing::Values(TriggerCase{"Bomb", "Untagged", CAN_BOMB, true, true},
                                           TriggerCase{"Bomb", "Gai62", 0, true, false},
                                           TriggerCase{"Bomb", "Gai62", CAN_BOMB, true, true},
                                           TriggerCase{"Bomb", "Untagged", LINE_DRAWN, false, false},
                                           TriggerCase{"Bomb", "Player", 0, false, false},
                                           TriggerCase{"Bomb", "Firebomb", 0, false, false},
                                           TriggerCase{"IW4_NewBomb", "Player", 0, true, true},
                                           TriggerCase{"IW4_NewBomb", "Firebomb", 0, true, true},
                                           TriggerCase{"IW4_NewBomb", "Gai62", 0, false, false},
                                           TriggerCase{"IW4_NewBomb", "Untagged", CAN_BOMB, false, false},
                                           TriggerCase{"IW4_NewBomb2", "Player", 0, true, true},
                                           TriggerCase{"IW4_NewBomb2", "Firebomb", 0, true, true},
                                           TriggerCase{"IW4_NewBomb2", "Untagged", LINE_DRAWN, false,
                                                       false}));

class NewBombEventTest : public BombTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NewBombEventTest, CallsItsEditorEventWhenItExplodes) {
    // The common parent gives the flag the path "Rig/Flag" that the event refers to. Zero gravity
    // scale keeps the bomb in the intruder's way even for IW4_NewBomb2, which does not hold its
    // own body still.
    FromData({{"name", "Rig"},
              {"children",
               {{{"name", "Bomb"},
                 {"components",
                  {{{"type", "Rigidbody2D"}, {"gravityScale", 0}},
                   {{"type", "CircleCollider2D"}, {"radius", 0.25f}},
                   {{"type", GetParam()},
                    {"bombVfxPrefaps", "fx/Hit"},
                    {"OnBoomed", {{{"target", "Rig/Flag"}, {"method", "SetActive"}, {"args", {false}}}}}}}}},
                {{"name", "Flag"}}}}});
    // Fetched while the flag is still active and kept, so the last check needs no lookup of an
    // object that has been switched off. The flag is a sibling of the bomb and is not destroyed
    // with it.
    GameObject* flag = Find("Flag");
    Frames(1);
    EXPECT_TRUE(flag->activeSelf());
    Intruder("Player", 0);
    Seconds(1);
    EXPECT_TRUE(Exploded());
    EXPECT_FALSE(flag->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Types, NewBombEventTest, ::testing::Values("IW4_NewBomb", "IW4_NewBomb2"));

TEST_F(BombTest, RestsOnTheDrawnLine) {
    Physics2D::SetGravity({0, -9.81f});
    GameObject* bomb = MakeBomb("Bomb", {0, 2});
    // The block is half a unit high around y = 0, so its top is at 0.25. A bomb of radius 0.25
    // resting there has its centre at 0.5.
    LineBlock({0, 0}, {4, 0.5f});
    Frames(1);
    FinishLine();
    Seconds(3);
    // Stops the test if the bomb is gone, since the next line reads its position through the
    // pointer.
    ASSERT_FALSE(Exploded());
    EXPECT_NEAR(bomb->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(Plays("bomb"), 0);
    EXPECT_FALSE(Lost());
}

// The first physics step of a level runs before any Start: a bomb touching something there judges
// it by the real "CanBomb" layer, not by an unset one that would read as "Default".
struct FirstStepCase {
    int layer;
    bool explodes;
};

void PrintTo(const FirstStepCase& c, std::ostream* os) {
    *os << "layer " << c.layer;
}

class BombFirstStepTest : public BombTest, public ::testing::WithParamInterface<FirstStepCase> {};

TEST_P(BombFirstStepTest, JudgesContactsOfTheFirstStepByTheCanBombLayer) {
    MakeBomb("Bomb");
    // At rest but already overlapping: half widths of 0.25 and 0.25 reach 0.5 across a distance of
    // 0.4. The contact therefore exists in the very first step.
    Intruder("Untagged", GetParam().layer, {-0.4f, 0}, 0);
    Frames(1);
    EXPECT_EQ(Exploded(), GetParam().explodes);
    // The same flag serves for both checks, because an untagged object that sets off this bomb
    // does so by its layer, and that also loses the level.
    EXPECT_EQ(Lost(), GetParam().explodes);
}

INSTANTIATE_TEST_SUITE_P(Layers, BombFirstStepTest,
                         ::testing::Values(FirstStepCase{0, false}, FirstStepCase{CAN_BOMB, true}));

class BombOnceTest : public BombTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BombOnceTest, TwoTouchesInOneStepExplodeItOnce) {
    MakeBomb(GetParam());
    // The tag must be one that sets off the type under test: "Gai62" does nothing to the IW4
    // kinds, and "Player" does nothing to "Bomb".
    const std::string tag = std::string(GetParam()) == "Bomb" ? "Gai62" : "Player";
    Intruder(tag, 0, {-2, 0}, 5);
    // Mirrors the first intruder in distance and speed, so both arrive in the same step and the
    // second touch meets a bomb that is already exploding.
    Intruder(tag, 0, {2, 0}, -5);
    Seconds(1);
    EXPECT_TRUE(Exploded());
    EXPECT_EQ(Plays("bomb"), 1);
    EXPECT_EQ(Count(HIT_FX), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, BombOnceTest, ::testing::Values("Bomb", "IW4_NewBomb", "IW4_NewBomb2"));

// A harmless and a deadly touch in the same step, in either order of arrival: one explosion, and
// the level is lost.
class BombMixedTouchTest : public BombTest, public ::testing::WithParamInterface<bool> {};

// The guard against exploding twice must not swallow the second touch. If "Gai62" comes first and
// sets the bomb off, the touch on the CanBomb layer still has to lose the level and write its log
// message.
TEST_P(BombMixedTouchTest, DeadlyTouchBesideAHarmlessOneLosesTheLevel) {
    LogCapture log;
    MakeBomb("Bomb");
    const bool harmlessFirst = GetParam();
    // The parameter swaps tag and layer together, so the left intruder, made first, is either the
    // harmless or the deadly one.
    Intruder(harmlessFirst ? "Gai62" : "Untagged", harmlessFirst ? 0 : CAN_BOMB, {-2, 0}, 5);
    Intruder(harmlessFirst ? "Untagged" : "Gai62", harmlessFirst ? CAN_BOMB : 0, {2, 0}, -5);
    Seconds(1);
    EXPECT_TRUE(Exploded());
    EXPECT_TRUE(Lost());
    EXPECT_EQ(Plays("bomb"), 1);
    EXPECT_EQ(Count(HIT_FX), 1);
    EXPECT_TRUE(log.Contains(Bomb::LOG_BOOM));
}

INSTANTIATE_TEST_SUITE_P(Orders, BombMixedTouchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HarmlessMadeFirst" : "DeadlyMadeFirst"; });

TEST_F(BombTest, PlacedBombKeepsItsBodyAndDoesNotWaitForTheLine) {
    GameObject* placed = MakeBomb("IW4_NewBomb2", {}, Json::object(),
                                  {{"type", "Rigidbody2D"}, {"bodyType", "Dynamic"}, {"gravityScale", 0}});
    // Placed five units away so that the two bombs cannot touch. The pair shows that either body
    // type survives the finished line unchanged.
    GameObject* hanging = MakeBomb("IW4_NewBomb2", {5, 0}, Json::object(),
                                   {{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}});
    // Taken after both bombs exist and before their first frame, so a subscription made during
    // that frame would show up as a difference.
    const int subscribers = LinesDrawer::onCompleteDrawing.Count();
    Frames(1);
    EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), subscribers);
    FinishLine();
    EXPECT_EQ(placed->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(hanging->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
}

TEST_F(BombTest, PreDeathBombOnlyShowsItsEffectAtTheCharacter) {
    FromData({{"name", "Mine"},
              {"components",
               {{{"type", "CircleCollider2D"}, {"radius", 0.25f}},
                {{"type", "NewBomb67Fix"}, {"preDesVfx", "fx/Hit"}}}}});
    // The mine has no body, so the intruder's dynamic one is what makes the contact. It stands 0.4
    // to the left, which tells an effect at the character from one at the mine's own position.
    GameObject* character = Intruder("Player", 0, {-0.4f, 0}, 0);
    Frames(1);
    ASSERT_EQ(Count(HIT_FX), 1);
    EXPECT_NEAR(Find(HIT_FX)->transform()->position().x, character->transform()->position().x, 1e-5);
    EXPECT_NEAR(Find(HIT_FX)->transform()->position().y, character->transform()->position().y, 1e-5);
    EXPECT_EQ(Count("Mine"), 1);
    EXPECT_EQ(Count("Intruder"), 1);
    EXPECT_FALSE(Lost());
    EXPECT_EQ(Plays("bomb"), 0);
}

}  // namespace
}  // namespace hazardtest
