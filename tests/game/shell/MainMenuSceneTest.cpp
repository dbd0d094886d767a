// The menu a returning player reaches after loading: Play opens the stored level, the level
// screen's settings button leads back to the menu, which shows the hints in hand as they are now;
// its buttons stand where they stay from the first frame, before the banner under them arrives.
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

TEST_F(GameFlowTest, TheMenusButtonsMakeRoomForTheBannerBeforeItArrives) {
    DataPlayer::SetLevelIndex(4);
    Launch();
    ASSERT_TRUE(UntilScene(SceneNames::MAIN_MENU, 20));
    Frame();  // the menu's first frame on screen
    // The buttons pop in by their scale; the area they are laid out in is what makes the room.
    auto* area = static_cast<engine::RectTransform*>(At("MenuCanvas/UiHome/SafeArea")->transform());
    const engine::Rect first = area->GetScreenRect();
    const auto* ads = NimbrelFoundation::Ads::AdsMediationController::Existing();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->BannerHeightInPixels(), 0) << "the banner has not loaded on the menu's first frame";
    EXPECT_GT(first.y, 0) << "room is kept at the bottom already";

    ASSERT_TRUE(FramesUntil([&] { return ads->BannerHeightInPixels() > 0; }, 5));
    RunFor(0.5);
    const engine::Rect settled = area->GetScreenRect();
    EXPECT_FLOAT_EQ(settled.y, first.y);
    EXPECT_FLOAT_EQ(settled.height, first.height);
    EXPECT_GE(settled.y, ads->BannerHeightInPixels()) << "the banner does not cover the buttons";
}

}  // namespace
