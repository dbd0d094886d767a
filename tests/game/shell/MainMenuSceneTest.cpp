// The level screen's settings button leads to the menu scene, whose Play button brings the player
// back into the game at the stored level.
#include <gtest/gtest.h>

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameUIControl.h"
#include "game/shell/GameRuntime.h"
#include "game/core/SceneNames.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

void Tap(GameRuntime& runtime, const char* objectName) {
    GameObject* o = runtime.engine().Find(objectName);
    ASSERT_NE(o, nullptr) << objectName;
    const Vector2 at = static_cast<RectTransform*>(o->transform())->GetScreenRect().center();
    std::vector<PointerEvent> tap = {{PointerEvent::Type::Down, 0.0, -1, at}, {PointerEvent::Type::Up, 0.05, -1, at}};
    runtime.input().SetSource(std::make_unique<ScriptedPointerSource>(tap, PointerSpace::Screen));
    runtime.engine().RunFor(0.2f);
}

TEST(MainMenuSceneTest, SettingsLeadsToTheMenuAndPlayReturnsToTheStoredLevel) {
    testsupport::TempDir data;
    AppDataFolder::SetRoot(data.path());
    KeyValueStore::SetDefaultPath(data.File("settings.db"));
    DataPlayer::ResetForTests();
    {
        GameRuntime runtime;
        DataPlayer::SetLevelIndex(4);
        ASSERT_TRUE(runtime.engine().LoadSceneNow(SceneNames::GAME));
        runtime.engine().RunFor(0.2f);
        Tap(runtime, "SettingsButton");
        EXPECT_EQ(runtime.engine().ActiveSceneName(), SceneNames::MAIN_MENU);
        Tap(runtime, "PlayButton");
        EXPECT_EQ(runtime.engine().ActiveSceneName(), SceneNames::GAME);
        ASSERT_TRUE(IW_GameUIControl::Instance);
        EXPECT_EQ(IW_GameUIControl::Instance->_levelIndex(), 4);
    }
    KeyValueStore::CloseDefault();
    DataPlayer::ResetForTests();
}

}  // namespace
