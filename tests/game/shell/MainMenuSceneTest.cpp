// The menu a returning player reaches after loading: Play opens the stored level, the level
// screen's settings button leads back to the menu, which shows the hints in hand as they are now.
#include "GameFlowFixture.h"
#include "platform/ui/Text.h"

namespace {

using shelltest::GameFlowTest;

TEST_F(GameFlowTest, PlayOpensTheStoredLevelAndTheLevelsSettingsButtonReturnsToTheMenu) {
    DataPlayer::SetLevelIndex(4);
    Launch();
    ASSERT_TRUE(UntilScene(SceneNames::MAIN_MENU, 20));
    RunFor(1.5);  // the buttons pop in
    const std::string hints = "MenuCanvas/UiHome/Hints/Count";
    EXPECT_EQ(At(hints)->GetComponent<engine::Text>()->text, "1");
    Tap("MenuCanvas/UiHome/SafeArea/PlayButton");
    ASSERT_EQ(Scene(), SceneNames::GAME);
    EXPECT_FALSE(Shown("MenuCanvas/UiHome"));
    ASSERT_TRUE(IW_GameUIControl::Instance);
    EXPECT_EQ(IW_GameUIControl::Instance->_levelIndex(), 4);

    DataPlayer::SetHintCount(3);
    Tap("LevelCanvas/SettingsButton");
    ASSERT_EQ(Scene(), SceneNames::MAIN_MENU);
    EXPECT_TRUE(Shown("MenuCanvas/UiHome"));
    EXPECT_EQ(At(hints)->GetComponent<engine::Text>()->text, "3");
    Tap("MenuCanvas/UiHome/SafeArea/PlayButton");
    ASSERT_EQ(Scene(), SceneNames::GAME);
    EXPECT_EQ(IW_GameUIControl::Instance->_levelIndex(), 4);
}

}  // namespace
