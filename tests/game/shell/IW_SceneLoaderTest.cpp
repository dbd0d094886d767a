// Replay and the level-stepping test actions: what is stored, which scene is loaded, and the
// start-up object that survives scene loads.
#include "ShellFixture.h"
#include "game/shell/IW_SceneLoader.h"
#include "game/shell/PersistentSceneObject.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace {

// Checks the scene loader and the persistent start-up object against scenes written to the
// temporary assets folder. The constructor loads a small scene holding a loader and a plain marker
// object, and keeps a reference to that marker. A test then triggers an action, runs a frame and
// asks Reloaded(), which needs both the old marker to be gone and a new one to be found. The level
// number is checked separately, through DataPlayer.
class IW_SceneLoaderTest : public shelltest::ShellFixture {
protected:
    IW_SceneLoaderTest() {
        WriteScene("InkwardPrototype",
                   {{{"name", "LevelMarker"}},
                    {{"name", "Loader"}, {"components", {{{"type", "IW_SceneLoader"}}}}}});
        LoadNow("InkwardPrototype");
        marker = engine::GameObject::Find("LevelMarker");
    }
    // The marker of the scene loaded last is gone once the scene has been loaded again.
    bool Reloaded() const { return !marker && engine::GameObject::Find("LevelMarker") != nullptr; }

    // Goes empty when its object is destroyed, so it must be taken again after a reload before
    // Reloaded() can tell of another one.
    engine::Ref<engine::GameObject> marker;
};

TEST_F(IW_SceneLoaderTest, ReplayReloadsTheSameLevelStopsTweensAndHoldsTheRatingPrompt) {
    DataPlayer::SetLevelIndex(12);
    engine::Transform* t = eng->CreateGameObject("Moving")->transform();
    engine::Tweens::Move(t, {5, 0, 0}, 1);
    ASSERT_NE(IW_SceneLoader::Instance.Get(), nullptr);

    IW_SceneLoader::Instance->ReplayLevel();
    EXPECT_FALSE(DataPlayer::canShowrate);
    EXPECT_EQ(engine::Tweens::TotalPlaying(), 0);
    Frames(1);
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 12);
    EXPECT_NE(IW_SceneLoader::Instance.Get(), nullptr);
}

TEST_F(IW_SceneLoaderTest, ReplayWorksWithoutALoaderObject) {
    engine::Destroy(IW_SceneLoader::Instance->gameObject());
    // The destroyed loader is given a frame to go, so that the static call below really runs with
    // Instance empty.
    Frames(1);
    ASSERT_EQ(IW_SceneLoader::Instance.Get(), nullptr);
    IW_SceneLoader::ReplayLevelStatic();
    Frames(1);
    EXPECT_TRUE(Reloaded());
}

struct StepCase {
    const char* label;
    int level;
    bool skip;
    int expected;
    bool reloads;
};

TEST_F(IW_SceneLoaderTest, TestActionsStepTheStoredLevel) {
    const StepCase cases[] = {
        {"skip from 7", 7, true, 8, true},
        {"back from 7", 7, false, 6, true},
        {"back from 2", 2, false, 1, true},
        {"back on level 1 does nothing", 1, false, 1, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        DataPlayer::SetLevelIndex(c.level);
        // A reload in the round before has emptied the reference. In the last case nothing
        // reloads, so the marker stays set and Reloaded() gives false.
        marker = engine::GameObject::Find("LevelMarker");
        IW_SceneLoader& loader = *IW_SceneLoader::Instance.Get();
        c.skip ? loader.SkipLevelTest() : loader.BackLevelTest();
        Frames(1);
        EXPECT_EQ(DataPlayer::GetLevelIndex(), c.expected);
        // The level is read once more after the reset, so it has to come from what was stored: 7
        // with a skip must still read 8.
        DataPlayer::ResetForTests();
        EXPECT_EQ(DataPlayer::GetLevelIndex(), c.expected) << "not saved";
        EXPECT_EQ(Reloaded(), c.reloads);
    }
}

TEST_F(IW_SceneLoaderTest, PersistentObjectSurvivesLoadsAndRemovesTheDebugConsole) {
    WriteScene(
        "Start",
        {{{"name", "Sdk"},
          {"components", {{{"type", "PersistentSceneObject"}, {"debugConsole", {{"ref", "Sdk/Console"}}}}}},
          {"children", {{{"name", "Console"}}}}}});
    LoadNow("Start");
    ASSERT_NE(engine::GameObject::Find("Console"), nullptr);
    // The console is still found straight after the load; its removal is expected only once a
    // frame has run.
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("Console"), nullptr);
    LoadNow("InkwardPrototype");
    EXPECT_NE(engine::GameObject::Find("Sdk"), nullptr);
}

}  // namespace
