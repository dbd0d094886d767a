// The adapter contract: what a fresh adapter reports, the show-success reports with their two
// parameters, events raised only to subscribers, the revenue event, and the do-nothing adapter.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AdsTest.h"
#include "sdk/ads/AdmobAdsMediation.h"
#include "sdk/ads/DummyAdsMediation.h"
#include "sdk/ads/FirebaseAdsRevenueLogger.h"
#include "sdk/ads/IronSourceAdsMediation.h"
#include "sdk/ads/YandexAdMediation.h"

namespace {

using namespace adstest;
using namespace NimbrelFoundation::Ads;
using NimbrelFoundation::Firebase::FirebaseManager;
using Parameters = std::vector<engine::AnalyticsParameter>;

// Tests here make their own adapters, call them directly without Init, and compare either the
// adapter's getters or the records that reached analytics and attribution. The constructor marks
// the FirebaseManager singleton initialized, so that state is in place before a test body reports
// anything. Records are compared as ordered lists, so the order of calls in a test is part of what
// it checks.
class BaseAdsMediationTest : public AdsTest {
protected:
    BaseAdsMediationTest() { FirebaseManager::Instance().MarkInitialized(); }
};

TEST_F(BaseAdsMediationTest, AFreshAdapterHasLoadedNothingAndUsesTheDefaultPlacements) {
    // One dp is one pixel at 160 dpi, so 250 dp come to 250 * 240 / 160 = 375 pixels.
    engine::Device::SetDpi(240);
    const std::vector<std::shared_ptr<BaseAdsMediation>> adapters = {
        std::make_shared<IronSourceAdsMediation>(), std::make_shared<AdmobAdsMediation>(),
        std::make_shared<YandexAdMediation>(), std::make_shared<DummyAdsMediation>()};
    for (const auto& adapter : adapters) {
        // Puts the platform's name into a failure message, since the same checks run for four
        // adapters.
        SCOPED_TRACE(adapter->AdPlatform());
        EXPECT_EQ(adapter->LoadedInterstitialNetworkName(), "none");
        EXPECT_EQ(adapter->LoadedRewardedNetworkName(), "none");
        EXPECT_EQ(adapter->CurrentBannerPlacement(), "default_banner");
        EXPECT_EQ(adapter->CurrentMrecPlacement(), "default_mrec");
        EXPECT_EQ(adapter->CurrentBannerPosition(), BannerPosition::Top);
        EXPECT_EQ(adapter->MrecHeightInPixels(), 375) << "250 dp at 240 dpi";
        // With no banner shown the height is 0, while the MREC height needs no shown ad.
        EXPECT_EQ(adapter->BannerHeightInPixels(), 0);
    }
    // Cut to 420, the density gives 250 * 420 / 160 = 656.25, so 656; the uncut 420.9 would give
    // 657.
    engine::Device::SetDpi(420.9f);
    EXPECT_EQ(DummyAdsMediation().MrecHeightInPixels(), 656) << "the density is cut to whole dots first";
}

TEST_F(BaseAdsMediationTest, ShowSuccessReportsCarryThePlatformAndThePlacementOfTheirFormat) {
    FakeAdapter adapter("admob");
    // Three different placements are set before the first report, so a report that took the latest
    // placement instead of its own format's would show "loading" and fail.
    adapter.ShowInterstitial("level_fail");
    adapter.ShowRewardedAds("hint");
    adapter.ShowAoa("loading");
    adapter.LogInterShowSuccessEvent();
    adapter.LogRewardedShowSuccessEvent();
    adapter.LogAoaShowSuccessEvent();
    adapter.LogBannerShowSuccessEvent();
    adapter.LogCollapsibleBannerShowSuccessEvent();
    adapter.LogMrecShowSuccessEvent();
    adapter.LogRewardedInterShowSuccessEvent();
    const auto records = Analytics();
    ASSERT_EQ(records.size(), 7u);
    // The rows follow the order of the Log calls above. Both banner reports share the default
    // banner placement, and the rewarded interstitial, never shown here, reports an empty one.
    const std::pair<const char*, const char*> expected[] = {{"inter_show_success", "level_fail"},
                                                            {"rewarded_show_success", "hint"},
                                                            {"aoa_show_success", "loading"},
                                                            {"banner_show_success", "default_banner"},
                                                            {"collap_banner_show_success", "default_banner"},
                                                            {"mrec_show_success", "default_mrec"},
                                                            {"rewarded_inter_show_success", ""}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].name, expected[i].first);
        EXPECT_EQ(records[i].parameters,
                  (Parameters{{"ad_platform", "admob"}, {"placement", expected[i].second}}));
    }
    // Seven reports give six tokens: the rewarded interstitial's has none.
    EXPECT_EQ(AttributionTokens(),
              (std::vector<std::string>{"int001", "rew001", "aoa001", "ban001", "col001", "mre001"}))
        << "each mirrored by its attribution token where the settings have one";
}

TEST_F(BaseAdsMediationTest, EventsReachTheirSubscribersOnlyWhileSubscribed) {
    FakeAdapter adapter("x");
    adapter.InterstitialLoaded("admob");  // nobody listens: nothing happens
    std::vector<std::string> heard;
    // The id is kept because Unsubscribe needs it to find this listener again.
    const auto id =
        adapter.OnInterstitialLoaded().Subscribe([&](const std::string& n) { heard.push_back(n); });
    adapter.InterstitialLoaded("unity");
    adapter.OnInterstitialLoaded().Unsubscribe(id);
    adapter.InterstitialLoaded("other");
    // "admob" came before the subscription and is not replayed; "other" came after it ended.
    EXPECT_EQ(heard, (std::vector<std::string>{"unity"}));
    EXPECT_FALSE(adapter.OnInterstitialLoaded().HasSubscribers());
    // The adapter records the network's name even when nobody is subscribed.
    EXPECT_EQ(adapter.LoadedInterstitialNetworkName(), "other");
}

TEST_F(BaseAdsMediationTest, RevenueGoesOutAsAdImpressionWithTheParametersAsGiven) {
    FirebaseAdsRevenueLogger::LogAdsRevenueEvent({{"ad_platform", "yandex"}, {"value", 0.5}});
    const auto records = Analytics();
    // An assertion rather than an expectation, as the next lines index the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "ad_impression");
    EXPECT_EQ(records[0].parameters, (Parameters{{"ad_platform", "yandex"}, {"value", 0.5}}));
}

TEST_F(BaseAdsMediationTest, TheDummyAdapterHasNothingAndRefusesToShowAnAppOpenAd) {
    DummyAdsMediation dummy;
    EXPECT_EQ(dummy.AdPlatform(), "dummy");
    // Joined with "or", so a single format claiming to be available fails the check.
    EXPECT_FALSE(dummy.IsInterstitialAvailable() || dummy.IsRewardedAdsAvailable() ||
                 dummy.IsAoaAvailable() || dummy.IsRewardedInterstitialAvailable());
    EXPECT_THROW(dummy.ShowAoa("loading"), std::logic_error);
    // Unlike the app-open ad this does not throw, and the placement stays empty because nothing is
    // recorded.
    dummy.ShowInterstitial("x");
    EXPECT_EQ(dummy.CurrentInterPlacement(), "");
}

}  // namespace
