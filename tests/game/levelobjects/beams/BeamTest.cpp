// The beam hazards: one ray at the finished line, the two-point beam to what it meets, the kill
// with its effect and redraw, the drawn line as a shield (pushed where the member pushes), the
// 100-unit reach, and the delayed trigger's target tag and real-time wait.
#include <gtest/gtest.h>

#include "game/levelobjects/beams/BeamStrike.h"
#include "game/levelobjects/common/HazardScene.h"
#include "platform/render/LineRenderer.h"

namespace hazardtest {
namespace {

// Set off from the source's origin, so a beam starting at the renderer can be told from one
// starting at the source.
inline const Vector3 RENDERER_AT{0.3f, 0.2f, 0};
// Lies on no member's strike axis, so a second point left untouched cannot be mistaken for a hit.
inline const Vector3 TEMPLATE_END{7, 7, 0};
inline const Color BEAM_COLOR{1, 0, 0, 1};

struct Member {
    const char* type;
    const char* lineField;
    const char* colorField;
    Vector2 direction;  // unit direction of the strike
    Json extra;         // the member's own fields
    // Compared directly with the resulting velocity, which holds for a body of mass 1. The push
    // goes along +x whichever way the beam strikes.
    float push;         // impulse along +x on a body it meets (0: none)
    bool killsWithEffect;
    bool deathSound;
    bool beamFromRenderer;  // point 0 of the first drawing at the renderer's object
};

// GoogleTest finds this by argument lookup, so it must stay in Member's namespace; failures then
// show the type name instead of raw bytes.
void PrintTo(const Member& m, std::ostream* os) {
    *os << m.type;
}

// Single tests below pick rows by index (0, 1 and 5), so add new rows at the end. Some "dir"
// values are deliberately not of unit length, while the direction column is.
const Member MEMBERS[] = {
    {"Tongue66", "tongueLine", "tongueColor", {1, 0}, Json::object(), 10, true, true, true},
    {"Hand45", "tongueLine", "tongueColor", {-1, 0}, Json::object(), 0, true, false, false},
    {"Lighting17", "thunderLine", "thunderColor", {0, -1}, Json::object(), 0, true, false, false},
    {"IW2_LightingDeath",
     "thunderLine",
     "thunderColor",
     {0, 1},
     {{"dir", {0, 2}}, {"canForce", true}, {"forceSpeed", 4}},
     4,
     true,
     false,
     false},
    {"IW2_LightingDeath",
     "thunderLine",
     "thunderColor",
     {1, 0},
     {{"dir", {1, 0}}, {"canForce", false}, {"forceSpeed", 4}},
     0,
     true,
     false,
     false},
    {"IW4_LightingTrigger",
     "thunderLine",
     "thunderColor",
     {-1, 0},
     {{"dir", {-3, 0}}, {"canForce", true}, {"forceSpeed", 4}, {"targetOfLighting", "Player"}},
     4,
     false,
     false,
     false},
};

class BeamScene : public HazardScene {
protected:
    // The source at the origin with a collider of its own and its beam renderer on a child.
    GameObject* Source(const Member& m, Json extra = Json::object()) {
        Json beam = {{"type", m.type}, {m.lineField, {{"ref", "Source/Beam"}}}, {m.colorField, "#FF0000"}};
        beam.update(m.extra);
        // Equal keys are replaced, so what a test passes wins over the member's own fields, as
        // when "Gai62" replaces "Player".
        beam.update(extra);
        // Only the trigger has this field. Its event switches the Flag child off, which lets tests
        // see whether it ran.
        if (beam.contains("targetOfLighting"))
            beam["OnLighted"] = {{{"target", "Source/Flag"}, {"method", "SetActive"}, {"args", {false}}}};
        // References are paths from the root, so these object names must match them. The beam
        // starts inside the source's own collider and must not stop there.
        return FromData({{"name", "Source"},
                         {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 1}}}, beam}},
                         {"children",
                          {{{"name", "Beam"},
                            {"position", {RENDERER_AT.x, RENDERER_AT.y}},
                            {"components",
                             {{{"type", "LineRenderer"},
                               {"positions", {{0, 0, 0}, {TEMPLATE_END.x, TEMPLATE_END.y, 0}}}}}}},
                           {{"name", "Flag"}}}}});
    }
    LineRenderer* Beam() const { return Find("Beam")->GetComponent<LineRenderer>(); }
    // Components subscribe in their first frame; a line finished before it would reach none of
    // them.
    void Strike() {
        Frames(1);
        FinishLine();
        Frames(1);
    }
    // Something `distance` along the strike from the source, one unit wide across it.
    static Vector2 Along(const Member& m, float distance) { return m.direction * distance; }
    // Right only for strikes along an axis: length 4 and thickness 0.5 give (0.5, 4) for a strike
    // along x and (4, 0.5) for one along y.
    static Vector2 Across(const Member& m, float length, float thickness) {
        return m.direction.x != 0 ? Vector2(thickness, length) : Vector2(length, thickness);
    }
    static void ExpectPoint(const LineRenderer* beam, int index, Vector3 expected) {
        EXPECT_NEAR(beam->GetPosition(index).x, expected.x, 1e-3) << "point " << index;
        EXPECT_NEAR(beam->GetPosition(index).y, expected.y, 1e-3) << "point " << index;
        EXPECT_FLOAT_EQ(beam->GetPosition(index).z, expected.z) << "point " << index;
    }
};

class BeamMemberTest : public BeamScene, public ::testing::WithParamInterface<Member> {};

TEST_P(BeamMemberTest, KillsTheCharacterInItsWay) {
    const Member& m = GetParam();
    Source(m);
    GameObject* character = Character(Along(m, 5));
    // Saved now, because a kill removes the character before the effect's place is checked.
    const Vector3 characterAt = character->transform()->position();
    Strike();

    EXPECT_TRUE(Lost());
    ASSERT_EQ(Beam()->positionCount(), 2);
    // Holds for the tongue too: its first drawing starts at the renderer, but the kill draws the
    // beam again from the source.
    ExpectPoint(Beam(), 0, {0, 0, 0});
    // The character is one unit wide at distance 5, so its near face is at 4.5.
    ExpectPoint(Beam(), 1, Along(m, 4.5f));
    EXPECT_EQ(Beam()->colorGradient, Gradient::Solid(BEAM_COLOR));
    EXPECT_EQ(Plays("death"), m.deathSound ? 1 : 0);
    if (m.killsWithEffect) {
        EXPECT_EQ(Count("Character"), 0);
        GameObject* effect = Find(DEATH_FX);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->activeSelf());
        EXPECT_EQ(effect->transform()->position(), characterAt);
    } else {
        EXPECT_EQ(Count("Character"), 1) << "the trigger removes nothing";
        EXPECT_EQ(Count(DEATH_FX), 0) << "and owns no effect";
        EXPECT_FALSE(Find("Flag")->activeSelf()) << "its editor event ran";
    }
}

TEST_P(BeamMemberTest, DrawnLineAcrossTheWayStopsTheBeamAndTakesThePush) {
    const Member& m = GetParam();
    Source(m);
    Character(Along(m, 5));
    // Dynamic, unlike the helper's default, because a kinematic body would not take the push.
    GameObject* line = LineBlock(Along(m, 2.5f), Across(m, 4, 0.5f), RigidbodyType2D::Dynamic);
    Strike();

    EXPECT_FALSE(Lost());
    EXPECT_EQ(Count("Character"), 1);
    ExpectPoint(Beam(), 0, m.beamFromRenderer ? RENDERER_AT : Vector3(0, 0, 0));
    // The line's centre is at 2.5 and it is 0.5 thick, so the beam ends on its near face at 2.25.
    ExpectPoint(Beam(), 1, Along(m, 2.25f));
    EXPECT_NEAR(line->GetComponent<Rigidbody2D>()->velocity().x, m.push, 1e-3);
    EXPECT_NEAR(line->GetComponent<Rigidbody2D>()->velocity().y, 0, 1e-3);
    if (m.killsWithEffect) {
        // The effect's copy exists before any kill and stays inactive until one happens.
        EXPECT_FALSE(Find(DEATH_FX)->activeSelf());
    }
}

TEST_P(BeamMemberTest, ReachesNoFartherThanOneHundredUnits) {
    const Member& m = GetParam();
    Source(m);
    // The near face is at 100.1, just past the reach.
    Character(Along(m, 100.6f));
    Strike();

    EXPECT_FALSE(Lost());
    EXPECT_EQ(Count("Character"), 1);
    ExpectPoint(Beam(), 0, m.beamFromRenderer ? RENDERER_AT : Vector3(0, 0, 0));
    // A ray that meets nothing keeps the level's second point.
    ExpectPoint(Beam(), 1, TEMPLATE_END);
    EXPECT_EQ(Beam()->colorGradient, Gradient::Solid(BEAM_COLOR));
}

// The helper leaves the component's line field unset, so its first frame must also work without a
// renderer.
TEST_P(BeamMemberTest, StrikesOnlyWhileItsLevelLasts) {
    ExpectSubscribedWhileInTheLevel(GetParam().type);
}

// No name generator here: two rows share the type IW2_LightingDeath and test names must be unique,
// so GoogleTest numbers them.
INSTANTIATE_TEST_SUITE_P(Members, BeamMemberTest, ::testing::ValuesIn(MEMBERS));

class BeamTest : public BeamScene {};

TEST_F(BeamTest, HandShowsItsHiddenBeamWhenItReaches) {
    Source(MEMBERS[1]);
    // Hidden before the first frame, so only the component can have turned it on again. The strike
    // meets nothing, and the beam must show all the same.
    Beam()->SetEnabled(false);
    Strike();
    EXPECT_TRUE(Beam()->enabled());
}

// The box has neither the line's layer nor a special tag: the push is not reserved for the drawn
// line.
TEST_F(BeamTest, TonguePushesTheLooseBoxItMeets) {
    Source(MEMBERS[0]);
    GameObject* box = Make("Box", {3, 0});
    Body(box, RigidbodyType2D::Dynamic);
    Box(box);
    Strike();
    EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().x, 10, 1e-3);
    EXPECT_FALSE(Lost());
}

// The rock takes the tag the trigger looks for, so the level is lost with no character in it, and
// the rock itself stays.
TEST_F(BeamTest, TriggerEndsTheLevelOnItsOwnTargetTagOnly) {
    const Member& trigger = MEMBERS[5];
    Source(trigger, {{"targetOfLighting", "Gai62"}});
    Make("Rock", Along(trigger, 5), "Gai62")->AddComponent<BoxCollider2D>();
    Strike();
    EXPECT_TRUE(Lost());
    EXPECT_EQ(Count("Rock"), 1);
    EXPECT_FALSE(Find("Flag")->activeSelf());
}

TEST_F(BeamTest, TriggerSparesTheCharacterWhenItsTargetIsAnotherTag) {
    const Member& trigger = MEMBERS[5];
    Source(trigger, {{"targetOfLighting", "Gai62"}});
    Character(Along(trigger, 5));
    Strike();
    EXPECT_FALSE(Lost());
    EXPECT_EQ(Count("Character"), 1);
    // The event belongs to a matching target, not to the strike itself.
    EXPECT_TRUE(Find("Flag")->activeSelf());
}

TEST_F(BeamTest, TriggerDelayRunsInRealTime) {
    const Member& trigger = MEMBERS[5];
    Source(trigger, {{"delayActionTime", 0.5f}});
    Character(Along(trigger, 5));
    Frames(1);
    // Stops game time after the subscribing frame, so only real time can end the delay. The
    // scene's destructor restores the scale.
    Time::SetTimeScale(0);
    FinishLine();
    Seconds(0.4f);
    EXPECT_FALSE(Lost());
    // Until the delay ends the beam is not even drawn. The waits add up to 0.6 s against a delay
    // of 0.5 s.
    ExpectPoint(Beam(), 1, TEMPLATE_END);
    Seconds(0.2f);
    EXPECT_TRUE(Lost());
    ExpectPoint(Beam(), 1, Along(trigger, 4.5f));
}

TEST_F(BeamTest, TriggerRemovedDuringItsDelayStrikesNothing) {
    const Member& trigger = MEMBERS[5];
    GameObject* source = Source(trigger, {{"delayActionTime", 0.5f}});
    Character(Along(trigger, 5));
    Frames(1);
    FinishLine();
    Seconds(0.2f);
    // Removed 0.2 s into the 0.5 s delay; the second that follows runs well past the moment it
    // would have struck.
    Destroy(source);
    Seconds(1);
    EXPECT_FALSE(Lost());
}

}  // namespace
}  // namespace hazardtest
