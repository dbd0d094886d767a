// Rain timing in real and game time, the drop positions, and rain removed mid-shower.
#include <vector>

#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/NewRain.h"

namespace creaturestest {
namespace {

// A binary frame length, so waits of half a second end exactly on a frame.
constexpr float RAIN_FRAME = 1.0f / 64;

class NewRainTest : public CreatureScene {
protected:
    NewRainTest() {
        WriteTemplate("rain/drop", R"({"name": "drop", "root": {"name": "drop", "rotation": 45}})");
    }
    NewRain* MakeRain() {
        rain = Make("rain", {1, 6})->AddComponent<NewRain>();
        rain->rainDropPrefaps = TemplateRef("rain/drop");
        Frames(1, RAIN_FRAME);
        return rain;
    }
    // Every random draw answers the values given, in turn, over and over.
    void RandomAnswers(std::vector<float> values) {
        LevelRandom::SetSource([values, i = size_t{0}]() mutable { return values[i++ % values.size()]; });
    }
    std::vector<GameObject*> Drops() const {
        std::vector<GameObject*> out;
        for (auto& o : eng.Objects())
            if (o->name == "drop") out.push_back(o.get());
        return out;
    }
    int DropsAfter(float realSeconds) {
        FinishLine();
        eng.RunFor(realSeconds, RAIN_FRAME);
        return static_cast<int>(Drops().size());
    }
    NewRain* rain = nullptr;
};

// Every wait is half a second of game time; the rain stops 3.1 s of real time after the line,
// after the wait then in progress has ended with one last drop.
TEST_F(NewRainTest, FallsForAboutThreeSecondsOfRealTimeWhateverTheTimeScale) {
    struct Case {
        float timeScale;
        int drops;
    };
    for (Case c : {Case{1, 7}, Case{0.5f, 4}, Case{2, 13}}) {
        SCOPED_TRACE(c.timeScale);
        NewRain* r = MakeRain();
        RandomAnswers({0.5f});
        Time::SetTimeScale(c.timeScale);
        EXPECT_EQ(DropsAfter(8), c.drops);
        EXPECT_FALSE(r->canDrop);
        for (GameObject* d : Drops()) Destroy(d);
        Destroy(r->gameObject());
        Frames(1, RAIN_FRAME);
        Time::SetTimeScale(1);
    }
}

TEST_F(NewRainTest, WhileTheGameIsFrozenNoDropFallsAndOneFallsWhenItResumes) {
    MakeRain();
    RandomAnswers({0.5f});
    Time::SetTimeScale(0);
    EXPECT_EQ(DropsAfter(4), 0);
    EXPECT_FALSE(rain->canDrop);
    Time::SetTimeScale(1);
    eng.RunFor(2, RAIN_FRAME);
    EXPECT_EQ(Drops().size(), 1u);
}

TEST_F(NewRainTest, DropsStartAroundTheRainAtZeroDepthWithNoRotation) {
    MakeRain();
    rain->valueX = 2;
    rain->valueY = 0.5f;
    rain->transform()->SetPosition({1, 6, 3});
    // Wait, then horizontal and vertical offsets: far left and up, then far right and down.
    RandomAnswers({0.5f, 0, 1, 0.5f, 1, 0});
    FinishLine();
    eng.RunFor(1, RAIN_FRAME);
    std::vector<GameObject*> drops = Drops();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0]->transform()->position(), Vector3(-1, 6.5f, 0));
    EXPECT_EQ(drops[1]->transform()->position(), Vector3(3, 5.5f, 0));
    EXPECT_FLOAT_EQ(drops[0]->transform()->eulerAngles().z, 0);
}

TEST_F(NewRainTest, ScatteredDropsStayWithinTheSpread) {
    MakeRain();
    rain->valueX = 1.5f;
    rain->valueY = 0.25f;
    FinishLine();
    eng.RunFor(5, RAIN_FRAME);
    std::vector<GameObject*> drops = Drops();
    ASSERT_GE(drops.size(), 2u);
    float minX = 99, maxX = -99;
    for (GameObject* d : drops) {
        const Vector3 p = d->transform()->position();
        EXPECT_GE(p.x, -0.5f);
        EXPECT_LE(p.x, 2.5f);
        EXPECT_GE(p.y, 5.75f);
        EXPECT_LE(p.y, 6.25f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 0.1f) << "the drops spread out";
}

TEST_F(NewRainTest, RainThatIsRemovedStopsAndItsTimerDoesNothing) {
    MakeRain();
    RandomAnswers({0.5f});
    FinishLine();
    eng.RunFor(1, RAIN_FRAME);
    ASSERT_EQ(Drops().size(), 2u);
    Destroy(rain->gameObject());
    eng.RunFor(4, RAIN_FRAME);
    EXPECT_EQ(Drops().size(), 2u);
}

TEST_F(NewRainTest, WithoutADropTemplateNothingFalls) {
    MakeRain();
    rain->rainDropPrefaps = TemplateRef();
    EXPECT_EQ(DropsAfter(4), 0);
}

}  // namespace
}  // namespace creaturestest
