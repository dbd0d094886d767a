// The SDK's advertising events: the announcement parameters in their order with the device's
// reachability, the show-success reports unchanged, and the attribution tokens of the app settings
// (none for an empty token and none for the rewarded interstitial).
#include <gtest/gtest.h>

#include <functional>

#include "SdkServicesTest.h"
#include "sdk/services/BuiltinAnalytics.h"

namespace {

using NimbrelFoundation::Analytics::BuiltinAnalytics;
using NimbrelFoundation::Firebase::FirebaseManager;
using Parameters = std::vector<engine::AnalyticsParameter>;

// Calls the advertising reporters directly and compares the two channels they feed: the analytics
// records and the attribution tokens. The fixture marks analytics as initialized first, because
// events would otherwise stay queued and the records would be empty. Announcements are built from
// a fixed set of parameters plus the caller's extras, while show-success reports pass the caller's
// parameters on as they are. Tokens come from the app settings, and an empty one suppresses the
// attribution event alone.
class BuiltinAnalyticsTest : public SdkServicesTest {
protected:
    BuiltinAnalyticsTest() { FirebaseManager::Instance().MarkInitialized(); }
};

TEST_F(BuiltinAnalyticsTest, AnAppOpenAnnouncementHasFourParametersInOrderAndNoAttributionEvent) {
    // Taken offline so that has_internet turns "False"; the caller does not pass that value, the
    // reporter adds it.
    SetOnline(false);
    BuiltinAnalytics::LogWillShowAoa(false, "admob", "loading_screen");
    const auto records = Analytics();
    // An ASSERT, because the checks below index the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "will_show_aoa");
    EXPECT_EQ(records[0].parameters, (Parameters{{"has_ads", "False"},
                                                 {"network", "admob"},
                                                 {"placement", "loading_screen"},
                                                 {"has_internet", "False"}}));
    // An app-open announcement has no attribution side, unlike the interstitial and rewarded ones
    // in the next test.
    EXPECT_TRUE(AttributionTokens().empty());
}

TEST_F(BuiltinAnalyticsTest, FullScreenAnnouncementsAppendTheExtrasAndSendTheirTokens) {
    // Mobile data has to count as a connection, so has_internet is "True" here although the device
    // is not on a local network.
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // The extras follow the four fixed parameters in the caller's order and keep their types: the
    // level stays a number.
    BuiltinAnalytics::LogWillShowInterstitialAds(true, "ironSource", "level_fail",
                                                 {{"level", 4}, {"reason", "lost"}});
    BuiltinAnalytics::LogWillShowRewardedAds(true, "admob", "hint");
    const auto records = Analytics();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "will_show_interstitial");
    EXPECT_EQ(records[0].parameters, (Parameters{{"has_ads", "True"},
                                                 {"network", "ironSource"},
                                                 {"placement", "level_fail"},
                                                 {"has_internet", "True"},
                                                 {"level", 4},
                                                 {"reason", "lost"}}));
    EXPECT_EQ(records[1].name, "will_show_rewarded");
    // Without extras the announcement is just the four fixed parameters.
    EXPECT_EQ(records[1].parameters.size(), 4u);
    // The tokens appear in the order of the two calls, one per announcement.
    EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"wsi001", "wsr001"}));
    EXPECT_EQ(BuiltinAnalytics::WillShowInterstitialAdsEventToken(), "wsi001");
    EXPECT_EQ(BuiltinAnalytics::WillShowRewardedAdsEventToken(), "wsr001");
}

// One row per reporter. The function member lets reporters of the same shape share a single test
// body.
struct ShowSuccess {
    const char* label;
    std::function<void(Parameters)> send;
    const char* eventName;
    const char* token;  // empty: no attribution event
};

// The base already is a gtest fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ShowSuccessTest : public BuiltinAnalyticsTest, public ::testing::WithParamInterface<ShowSuccess> {};

TEST_P(ShowSuccessTest, LogsTheCallersParametersThenItsToken) {
    // Arbitrary parameters that must come back equal, which shows that a reporter adds, drops and
    // reorders nothing.
    const Parameters parameters{{"ad_platform", "ironSource"}, {"placement", "game_over"}};
    GetParam().send(parameters);
    const auto records = Analytics();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, GetParam().eventName);
    EXPECT_EQ(records[0].parameters, parameters);
    // Converted to a string so that the comparison below goes by content and not by pointer.
    const std::string token = GetParam().token;
    // A row without a token expects no attribution entry at all, not an entry with an empty text.
    EXPECT_EQ(AttributionTokens(),
              token.empty() ? std::vector<std::string>{} : std::vector<std::string>{token});
}

// The labels become the test name suffixes, so they must be unique and limited to letters, digits
// and underscores. The rewarded interstitial is the one row without a token.
INSTANTIATE_TEST_SUITE_P(
    Reports, ShowSuccessTest,
    ::testing::Values(
        ShowSuccess{"Aoa", BuiltinAnalytics::LogAOAShowSuccess, "aoa_show_success", "aoa001"},
        ShowSuccess{"Banner", BuiltinAnalytics::LogBannerShowSuccess, "banner_show_success", "ban001"},
        ShowSuccess{"Collapsible", BuiltinAnalytics::LogCollapsibleBannerShowSuccess,
                    "collap_banner_show_success", "col001"},
        ShowSuccess{"Mrec", BuiltinAnalytics::LogMrecShowSuccess, "mrec_show_success", "mre001"},
        ShowSuccess{"Inter", BuiltinAnalytics::LogInterShowSuccess, "inter_show_success", "int001"},
        ShowSuccess{"Rewarded", BuiltinAnalytics::LogRewardedShowSuccess, "rewarded_show_success", "rew001"},
        ShowSuccess{"RewardedInter", BuiltinAnalytics::LogRewardedInterShowSuccess,
                    "rewarded_inter_show_success", ""},
        ShowSuccess{"Native", BuiltinAnalytics::LogNativeShowSuccess, "native_show_success", "nat001"}),
    [](const ::testing::TestParamInfo<ShowSuccess>& info) { return std::string(info.param.label); });

// Clears one show-success token and one announcement token, because the two kinds of report must
// both treat an empty token as "send no attribution event".
TEST_F(BuiltinAnalyticsTest, AnEmptyTokenInTheAppSettingsSendsOnlyTheAnalyticsEvent) {
    Settings().AndroidBannerShowSuccessEventToken.clear();
    Settings().AndroidWillShowRewardedEventToken.clear();
    BuiltinAnalytics::LogBannerShowSuccess({});
    BuiltinAnalytics::LogWillShowRewardedAds(false, "none", "skip");
    // The summary is compared as a whole, so it shows both that the events still go out and that
    // nothing else does.
    EXPECT_EQ(AnalyticsSummary(),
              (std::vector<std::string>{"event:banner_show_success", "event:will_show_rewarded"}));
    EXPECT_TRUE(AttributionTokens().empty());
}

}  // namespace
