// The decorative effects: which one runs, how each animates, and restarting on re-enable.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/LevelRandom.h"
#include "game/levelobjects/effects/EffectsTypes.h"
#include "game/levelobjects/effects/GameObjEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace engine;

// An exact binary frame length, so tween values compare exactly.
constexpr float FRAME = 0.125f;

// Runs one effect component on a bare object in an engine that has tweens but no physics. Tests
// fill in the fields while the object is inactive, activate it, then step whole frames of 0.125 s,
// so eight frames make one second and the expected values can be worked out exactly.
class GameObjEffectsTest : public ::testing::Test {
protected:
    GameObjEffectsTest() {
        RegisterEngineTypes();
        RegisterEffectsTypes();
        InstallTweens(eng);
    }
    // The random source is set through a static call and outlives the fixture, so a scripted one
    // must be dropped here or it would feed the next test.
    ~GameObjEffectsTest() override { LevelRandom::SetSource(nullptr); }

    // The object is made inactive so the fields are in place before the component is enabled.
    GameObjEffects* MakeEffects(Vector3 position = {2, 3, 5}) {
        object = eng.CreateGameObject("decor");
        object->transform()->SetPosition(position);
        object->SetActive(false);
        return object->AddComponent<GameObjEffects>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(FRAME);
    }
    // Folds the angle into the range around zero, so a yaw reported as 320 reads as -40 and can be
    // compared by sign.
    static float Yaw(const Transform* t) { return Mathf::DeltaAngle(0, t->eulerAngles().y); }
    // Scripts the random draws: they come out in the order given and start again at the front when
    // used up. The list must not be empty, since the index is taken modulo its size.
    void Answers(std::vector<float> values) {
        LevelRandom::SetSource([values, i = size_t{0}]() mutable { return values[i++ % values.size()]; });
    }

    Engine eng;
    GameObject* object = nullptr;
};

TEST_F(GameObjEffectsTest, TheFirstSwitchSetChoosesTheOnlyEffect) {
    enum class Runs { Nothing, Scale, Position, Rotation };
    struct Case {
        bool scale, position, rotate;
        Runs runs;
    };
    // The rows give the precedence: scale beats position, and position beats rotation, even when
    // the later switches are also on.
    const Case cases[] = {
        {true, true, true, Runs::Scale},
        {false, true, true, Runs::Position},
        {false, false, true, Runs::Rotation},
        {false, false, false, Runs::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.runs));
        GameObjEffects* fx = MakeEffects();
        fx->scaleFx = c.scale;
        fx->scaleValue = {1.5f, 1.5f};
        fx->positionFx = c.position;
        fx->rotateFx = c.rotate;
        object->SetActive(true);
        Frames(3);
        Transform* t = object->transform();
        EXPECT_EQ(t->localScale() != Vector3(1, 1, 1), c.runs == Runs::Scale);
        // This holds whatever the random draw gives, because the drift also moves the depth from 5
        // towards 0.
        EXPECT_EQ(t->position() != Vector3(2, 3, 5), c.runs == Runs::Position);
        EXPECT_EQ(Yaw(t) != 0, c.runs == Runs::Rotation);
        EXPECT_EQ(Tweens::IsTweening(t), c.runs != Runs::Nothing);
        Destroy(object);
        Frames(1);
    }
}

TEST_F(GameObjEffectsTest, ScalePulsesFromOneToTheValueWithZeroDepthAndStartsOver) {
    GameObjEffects* fx = MakeEffects();
    fx->scaleFx = true;
    fx->scaleValue = {2, 3};
    fx->timeToScale = 1;
    object->SetActive(true);
    EXPECT_EQ(object->transform()->localScale(), Vector3(1, 1, 0)) << "set at once";
    Frames(4);
    EXPECT_EQ(object->transform()->localScale(), Vector3(1.5f, 2, 0)) << "linear";
    Frames(6);  // 1.25 s: a quarter into the second pass, which starts over from one
    EXPECT_EQ(object->transform()->localScale(), Vector3(1.25f, 1.5f, 0));
}

TEST_F(GameObjEffectsTest, DriftGoesToARandomNearbyPointAtZeroDepthAndBack) {
    GameObjEffects* fx = MakeEffects({2, 3, 5});
    fx->positionFx = true;
    fx->xValue = 1;
    fx->yValue = 0.5f;
    fx->timeMoving = 1;
    // A draw of 0 gives the low end of the range and 1 the high end, so the target is (2 - 1, 3 +
    // 0.5, 0) = (1, 3.5, 0), reached after eight frames.
    Answers({0, 1});  // dx = -xValue, then dy = +yValue
    object->SetActive(true);
    EXPECT_EQ(fx->originPos, Vector3(2, 3, 5));
    Frames(8);
    EXPECT_EQ(object->transform()->position(), Vector3(1, 3.5f, 0));
    Frames(8);  // yoyo: back where it started
    EXPECT_EQ(object->transform()->position(), Vector3(2, 3, 5));
}

TEST_F(GameObjEffectsTest, WithNoRangeTheDriftOnlyChangesDepth) {
    GameObjEffects* fx = MakeEffects({2, 3, 5});
    fx->positionFx = true;
    fx->xValue = 0;
    fx->yValue = 0;
    object->SetActive(true);
    Frames(8);
    EXPECT_EQ(object->transform()->position(), Vector3(2, 3, 0));
}

// The swing runs linearly from -40 to 40 in one second, 80 degrees through zero rather than 280
// the other way. After 2, 4 and 7 frames it is at -20, 0 and -40 + 80 * 0.875 = 30.
TEST_F(GameObjEffectsTest, SwingTurnsAboutTheVerticalAxisTheShortWay) {
    GameObjEffects* fx = MakeEffects();
    fx->rotateFx = true;
    fx->rotateValue = 40;
    fx->timeRotate = 1;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(Yaw(object->transform()), -40) << "set at once";
    Frames(2);
    EXPECT_NEAR(Yaw(object->transform()), -20, 1e-3f);
    Frames(2);
    EXPECT_NEAR(Yaw(object->transform()), 0, 1e-3f);
    Frames(3);
    EXPECT_NEAR(Yaw(object->transform()), 30, 1e-3f);
    EXPECT_NEAR(object->transform()->eulerAngles().z, 0, 1e-3f);
}

TEST_F(GameObjEffectsTest, DisablingStopsWhereItIsAndReenablingStartsAfresh) {
    GameObjEffects* fx = MakeEffects();
    fx->scaleFx = true;
    fx->scaleValue = {3, 3};
    fx->timeToScale = 1;
    object->SetActive(true);
    Frames(4);
    object->SetActive(false);
    EXPECT_FALSE(Tweens::IsTweening(object->transform()));
    Frames(4);
    // Half of the way from 1 to 3 is 2. The four frames spent inactive must not add to it.
    EXPECT_EQ(object->transform()->localScale(), Vector3(2, 2, 0)) << "keeps what it had reached";

    object->SetActive(true);
    EXPECT_EQ(object->transform()->localScale(), Vector3(1, 1, 0));
    Frames(2);
    EXPECT_EQ(object->transform()->localScale(), Vector3(1.5f, 1.5f, 0)) << "one tween, not two";
    // Switching off the component alone must stop the tween too, though the object stays active.
    fx->SetEnabled(false);
    EXPECT_FALSE(Tweens::IsTweening(object->transform()));
}

TEST_F(GameObjEffectsTest, ReenabledDriftPicksANewTargetAroundWhereItStopped) {
    GameObjEffects* fx = MakeEffects({0, 0, 0});
    fx->positionFx = true;
    fx->timeMoving = 1;
    // The first pair aims at (0.5, 0.5). The second pair, drawn on re-enabling, aims half a unit
    // below the stopping point: 0.25 - 0.5 = -0.25 on both axes.
    Answers({1, 1, 0, 0});
    object->SetActive(true);
    Frames(4);  // halfway to (0.5, 0.5)
    object->SetActive(false);
    const Vector3 stopped = object->transform()->position();
    EXPECT_EQ(stopped, Vector3(0.25f, 0.25f, 0));

    object->SetActive(true);
    EXPECT_EQ(fx->originPos, stopped);
    Frames(8);
    EXPECT_EQ(object->transform()->position(), Vector3(-0.25f, -0.25f, 0));
}

TEST_F(GameObjEffectsTest, DestroyingTheObjectEndsItsEffect) {
    GameObjEffects* fx = MakeEffects();
    fx->rotateFx = true;
    object->SetActive(true);
    Frames(2);
    // The count covers the whole tween system, so exactly one here shows that the tween which
    // later disappears belongs to this object.
    ASSERT_EQ(Tweens::TotalPlaying(), 1);
    Destroy(object);
    Frames(1);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

// Looks the fields up by the names that data uses. It proves that they are registered, not what
// type or default they have, so renaming a field means updating this list as well.
TEST_F(GameObjEffectsTest, DataSetsEveryField) {
    const TypeInfo* info = TypeRegistry::Get().Find("GameObjEffects");
    ASSERT_TRUE(info);
    for (const char* field : {"scaleFx", "scaleValue", "timeToScale", "positionFx", "xValue", "yValue",
                              "timeMoving", "originPos", "rotateFx", "timeRotate", "rotateValue"})
        EXPECT_TRUE(info->FindField(field)) << field;
}

}  // namespace
