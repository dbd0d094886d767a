// The character's deadly contacts: which contact kills, what the player sees and hears, and that a
// level already decided stays decided.
#include <gtest/gtest.h>

#include "CoreSceneTest.h"
#include "game/core/DangerContact.h"
#include "game/core/DangerObject.h"
#include "game/core/IW2_DangerTrigger.h"
#include "game/core/PeaceRangeNew.h"
#include "game/core/TriggerWithDangerObj.h"
#include "game/core/TriggerWithLineDrawn.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace coretest;
using engine::GameObject;
using engine::Vector2;

// Lets real physics steps carry a falling character onto a box, or out of one, and checks what the
// contact does to the level, the character and the death effect. Each table row pairs one guard
// component with one kind of other object, and the parameterized test reads the outcome from level
// reports, sound plays, vibrations, the log and weak references. The fixture puts the sound
// manager and the game UI control in the scene before any guard is added. The last tests cover
// repeated contacts, fed by hand, and a death after the level is won.
enum class Guard { DangerObj, LineDrawn, DangerTrigger, PeaceRange };

// One row of the contact table. A lost level and a removed character are separate expectations,
// because leaving the peace range loses the level while the character's object stays.
struct DangerCase {
    const char* name;
    Guard guard;
    // The character falls from (0, 1) onto (or out of) the other object at the origin.
    const char* characterTag;
    const char* otherTag;
    int otherLayer;
    bool otherIsDanger;
    bool otherIsTrigger;
    bool kills;
    bool removesCharacter;
    // Must appear at info level when the row kills and must be absent when it does not, so
    // harmless rows name a text too.
    const char* log;
};

class DangerContactTest : public CoreSceneTest {
protected:
    // The base constructor has already built the engine and registered the component types, so
    // objects can be created here. The control pointer is borrowed: its object belongs to the
    // engine.
    DangerContactTest() {
        CreateAudioManager();
        control = Create("GameUI")->AddComponent<IW_GameUIControl>();
    }

    // At the default position the circle's lowest point is y 0.75 and the box at the origin ends
    // at y 0.3, so the body has to fall 0.45 before it touches.
    GameObject* CreateCharacter(const char* tag, Vector2 position = {0, 1}) {
        GameObject* o = Create("Stickman", position, tag);
        o->AddComponent<engine::Rigidbody2D>();
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
        return o;
    }

    GameObject* CreateOther(const DangerCase& c) {
        // For the peace range the box is centred on the character and spans y 0.7 to 1.3, which
        // encloses the circle's 0.75 to 1.25. The character therefore starts inside and leaves
        // after falling 0.55.
        GameObject* o = Create("Other", c.guard == Guard::PeaceRange ? Vector2{0, 1} : Vector2{}, c.otherTag,
                               c.otherLayer);
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->SetSize({4, 0.6f});
        box->SetIsTrigger(c.otherIsTrigger);
        if (c.otherIsDanger) o->AddComponent<DangerObject>();
        return o;
    }

    IW_GameUIControl* control = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DangerCase. Without it a failing row is printed as raw bytes.
void PrintTo(const DangerCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from the fixture.
class DangerCaseTest : public DangerContactTest, public ::testing::WithParamInterface<DangerCase> {};

TEST_P(DangerCaseTest, KillsOnlyThroughItsOwnKindOfContact) {
    const DangerCase& c = GetParam();
    engine::LogCapture log;
    GameObject* character = CreateCharacter(c.characterTag);
    GameObject* other = CreateOther(c);
    // Stays empty for the peace range, which sits on the other object and has no effect checked
    // here. In the other cases it is taken now, because the guard goes away with the character.
    engine::Ref<GameObject> effect;
    switch (c.guard) {
        case Guard::DangerObj:
            effect = character->AddComponent<TriggerWithDangerObj>()->desVfx;
            break;
        case Guard::LineDrawn:
            effect = character->AddComponent<TriggerWithLineDrawn>()->desVfx;
            break;
        case Guard::DangerTrigger:
            effect = character->AddComponent<IW2_DangerTrigger>()->desVfx;
            break;
        case Guard::PeaceRange:
            other->AddComponent<PeaceRangeNew>();
            break;
    }
    // Reads as null once the object is destroyed, whereas the raw pointer would dangle after the
    // frames below.
    engine::Ref<GameObject> characterRef = character;

    Frames(FRAMES_PER_SECOND);

    // The counts are exact, so a contact reported again during the same second would fail the row
    // as surely as a missing one.
    EXPECT_EQ(Failed(), c.kills ? 1 : 0);
    EXPECT_EQ(DeathSounds(), c.kills ? 1 : 0);
    EXPECT_EQ(engine::Vibrator::vibrationCount(), c.kills ? 1 : 0);
    EXPECT_EQ(control->wasPassPlay, c.kills);
    EXPECT_EQ(log.Contains(c.log, engine::LogLevel::Info), c.kills);
    EXPECT_EQ(characterRef.Get() == nullptr, c.removesCharacter);
    if (effect) {
        EXPECT_EQ(effect->activeSelf(), c.removesCharacter);
        // Shown where the character was, not where the template put it.
        if (c.removesCharacter) {
            // The template puts the effect at y 50 and the character starts at y 1, so a value
            // below 1 shows the position was taken during the fall.
            EXPECT_LT(effect->transform()->position().y, 1.0f);
        }
    }
}

// Each guard gets a deadly row and a harmless one. The first three harmless rows carry a mark
// another guard looks for, such as the drawn-line layer for the danger-object guard, so reacting
// to the wrong mark fails. The row name becomes the test name and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Contacts, DangerCaseTest,
    ::testing::Values(DangerCase{"DangerObjectKills", Guard::DangerObj, "Player", "Untagged", 0, true, false,
                                 true, true, DangerContact::LOG_DANGER_OBJECT},
                      DangerCase{"UnmarkedObjectIsHarmless", Guard::DangerObj, "Player", "Untagged",
                                 LAYER_LINE_DRAWN, false, false, false, false,
                                 DangerContact::LOG_DANGER_OBJECT},
                      DangerCase{"DrawnLineKills", Guard::LineDrawn, "Player", "Untagged", LAYER_LINE_DRAWN,
                                 false, false, true, true, DangerContact::LOG_LINE_DRAWN},
                      DangerCase{"OtherLayerIsHarmlessToLineGuard", Guard::LineDrawn, "Player", "Untagged", 0,
                                 true, false, false, false, DangerContact::LOG_LINE_DRAWN},
                      DangerCase{"DangerZoneKills", Guard::DangerTrigger, "Player", "DangerTrigger", 0, false,
                                 true, true, true, DangerContact::LOG_DANGER_OBJECT},
                      DangerCase{"UntaggedZoneIsHarmless", Guard::DangerTrigger, "Player", "Untagged", 0,
                                 true, true, false, false, DangerContact::LOG_DANGER_OBJECT},
                      DangerCase{"PlayerLeavingSafeZoneLoses", Guard::PeaceRange, "Player", "Untagged", 0,
                                 false, true, true, false, DangerContact::LOG_DANGER_OBJECT},
                      DangerCase{"OtherBodyLeavingSafeZoneIsIgnored", Guard::PeaceRange, "Untagged",
                                 "Untagged", 0, false, true, false, false, DangerContact::LOG_DANGER_OBJECT}),
    [](const ::testing::TestParamInfo<DangerCase>& info) { return info.param.name; });

TEST_F(DangerContactTest, EveryGuardOwnsAHiddenEffectFromTheStart) {
    GameObject* character = CreateCharacter("Player");
    auto* a = character->AddComponent<TriggerWithDangerObj>();
    auto* b = character->AddComponent<TriggerWithLineDrawn>();
    auto* c = character->AddComponent<IW2_DangerTrigger>();
    for (GameObject* effect : {a->desVfx.Get(), b->desVfx.Get(), c->desVfx.Get()}) {
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->activeSelf());
        // With no parent, the effect can stay visible after the character's object is removed.
        EXPECT_EQ(effect->transform()->parent(), nullptr);
        EXPECT_FLOAT_EQ(effect->transform()->position().x, 50);
    }
    EXPECT_NE(a->desVfx.Get(), b->desVfx.Get());
    EXPECT_NE(b->desVfx.Get(), c->desVfx.Get());
}

TEST_F(DangerContactTest, LineGuardReactsToTheFirstContactOnly) {
    engine::LogCapture log;
    GameObject* character = CreateCharacter("Player");
    auto* guard = character->AddComponent<TriggerWithLineDrawn>();
    // The line is 4 units below the character, so the single frame brings no contact of its own
    // and only the two calls below count.
    GameObject* line = Create("Line", {0, -3}, "Untagged", LAYER_LINE_DRAWN);
    engine::Collision2D contact;
    // Only the collider is filled in, which is enough for the guard to recognise a drawn line by
    // its object's layer.
    contact.collider = line->AddComponent<engine::CircleCollider2D>();
    Frames(1);

    // The character's object lives until the end of the frame; both contacts reach it.
    guard->OnCollisionEnter2D(contact);
    guard->OnCollisionEnter2D(contact);

    EXPECT_FALSE(guard->canCol);
    EXPECT_EQ(DeathSounds(), 1);
    int lines = 0;
    // Counts equal texts instead of using Contains, which could not tell one entry from two.
    for (const auto& l : log.Lines()) lines += l.text == DangerContact::LOG_LINE_DRAWN ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Failed(), 1);
}

TEST_F(DangerContactTest, ContactAfterWinStillDiesButTheLevelStaysWon) {
    DataPlayer::SetLevelIndex(7);
    Frames(1);
    // The win comes before the character exists, so the deadly contact is certain to find the
    // level already decided.
    control->UIGameWin();
    GameObject* character = CreateCharacter("Player");
    engine::Ref<GameObject> effect = character->AddComponent<TriggerWithDangerObj>()->desVfx;
    engine::Ref<GameObject> characterRef = character;
    // CreateOther reads only the guard, tag, layer and the two flags about the other object. The
    // name, log and expected results are placeholders here.
    CreateOther({"", Guard::DangerObj, "Player", "Untagged", 0, true, false, true, true, ""});

    Frames(FRAMES_PER_SECOND);

    EXPECT_EQ(DeathSounds(), 1);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(characterRef.Get(), nullptr);
    EXPECT_EQ(Failed(), 0);
    EXPECT_EQ(Passed(), 1);
    // The win moved the level from 7 to 8, and the later death neither takes that back nor adds a
    // failed report.
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 8);
}

}  // namespace
