// The whole game with its SDK start-up over the stand-in networks, headless: a lost level brings
// the interstitial (announced, shown, its revenue logged) and then the same level again; a hint
// asked for with none left plays a rewarded video and grants one hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameUIControl.h"
#include "game/core/SceneNames.h"
#include "game/shell/GameRuntime.h"
#include "game/shell/ShowInterstitialController.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/render/Camera.h"
#include "platform/services/AdNetworkService.h"
#include "platform/services/AdScreen.h"
#include "platform/services/ServiceThread.h"
#include "platform/storage/KeyValueStore.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/SdkServicesTest.h"
#include "sdk/services/ServicesTypes.h"

namespace {

using NimbrelFoundation::Ads::AdsMediationController;
constexpr float STEP = 1.0f / 60.0f;

class AdsScenarioTest : public SdkServicesTest {
protected:
    AdsScenarioTest() {
        DataPlayer::ResetForTests();
        DataPlayer::canShowrate = false;
        AdsMediationController::ResetForTests();
        ShowInterstitialController::s_lastShown = 0;
        GameRuntimeOptions options;
        options.assetsDir = INKWARD_SOURCE_DIR "/assets";
        _runtime = std::make_unique<GameRuntime>(options);
        _decided = IW_GameUIControl::onLevelDecided.Subscribe([this](int level, bool won) {
            if (!_outcome) _outcome = std::make_pair(level, won);
        });
        CreateSdkStartupObject();
    }
    ~AdsScenarioTest() override {
        IW_GameUIControl::onLevelDecided.Unsubscribe(_decided);
        engine::AdNetworkService::WaitIdle();
        _runtime.reset();
        AdsMediationController::ResetForTests();
        ShowInterstitialController::s_lastShown = 0;
        DataPlayer::ResetForTests();
    }

    engine::Engine& Eng() { return _runtime->engine(); }
    void Frame() {
        engine::AdNetworkService::WaitIdle();
        engine::ServiceThread::WaitIdle();
        Eng().Frame(STEP);
    }
    bool FramesUntil(const std::function<bool()>& done, double realSeconds) {
        const double end = engine::Time::realtimeSinceStartupAsDouble() + realSeconds;
        while (!done()) {
            if (engine::Time::realtimeSinceStartupAsDouble() > end) return false;
            Frame();
        }
        return true;
    }
    void Draw(const std::vector<engine::Vector2>& points) {
        auto* source = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(points));
        source->SetWorldToScreen([](engine::Vector2 world) {
            const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
            return engine::Vector2{screen.x, screen.y};
        });
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& record : Analytics())
            if (record.type == engine::AnalyticsService::RecordType::Event) names.push_back(record.name);
        return names;
    }
    const engine::AnalyticsService::Record* Event(const std::string& name) const {
        _records = Analytics();
        for (const auto& record : _records)
            if (record.name == name) return &record;
        return nullptr;
    }
    // The events from the first `from` on, in order, of the names asked about.
    std::vector<std::string> Sequence(const std::vector<std::string>& names, const std::string& from) const {
        std::vector<std::string> sequence;
        bool started = false;
        for (const std::string& name : Events()) {
            started = started || name == from;
            if (started && std::find(names.begin(), names.end(), name) != names.end())
                sequence.push_back(name);
        }
        return sequence;
    }

    std::unique_ptr<GameRuntime> _runtime;
    engine::Event<int, bool>::Id _decided{};
    std::optional<std::pair<int, bool>> _outcome;
    mutable std::vector<engine::AnalyticsService::Record> _records;
};

TEST_F(AdsScenarioTest, ALossShowsTheInterstitialThenReplaysAndAHintWithNoneLeftCostsAVideo) {
    DataPlayer::SetLevelIndex(3);
    ASSERT_TRUE(Eng().LoadSceneNow(SceneNames::GAME));
    Frame();
    IW_GameUIControl* firstTry = IW_GameUIControl::Instance.Get();
    ASSERT_NE(firstTry, nullptr);
    Draw({{0, 5}, {0.5f, 5}});
    ASSERT_TRUE(FramesUntil([&] { return _outcome.has_value(); }, 15));
    EXPECT_EQ(*_outcome, std::make_pair(3, false));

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
                        "ad_impression"},
                       "level_fail"),
              (std::vector<std::string>{"level_fail", "will_show_interstitial", "inter_show_success",
                                        "ad_impression", "level_start"}));
    const auto* impression = Event("ad_impression");
    ASSERT_NE(impression, nullptr);
    EXPECT_EQ(impression->parameters.back(), engine::AnalyticsParameter("placement", "level_fail"));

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
