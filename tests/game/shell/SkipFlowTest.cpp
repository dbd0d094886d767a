// Skips paid for with a video, in the running game: the level is decided once even while its
// countdown still runs, and a skip of the last level stores the number after it while the game
// opens the last level again under its own number.
#include "GameFlowFixture.h"
#include "game/core/IW_GameManager.h"
#include "game/shell/IW_FreeMess.h"
#include "platform/ui/Text.h"

namespace {

using shelltest::GameFlowTest;
using shelltest::Outcome;

const std::vector<engine::Vector2> LEVEL1_WIN = {{-1.3f, -4.38f}, {-1.3f, -3.2f}, {-0.9f, -2.55f}, {0, -2.3f},
                                                 {0.9f, -2.55f},  {1.3f, -3.2f},  {1.3f, -4.38f}};

TEST_F(GameFlowTest, ASkipWhileTheCountdownRunsDecidesTheLevelOnce) {
    Launch();
    ASSERT_TRUE(UntilScene(SceneNames::GAME, 20));
    Draw(LEVEL1_WIN);
    // The finger lifts after about 2.3 s; the 3 s countdown then runs.
    RunFor(3.5);
    ASSERT_TRUE(outcomes.empty()) << "the countdown is still running";
    IW_FreeMess::Instance->OnRewardCLosedUIGameSkip(true);
    RunFor(6);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{1, "skipped"}}));
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 2) << "advanced once";
    EXPECT_TRUE(Shown("IW_FreeMess/PanelGameWin"));
}

TEST_F(GameFlowTest, ASkipOfTheLastLevelStoresTheNextNumberAndPlaysTheLastLevelAgain) {
    IW_Loading::sceneAfterLoading = SceneNames::GAME;
    Launch();
    const int last = IW_GameManager::LastLevel();
    DataPlayer::SetLevelIndex(last);
    DataPlayer::canShowrate = false;  // the rating prompt would cover the win panel
    ASSERT_TRUE(UntilScene(SceneNames::GAME, 20));
    IW_FreeMess::Instance->OnRewardCLosedUIGameSkip(true);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), last + 1);
    RunFor(1.5);  // the win panel pops in
    const IW_GameUIControl* skipped = IW_GameUIControl::Instance.Get();
    Tap("IW_FreeMess/PanelGameWin/Content/Card/BtNext");
    ASSERT_TRUE(FramesUntil([&] { return IW_GameUIControl::Instance && IW_GameUIControl::Instance.Get() != skipped; }, 2));
    Frame();
    EXPECT_EQ(IW_GameManager::lastBuilt.level, last);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), last);
    EXPECT_EQ(At("LevelCanvas/LevelLabel")->GetComponent<engine::Text>()->text, "Level " + std::to_string(last));
}

}  // namespace
