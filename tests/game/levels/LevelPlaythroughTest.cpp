// Plays the shipped levels through the real game scene, headless: the level's guide line, drawn as a
// finger would, must protect the character for the whole countdown, and a short line drawn far
// from the character must let a hazard reach it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameUIControl.h"
#include "game/shell/GameRuntime.h"
#include "game/core/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/render/Camera.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

using engine::Vector2;

constexpr int FIRST_LEVEL = 1;
constexpr int LAST_LEVEL = 40;
constexpr float FRAME = 1.0f / 60.0f;
// Drawing the longest guide takes about 6 s, then the 3 s countdown runs.
constexpr double WIN_WITHIN_SECONDS = 20.0;
constexpr double LOSS_WITHIN_SECONDS = 15.0;

// Top-left corner, far from every level's character and hazards.
const std::vector<Vector2> STRAY_LINE = {{-4.6f, 7.0f}, {-3.6f, 7.0f}};

class LevelPlaythroughTest : public ::testing::TestWithParam<int> {
protected:
    LevelPlaythroughTest() {
        engine::AppDataFolder::SetRoot(_folder.path());
        engine::KeyValueStore::SetDefaultPath(_folder.File("settings.db"));
        DataPlayer::ResetForTests();
        // The rating prompt that opens on level 6 would cover the level; a player closes it first.
        DataPlayer::canShowrate = false;
        DataPlayer::SetLevelIndex(level());
        GameRuntimeOptions options;
        options.assetsDir = INKWARD_SOURCE_DIR "/assets";
        _runtime = std::make_unique<GameRuntime>(options);
        _decidedId = IW_GameUIControl::onLevelDecided.Subscribe([this](int decidedLevel, bool won) {
            if (!_decision) _decision = Decision{decidedLevel, won};
        });
    }
    ~LevelPlaythroughTest() override {
        IW_GameUIControl::onLevelDecided.Unsubscribe(_decidedId);
        _runtime.reset();
        DataPlayer::ResetForTests();
        engine::KeyValueStore::CloseDefault();
        engine::KeyValueStore::SetDefaultPath("");
        engine::AppDataFolder::SetRoot("");
    }

    static int level() { return GetParam(); }
    engine::Engine& eng() { return _runtime->engine(); }

    void LoadLevel() {
        ASSERT_TRUE(eng().LoadSceneNow(SceneNames::GAME));
        eng().Frame(FRAME);
        ASSERT_NE(IW_GameUIControl::Instance.Get(), nullptr);
    }

    // The guide line of the level: the world positions of the "Hint" object's points, hidden or not.
    std::vector<Vector2> GuidePoints() {
        std::vector<Vector2> points;
        for (const auto& object : eng().Objects()) {
            if (object->name != "Hint" || object->IsMarkedForDestroy()) continue;
            for (engine::Transform* point : object->transform()->children()) points.push_back(point->position());
            break;
        }
        return points;
    }

    void Draw(const std::vector<Vector2>& points) {
        auto* source = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(points));
        source->SetWorldToScreen([](Vector2 world) {
            const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
            return Vector2{screen.x, screen.y};
        });
    }

    // Runs frames until the level is decided or the time is up; the outcome is checked at once,
    // before the loss continuation replays the level.
    bool PlayUntilDecided(double seconds) {
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end) {
            eng().Frame(FRAME);
            if (_decision) return true;
        }
        return false;
    }

    static std::string Errors(const engine::LogCapture& log) {
        std::string text;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) text += line.text + "\n";
        return text;
    }

    struct Decision {
        int level;
        bool won;
    };

    testsupport::TempDir _folder;
    std::unique_ptr<GameRuntime> _runtime;
    engine::Event<int, bool>::Id _decidedId{};
    std::optional<Decision> _decision;
};

TEST_P(LevelPlaythroughTest, GuideLineWinsTheLevel) {
    engine::LogCapture log;
    LoadLevel();
    const std::vector<Vector2> guide = GuidePoints();
    ASSERT_GE(guide.size(), 2u) << "level " << level() << " has no guide line";

    Draw(guide);
    ASSERT_TRUE(PlayUntilDecided(WIN_WITHIN_SECONDS)) << "level " << level() << " was not decided";

    EXPECT_EQ(_decision->level, level());
    EXPECT_TRUE(_decision->won) << "level " << level() << " was lost with its guide line";
    EXPECT_TRUE(IW_GameUIControl::Instance->wasPassPlay);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), level() + 1);
    EXPECT_EQ(Errors(log), "");
}

TEST_P(LevelPlaythroughTest, StrayLineFarAwayLosesTheLevel) {
    LoadLevel();
    Draw(STRAY_LINE);
    ASSERT_TRUE(PlayUntilDecided(LOSS_WITHIN_SECONDS)) << "level " << level() << " was not decided";

    EXPECT_EQ(_decision->level, level());
    EXPECT_FALSE(_decision->won) << "level " << level() << " was won without protection";
    EXPECT_TRUE(IW_GameUIControl::Instance->wasPassPlay);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), level());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPlaythroughTest, ::testing::Range(FIRST_LEVEL, LAST_LEVEL + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
