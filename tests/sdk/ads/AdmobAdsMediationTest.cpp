// The backup network's adapter over its stand-in: loads kept until the network has started, the
// collapsible-banner tokens, the refresh timer (suppressed while hidden or paused, restarted on
// resume with what is left of its interval) and the five-parameter revenue record.
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "platform/services/AttributionService.h"
#include "sdk/ads/AdmobAdsMediation.h"
#include "sdk/services/NBLMainThreadDispatcher.h"

namespace {

using namespace adstest;
using namespace NimbrelFoundation::Ads;
using Parameters = std::vector<engine::AnalyticsParameter>;

// Drives the real adapter against the simulated "admob" service and checks which loads reach that
// service and what each carries. Both load latencies are set to 0.2 s, so a load takes a known
// time and the timer tests can count in seconds. A test sets its remote values first, starts the
// adapter with Init, and moves time forward with Run, which lets the network start, banners load
// and timers expire. Banner behaviour is judged mostly from the list of banner loads so far, whose
// length is the number of loads.
class AdmobAdsMediationTest : public AdsTest {
protected:
    AdmobAdsMediationTest() {
        NimbrelFoundation::Common::NBLMainThreadDispatcher::Instance();
        NimbrelFoundation::Firebase::FirebaseManager::Instance().MarkInitialized();
        engine::ServicesConfig config;
        config.adNetworks["admob"].loadLatencyMinSeconds = 0.2;
        config.adNetworks["admob"].loadLatencyMaxSeconds = 0.2;
        engine::ServicesConfig::SetCurrent(config);
        adapter = std::make_shared<AdmobAdsMediation>();
    }
    static engine::AdNetworkService& Network() { return engine::AdNetworkService::Get("admob"); }
    // The "collapsible" parameter of every banner load, in order ("" for none).
    static std::vector<std::string> BannerLoads() {
        std::vector<std::string> loads;
        for (const auto& r : Network().LoadRequests()) {
            // Interstitial and rewarded loads share the same request list and would upset the
            // banner counts.
            if (r.format != engine::AdFormat::Banner) continue;
            const auto found = r.extras.find("collapsible");
            loads.push_back(found == r.extras.end() ? "" : found->second);
        }
        return loads;
    }
    // Half a second is enough for the network to start, so later loads go straight out instead of
    // being held.
    void StartedAdapter() {
        adapter->Init();
        Run(0.5);
    }

    std::shared_ptr<AdmobAdsMediation> adapter;
};

TEST_F(AdmobAdsMediationTest, LoadsWaitForTheNetworksStartAndUseTheRunTimeAdUnit) {
    // The interstitial has just its built-in id while the rewarded ad has a delivered one, so the
    // two requests show both sources of an ad unit.
    Settings().AndroidAdmobInterstitialId = "ca-built-in";
    Settings().AndroidAdmobRewardedIdDynamic = "ca-delivered";
    adapter->Init();
    adapter->LoadInterstitial();
    adapter->LoadRewardedAds();
    // Both loads are held until the network has started. They then go out in the order they were
    // asked for, which the indexes below rely on.
    EXPECT_TRUE(Network().LoadRequests().empty());
    Run(0.5);
    const auto requests = Network().LoadRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].adUnit, "ca-built-in");
    EXPECT_EQ(requests[1].adUnit, "ca-delivered");
    EXPECT_TRUE(
        RunUntil([&] { return adapter->IsInterstitialAvailable() && adapter->IsRewardedAdsAvailable(); }, 1));
    EXPECT_EQ(adapter->LoadedInterstitialNetworkName(), "admob");
}

TEST_F(AdmobAdsMediationTest, ACollapsibleBannerIsAskedForOncePerTokenAndNeverOnTheFirstLoad) {
    RemoteDefaults({{"nbl_collapsible_banner_interval", std::int64_t{30}}});
    StartedAdapter();
    adapter->ShowBanner(BannerPosition::Top, true);
    // The first load goes out plain although the caller asked for a collapsible banner.
    EXPECT_EQ(BannerLoads(), (std::vector<std::string>{""}));
    Run(29);
    adapter->ShowBanner(BannerPosition::Top, true);
    EXPECT_EQ(BannerLoads().size(), 1u) << "no token within the interval";
    // 29 + 2.5 = 31.5 s have now passed since the first show, more than the 30 s interval.
    Run(2.5);
    adapter->ShowBanner(BannerPosition::Top, true);
    EXPECT_EQ(BannerLoads(), (std::vector<std::string>{"", "top"}))
        << "a new token, and the banner is old enough";
    // Equal ids mean the current token has been used. A UUID written out is 32 hex digits and 4
    // hyphens, 36 characters.
    EXPECT_EQ(adapter->LastCollapsibleUUID(), adapter->CurrentCollapsibleUUID());
    EXPECT_EQ(adapter->CurrentCollapsibleUUID().size(), 36u);
    // Changing the position forces a new load, but the token already went to the one before, so
    // this load carries no collapsible request.
    adapter->ShowBanner(BannerPosition::Bottom, true);
    EXPECT_EQ(BannerLoads(), (std::vector<std::string>{"", "top", ""})) << "the same token is spent once";
}

TEST_F(AdmobAdsMediationTest, TheRefreshTimerReloadsOnlyAShownBannerOfARunningApp) {
    RemoteDefaults({{"collapsible_banner_auto_refresh_interval", std::int64_t{10}}});
    StartedAdapter();
    adapter->ShowBanner(BannerPosition::Bottom, false);
    // The load takes 0.2 s and its impression then starts the timer. The value checked below is
    // the length the timer was started with, not the time left, so it is still exactly 10.
    Run(0.5);
    EXPECT_TRUE(adapter->IsRefreshPending()) << "the impression starts the timer";
    EXPECT_EQ(adapter->PendingRefreshSeconds(), 10);
    // The timer started about 0.2 s after the show runs out near 10.2 s, and this run ends at 10.5
    // s.
    Run(10);
    EXPECT_EQ(BannerLoads().size(), 2u) << "a forced reload after the interval";

    // Long enough for the reloaded banner to arrive and start a new timer, so hiding it has a
    // pending refresh to suppress.
    Run(0.5);
    adapter->HideBanner();
    Run(11);
    EXPECT_EQ(BannerLoads().size(), 2u) << "a hidden banner is not reloaded";
    EXPECT_FALSE(adapter->IsRefreshPending());
    adapter->ShowBanner(BannerPosition::Bottom, false);
    EXPECT_EQ(BannerLoads().size(), 2u) << "showing it again shows the view it has";
    adapter->DestroyBanner();
    EXPECT_FALSE(adapter->IsBannerLoaded());
}

TEST_F(AdmobAdsMediationTest, ResumingRestartsTheTimerWithWhatIsLeftOfItsIntervalAtLeastOneSecond) {
    RemoteDefaults({{"collapsible_banner_auto_refresh_interval", std::int64_t{60}}});
    StartedAdapter();
    struct Case {
        double secondsAway;
        double timer;
    };
    // The time left is the interval less the time away: 60 - 20 = 40 s. For 70 s it would be -10,
    // which is raised to the minimum of 1.
    for (const Case c : {Case{20, 40}, Case{70, 1}}) {
        SCOPED_TRACE(c.secondsAway);
        adapter->DestroyBanner();
        adapter->ShowBanner(BannerPosition::Bottom, false);
        Run(0.2);  // loaded now; its impression starts a 60 s timer
        adapter->PauseBannerAutoRefresh();
        // The 0.2 s already run is taken off, so secondsAway counts from the show. The coarser
        // 0.25 s step keeps the long wait to few ticks.
        Run(c.secondsAway - 0.2, 0.25f);
        adapter->DestroyBanner();  // what is left of the old timer goes
        adapter->ShowBanner(BannerPosition::Bottom, false);
        adapter->HideBanner();
        adapter->ShowBanner(BannerPosition::Bottom, false);
        // The new banner has not loaded yet and so has no impression, which means a timer seen
        // after the resume was started by the resume.
        ASSERT_FALSE(adapter->IsRefreshPending());
        adapter->ResumeBannerAutoRefresh();
        EXPECT_NEAR(adapter->PendingRefreshSeconds(), c.timer, 1.0);
    }
}

TEST_F(AdmobAdsMediationTest, APaidReportOf12345MicroUnitsIsWorthZeroPoint012345) {
    // The amount arrives in millionths of the currency unit: 12345 / 1,000,000 = 0.012345. One
    // call feeds both the analytics event and the attribution record.
    AdmobAdsMediation::ReportRevenue(12345, "EUR", "banner", "menu");
    const auto records = Analytics();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "ad_impression");
    // Comparing whole vectors also fixes the order of the parameters and rules out extra ones.
    EXPECT_EQ(records[0].parameters, (Parameters{{"ad_platform", "Admob"},
                                                 {"ad_format", "banner"},
                                                 {"value", 0.012345},
                                                 {"currency", "EUR"},
                                                 {"placement", "menu"}}));
    const auto attribution = engine::AttributionService::RecentRecords();
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].adRevenue.source, "admob_sdk");
    EXPECT_EQ(attribution[0].adRevenue.revenue, 0.012345);
    EXPECT_EQ(attribution[0].adRevenue.currency, "EUR");
}

}  // namespace
