// Game analytics facade: level events with an integer level, queued until Firebase is ready, each
// with its attribution token at once; the further events with their exact names, texts and order.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/GameAnalytics.h"
#include "sdk/services/SdkServicesTest.h"

namespace {

using NimbrelFoundation::Firebase::FirebaseManager;
using Parameters = std::vector<engine::AnalyticsParameter>;
using GameAnalyticsTest = SdkServicesTest;

// Sends events through the GameAnalytics facade and reads back two separate outputs: the analytics
// records and the attribution tokens. Analytics wait in a queue until FirebaseManager is marked
// initialized, while tokens go out at once; this test delays that mark to see the queue, and the
// others set it first. Level events produce both outputs, the further events only an analytics
// record, and the AppsFlyer call neither. Parameters are compared as ordered lists, so their order
// and value types matter as much as their names.
TEST_F(GameAnalyticsTest, LevelStartIsQueuedWhileItsTokenGoesAtOnce) {
    GameAnalytics::LogLevelStart(12);
    EXPECT_TRUE(Analytics().empty());
    EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"k4rtv9"}));

    GameAnalytics::LogFirebaseUserProperty("session_id", 1);
    FirebaseManager::Instance().MarkInitialized();

    // The queue empties in call order, with events and user properties sharing one sequence.
    EXPECT_EQ(AnalyticsSummary(), (std::vector<std::string>{"event:level_start", "property:session_id=1"}));
    const std::vector<std::string> lines = ReadLines(engine::AnalyticsService::FILE_NAME);
    ASSERT_EQ(lines.size(), 2u);
    const auto line = nlohmann::json::parse(lines[0]);
    // The type needs its own check, because nlohmann::json treats 12 and 12.0 as equal and the
    // comparison below would accept a floating-point level.
    EXPECT_TRUE(line["params"]["level"].is_number_integer()) << lines[0];
    EXPECT_EQ(line["params"]["level"], 12);
}

TEST_F(GameAnalyticsTest, ALostAndReplayedLevelReportsEachStepWithItsToken) {
    FirebaseManager::Instance().MarkInitialized();
    GameAnalytics::LogLevelStart(7);
    GameAnalytics::LogLevelFail(7);
    GameAnalytics::LogLevelStart(7);
    GameAnalytics::LogLevelPassed(7);

    EXPECT_EQ(AnalyticsSummary(), (std::vector<std::string>{"event:level_start", "event:level_fail",
                                                            "event:level_start", "event:level_pass"}));
    // The level must be the only parameter and hold a 64-bit integer; a text "7" or an extra entry
    // would not compare equal.
    for (const auto& record : Analytics())
        EXPECT_EQ(record.parameters, (Parameters{{"level", std::int64_t{7}}}));
    EXPECT_EQ(AttributionTokens(),
              (std::vector<std::string>{
                  GameAnalytics::ADJUST_ET_LEVEL_START, GameAnalytics::ADJUST_ET_LEVEL_FAILED,
                  GameAnalytics::ADJUST_ET_LEVEL_START, GameAnalytics::ADJUST_ET_LEVEL_PASSED}));
    // Repeats the check with literal tokens. The comparison with the constants would still pass if
    // a constant itself were changed.
    EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"k4rtv9", "m2pdx8", "k4rtv9", "w9hns3"}));
}

// The label only names the test, so it must be unique and alphanumeric, while eventName is the
// exact name expected in the record.
struct FacadeEvent {
    const char* label;
    std::function<void()> send;
    const char* eventName;
    Parameters parameters;
};

class FacadeEventTest : public GameAnalyticsTest, public ::testing::WithParamInterface<FacadeEvent> {};

TEST_P(FacadeEventTest, SendsItsEventWithExactParameters) {
    // Fixes the reachability so that internet_available does not depend on the machine running the
    // test.
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    FirebaseManager::Instance().MarkInitialized();
    GetParam().send();
    const auto records = Analytics();
    // Stops the test here if nothing was recorded, since the next lines index the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, GetParam().eventName);
    EXPECT_EQ(records[0].parameters, GetParam().parameters);
    EXPECT_TRUE(AttributionTokens().empty());
}

// Booleans passed by the caller become the texts "True" and "False", while the loading event sends
// a lowercase "true". The interstitial row expects internet_available "False" although the device
// is set as reachable: that event reports the caller's argument, whereas the rewarded one asks the
// device.
INSTANTIATE_TEST_SUITE_P(
    Operations, FacadeEventTest,
    ::testing::Values(
        FacadeEvent{
            "AttRequest", [] { GameAnalytics::LogAttRequest(true); }, "att_request", {{"approved", "True"}}},
        FacadeEvent{"AttRefused",
                    [] { GameAnalytics::LogAttRequest(false); },
                    "att_request",
                    {{"approved", "False"}}},
        FacadeEvent{"LoadingFinished",
                    [] { GameAnalytics::LogLoadingFinished(); },
                    "loading_finish",
                    {{"finish", "true"}}},
        FacadeEvent{"TutorialBegin",
                    [] { GameAnalytics::LogTutorialBegin(); },
                    "tutorial_begin",
                    {{"tutorial_begin", "tutorial_begin"}}},
        FacadeEvent{"TutorialComplete",
                    [] { GameAnalytics::LogTutorialComplete(); },
                    "tutorial_complete",
                    {{"tutorial_complete", "tutorial_complete"}}},
        FacadeEvent{"EventFirebase",
                    [] {
                        // A number and a text go through together and must arrive with their own
                        // types and in the given order.
                        GameAnalytics::LogEventFirebase("custom", {{"a", 1.5}, {"b", "x"}});
                    },
                    "custom",
                    {{"a", 1.5}, {"b", "x"}}},
        FacadeEvent{"WatchRewardAds",
                    [] { GameAnalytics::LogWatchRewardAds("hint", true); },
                    "show_rewarded_ads",
                    {{"scenarios", "hint"},
                     {"has_video", "True"},
                     {"internet_available", "True"},
                     {"network", "none"}}},
        FacadeEvent{"InterstitialAdsImpression",
                    [] { GameAnalytics::InterstitialAdsImpression("level_fail", false, false, true); },
                    "show_interstitial_ads",
                    {{"scenarios", "level_fail"},
                     {"has_video", "False"},
                     {"internet_available", "False"},
                     {"network", "none"},
                     {"should_show", "True"}}}),
    [](const ::testing::TestParamInfo<FacadeEvent>& info) { return std::string(info.param.label); });

TEST_F(GameAnalyticsTest, RewardedAdsReportTheDevicesReachability) {
    FirebaseManager::Instance().MarkInitialized();
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    GameAnalytics::LogWatchRewardAds("skip", false);
    // The two calls have identical arguments and only the override changes between them, so the
    // second result shows that reachability is read on each call and not kept from the first.
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    GameAnalytics::LogWatchRewardAds("skip", false);
    const auto records = Analytics();
    ASSERT_EQ(records.size(), 2u);
    // Index 2 relies on the fixed parameter order: scenarios, has_video, internet_available,
    // network.
    EXPECT_EQ(records[0].parameters[2], engine::AnalyticsParameter("internet_available", "False"));
    EXPECT_EQ(records[1].parameters[2], engine::AnalyticsParameter("internet_available", "True"));
}

TEST_F(GameAnalyticsTest, UserPropertiesTakeTheTextFormOfAnyValue) {
    FirebaseManager::Instance().MarkInitialized();
    GameAnalytics::LogFirebaseUserProperty("text", std::string("abc"));
    // In C++ a character pointer converts to bool more readily than to std::string, so a careless
    // overload would report a literal as "True".
    GameAnalytics::LogFirebaseUserProperty("literal", "def");
    GameAnalytics::LogFirebaseUserProperty("int", 42);
    // Lies outside the 32-bit range, so any narrowing on the way would change the digits.
    GameAnalytics::LogFirebaseUserProperty("long", std::int64_t{-9000000000});
    GameAnalytics::LogFirebaseUserProperty("double", 1.5);
    GameAnalytics::LogFirebaseUserProperty("flag", true);
    EXPECT_EQ(AnalyticsSummary(), (std::vector<std::string>{"property:text=abc", "property:literal=def",
                                                            "property:int=42", "property:long=-9000000000",
                                                            "property:double=1.5", "property:flag=True"}));
}

TEST_F(GameAnalyticsTest, AppsFlyerEventsGoNowhere) {
    // With analytics ready, an empty list means that nothing was sent, not that an event is still
    // waiting in the queue.
    FirebaseManager::Instance().MarkInitialized();
    GameAnalytics::LogEventAppsFlyer("af_level", {{"level", "3"}});
    EXPECT_TRUE(Analytics().empty());
    EXPECT_TRUE(AttributionTokens().empty());
}

}  // namespace
