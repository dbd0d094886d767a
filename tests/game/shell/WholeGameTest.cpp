// One player's first minutes, from the first scene on, as the services record them: level 1 won
// and Next pressed, level 2 lost with the interstitial before the replay, the replay skipped with a
// rewarded video and Next into level 3. The analytics log must tell that story in that order.
#include <algorithm>

#include "GameFlowFixture.h"
#include "game/shell/IW_FreeMess.h"

namespace {

using shelltest::GameFlowTest;
using shelltest::Outcome;

const std::vector<engine::Vector2> LEVEL1_WIN = {{-1.3f, -4.38f}, {-1.3f, -3.2f}, {-0.9f, -2.55f}, {0, -2.3f},
                                                 {0.9f, -2.55f},  {1.3f, -3.2f},  {1.3f, -4.38f}};
// Far from level 2's character: its hazards reach the character first.
const std::vector<engine::Vector2> STRAY = {{-4.6f, 7}, {-3.6f, 7}};

const char* NEXT = "IW_FreeMess/PanelGameWin/Content/Card/BtNext";

TEST_F(GameFlowTest, AWinALossWithItsInterstitialAndASkipWithItsVideoAreLoggedInOrder) {
    Launch();
    ASSERT_TRUE(UntilScene(SceneNames::GAME, 20));
    Draw(LEVEL1_WIN);
    ASSERT_TRUE(FramesUntil([&] { return Shown(NEXT); }, 15)) << "the win panel";
    RunFor(1.2);  // its elements pop in
    Tap(NEXT);
    ASSERT_TRUE(FramesUntil([] { return IW_GameUIControl::Instance && IW_GameUIControl::Instance->_levelIndex() == 2; }, 2));

    const IW_GameUIControl* firstTry = IW_GameUIControl::Instance.Get();
    RunFor(0.5);
    Draw(STRAY);
    ASSERT_TRUE(FramesUntil([] { return engine::AdScreen::IsShowingFullscreen(); }, 15)) << "the interstitial";
    ASSERT_TRUE(FramesUntil(
        [&] { return IW_GameUIControl::Instance && IW_GameUIControl::Instance.Get() != firstTry; }, 15))
        << "level 2 again after the ad";
    EXPECT_EQ(IW_GameUIControl::Instance->_levelIndex(), 2);

    ASSERT_TRUE(FramesUntil(
        [] { return NimbrelFoundation::Ads::AdsMediationController::Instance()->IsRewardedAvailable(); }, 10));
    Tap("LevelCanvas/SkipButton");
    ASSERT_TRUE(Shown("IW_FreeMess/PanelGameFreeMess"));
    RunFor(0.5);
    Tap("IW_FreeMess/PanelGameFreeMess/Card/BtOk");
    EXPECT_FALSE(Shown("IW_FreeMess/PanelGameFreeMess"));
    ASSERT_TRUE(FramesUntil([] { return engine::AdScreen::IsShowingFullscreen(); }, 2)) << "the video";
    ASSERT_TRUE(FramesUntil([&] { return Shown(NEXT) && !engine::AdScreen::IsShowingFullscreen(); }, 15));
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 3);
    RunFor(1.2);
    Tap(NEXT);
    ASSERT_TRUE(FramesUntil([] { return IW_GameUIControl::Instance && IW_GameUIControl::Instance->_levelIndex() == 3; }, 2));
    RunFor(0.5);

    EXPECT_EQ(outcomes, (std::vector<Outcome>{{1, "won"}, {2, "lost"}, {2, "skipped"}}));
    // The game's own events and the full-screen ads; banners come and go beside them.
    std::vector<std::string> story;
    for (const std::string& name : LoggedEvents())
        if (name.rfind("level_", 0) == 0 || name.find("interstitial") != std::string::npos ||
            name.find("rewarded") != std::string::npos || name.find("inter_") == 0)
            story.push_back(name);
    EXPECT_EQ(story, (std::vector<std::string>{
                         "level_start", "level_pass",                                        // level 1
                         "level_start", "level_fail", "will_show_interstitial", "inter_show_success",
                         "ad_impression/interstitial/level_fail",                            // level 2
                         "level_start", "will_show_rewarded", "rewarded_show_success",
                         "ad_impression/rewarded/skip_level",                                // skipped
                         "level_start",                                                      // level 3
                     }));
}

}  // namespace
