// The whole game with its SDK start-up over the stand-in networks, headless: a lost level brings
// the interstitial (announced, shown, its revenue logged) and then the same level again; a hint
// asked for with none left plays a rewarded video and grants one hint.
#include <algorithm>

#include "GameFlowFixture.h"
#include "platform/engine/Time.h"
#include "platform/services/AdScreen.h"
#include "platform/storage/KeyValueStore.h"
#include "sdk/ads/AdsMediationController.h"

namespace {

using NimbrelFoundation::Ads::AdsMediationController;

class AdsScenarioTest : public shelltest::GameFlowTest {
protected:
    // The events from the first `from` on, in order, of the names asked about.
    std::vector<std::string> Sequence(const std::vector<std::string>& names, const std::string& from) const {
        std::vector<std::string> sequence;
        bool started = false;
        for (const std::string& name : LoggedEvents()) {
            started = started || name == from;
            if (started && std::find(names.begin(), names.end(), name) != names.end())
                sequence.push_back(name);
        }
        return sequence;
    }
    const engine::AnalyticsService::Record* Event(const std::string& name) const {
        _records = Analytics();
        for (const auto& record : _records)
            if (record.name == name) return &record;
        return nullptr;
    }

    mutable std::vector<engine::AnalyticsService::Record> _records;
};

TEST_F(AdsScenarioTest, ALossShowsTheInterstitialThenReplaysAndAHintWithNoneLeftCostsAVideo) {
    DataPlayer::SetLevelIndex(3);
    DataPlayer::canShowrate = false;
    IW_Loading::sceneAfterLoading = SceneNames::GAME;
    Launch();
    ASSERT_TRUE(UntilScene(SceneNames::GAME, 20));
    Frame();
    IW_GameUIControl* firstTry = IW_GameUIControl::Instance.Get();
    ASSERT_NE(firstTry, nullptr);
    Draw({{0, 5}, {0.5f, 5}});
    ASSERT_TRUE(FramesUntil([&] { return !outcomes.empty(); }, 15));
    EXPECT_EQ(outcomes[0], (shelltest::Outcome{3, "lost"}));

    ASSERT_TRUE(FramesUntil([] { return engine::AdScreen::IsShowingFullscreen(); }, 5)) << "the interstitial";
    EXPECT_EQ(IW_GameUIControl::Instance.Get(), firstTry) << "the level waits for the ad";
    const auto* willShow = Event("will_show_interstitial");
    ASSERT_NE(willShow, nullptr);
    EXPECT_EQ(willShow->parameters[0], engine::AnalyticsParameter("has_ads", "True"));
    EXPECT_EQ(willShow->parameters[2], engine::AnalyticsParameter("placement", "level_fail"));

    ASSERT_TRUE(FramesUntil(
        [&] { return IW_GameUIControl::Instance.Get() != firstTry && IW_GameUIControl::Instance; }, 15))
        << "the same level again once the ad has closed";
    Frame();
    EXPECT_FALSE(engine::AdScreen::IsShowingFullscreen());
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Sequence({"level_start", "level_fail", "will_show_interstitial", "inter_show_success",
                        "ad_impression/interstitial/level_fail"},
                       "level_fail"),
              (std::vector<std::string>{"level_fail", "will_show_interstitial", "inter_show_success",
                                        "ad_impression/interstitial/level_fail", "level_start"}));

    // No hint left: the hint button asks for a video, and its reward is one hint.
    engine::KeyValueStore::Default().SetInt(DataPlayer::HINT_COUNT, 0);
    IW_GameUIControl* level = IW_GameUIControl::Instance.Get();
    level->UpdateMyHint();
    ASSERT_TRUE(FramesUntil([] { return AdsMediationController::Instance()->IsRewardedAvailable(); }, 10));
    level->UIGameHint();
    ASSERT_TRUE(FramesUntil([] { return engine::AdScreen::IsShowingFullscreen(); }, 2))
        << "the rewarded video";
    ASSERT_TRUE(FramesUntil([&] { return level->hintRemain == 1; }, 15));
    EXPECT_EQ(DataPlayer::GetHintCount(), 1);
    EXPECT_FALSE(engine::AdScreen::IsShowingFullscreen());
    EXPECT_EQ(Sequence({"will_show_rewarded", "rewarded_show_success"}, "will_show_rewarded"),
              (std::vector<std::string>{"will_show_rewarded", "rewarded_show_success"}));
    Frame();
    EXPECT_EQ(IW_GameUIControl::Instance.Get(), level) << "a hint leaves the level as it is";
}

}  // namespace
