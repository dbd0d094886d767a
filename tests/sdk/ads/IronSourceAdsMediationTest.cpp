// The primary network's adapter over its stand-in: loads asked for before the network has started
// are made once it has, banners re-made a frame after a position change, a banner loaded while
// hidden stays hidden, the sizes by density, and the revenue record of every impression.
#include <gtest/gtest.h>

#include <atomic>

#include "AdsTest.h"
#include "platform/services/AttributionService.h"
#include "platform/services/MediationNetworkService.h"
#include "sdk/ads/IronSourceAdsMediation.h"
#include "sdk/services/NBLMainThreadDispatcher.h"

namespace {

using namespace adstest;
using namespace NimbrelFoundation::Ads;
using engine::MediationNetworkService;
using Parameters = std::vector<engine::AnalyticsParameter>;

// Drives the real adapter against a simulated "ironSource" network and reads the results from the
// network's side: the load requests it received and the views it has on screen. The constructor
// creates the main-thread dispatcher and marks Firebase initialized before it makes the adapter.
// Init only begins the network's start, so tests run frames with RunUntil until a start, load or
// banner has come through. The impression test needs neither Init nor frames, as it hands its data
// straight to the adapter.
class IronSourceAdsMediationTest : public AdsTest {
protected:
    IronSourceAdsMediationTest() {
        NimbrelFoundation::Common::NBLMainThreadDispatcher::Instance();
        NimbrelFoundation::Firebase::FirebaseManager::Instance().MarkInitialized();
        adapter = std::make_shared<IronSourceAdsMediation>();
    }
    static engine::AdNetworkService& Network() { return engine::AdNetworkService::Get("ironSource"); }
    // Counts the loads that reached the network, not the calls made on the adapter; the two differ
    // when a load is put off or answered from an ad already held.
    int Requests(engine::AdFormat format) const {
        int n = 0;
        for (const auto& r : Network().LoadRequests()) n += r.format == format ? 1 : 0;
        return n;
    }
    // Holds only what is visible: a loaded but hidden banner is left out, as are other formats and
    // other networks.
    std::vector<engine::BannerViewState> Banners() const {
        std::vector<engine::BannerViewState> banners;
        for (const auto& v : engine::AdNetworkService::VisibleViews())
            if (v.network == "ironSource" && v.options.format == engine::AdFormat::Banner)
                banners.push_back(v);
        return banners;
    }

    std::shared_ptr<IronSourceAdsMediation> adapter;
};

TEST_F(IronSourceAdsMediationTest, LoadsAskedForBeforeTheNetworkStartedAreMadeOnceEachWhenItHas) {
    std::atomic<int> loaded{0};
    adapter->OnInterstitialLoaded().Subscribe([&](const std::string&) { ++loaded; });
    adapter->Init();
    adapter->LoadInterstitial();
    adapter->LoadInterstitial();
    // Init has returned but the network has not started, so both loads are waiting.
    EXPECT_EQ(Requests(engine::AdFormat::Interstitial), 0);
    EXPECT_TRUE(RunUntil([&] { return MediationNetworkService::Instance().IsInitialized(); }, 2));
    // Gives the waiting loads a frame in which to be made.
    Tick();
    // The two early calls are not merged into one.
    EXPECT_EQ(Requests(engine::AdFormat::Interstitial), 2);
    EXPECT_TRUE(MediationNetworkService::Instance().Consent());
    EXPECT_TRUE(Network().PausesGameWhileShowing());
    EXPECT_TRUE(RunUntil([&] { return loaded == 2; }, 3));
    EXPECT_TRUE(adapter->IsInterstitialAvailable());
    EXPECT_EQ(adapter->LoadedInterstitialNetworkName(), "ironSource");
    adapter->LoadInterstitial();
    EXPECT_TRUE(RunUntil([&] { return loaded == 3; }, 1))
        << "once started, a load goes straight to the network";
    EXPECT_EQ(Requests(engine::AdFormat::Interstitial), 2) << "which answers from the ad it holds";
    EXPECT_TRUE(RunUntil([&] { return adapter->IsRewardedAdsAvailable(); }, 3))
        << "the network loads its rewarded video by itself";
}

TEST_F(IronSourceAdsMediationTest, APositionChangeRemakesTheBannerAFrameLaterForTheLastPositionOnly) {
    adapter->Init();
    adapter->ShowBanner(BannerPosition::Top);
    EXPECT_TRUE(RunUntil([&] { return Banners().size() == 1; }, 3));
    EXPECT_EQ(Banners()[0].options.anchor, engine::BannerAnchor::Top);
    // Changing the position removes the old banner immediately but puts off making its
    // replacement.
    adapter->ShowBanner(BannerPosition::Bottom);
    EXPECT_TRUE(Banners().empty()) << "the first banner goes at once";
    adapter->ShowBanner(BannerPosition::Top);
    // No frame has run since the changes, so the only request is still that of the first banner.
    EXPECT_EQ(Requests(engine::AdFormat::Banner), 1);
    Run(0.1);
    // Two changes lead to one request, 1 + 1 = 2 in all. The last position equals the first, yet a
    // new banner is needed because the old one is already gone.
    EXPECT_EQ(Requests(engine::AdFormat::Banner), 2) << "one new banner, not one per request";
    EXPECT_TRUE(RunUntil([&] { return Banners().size() == 1; }, 3));
    EXPECT_EQ(Banners()[0].options.anchor, engine::BannerAnchor::Top);
}

TEST_F(IronSourceAdsMediationTest, ABannerThatLoadsAfterItWasHiddenStaysHiddenAndIsStillReported) {
    adapter->Init();
    std::atomic<int> loaded{0};
    adapter->OnBannerLoaded().Subscribe([&] { ++loaded; });
    adapter->ShowBanner(BannerPosition::Bottom);
    // Hidden before any frame has run, so the load can only finish afterwards.
    adapter->HideBanner();
    EXPECT_TRUE(RunUntil([&] { return loaded == 1; }, 3));
    // One more frame, in case the banner would appear just after its load was reported.
    Tick();
    EXPECT_TRUE(Banners().empty());
    adapter->ShowBanner(BannerPosition::Bottom);
    Tick();
    EXPECT_EQ(Banners().size(), 1u) << "shown again without a new load";
    // The hidden banner was kept, so the first request serves both calls.
    EXPECT_EQ(Requests(engine::AdFormat::Banner), 1);
}

TEST_F(IronSourceAdsMediationTest, BannerAndMrecHeightsFollowTheDensity) {
    engine::Device::SetDpi(320);
    // Made after the density is set, unlike the fixture's own adapter.
    auto fresh = std::make_shared<IronSourceAdsMediation>();
    fresh->Init();
    // Needed for the banner height, which is 0 on a fresh adapter.
    fresh->ShowBanner(BannerPosition::Top);
    // At 320 dpi one dp is 320 / 160 = 2 pixels, so a height of 100 stands for 50 dp and the
    // MREC's 500 for 250 dp.
    EXPECT_EQ(fresh->BannerHeightInPixels(), 100);
    EXPECT_EQ(fresh->MrecHeightInPixels(), 500);
}

TEST_F(IronSourceAdsMediationTest, EveryImpressionIsReportedAsRevenueToAnalyticsAndAttribution) {
    // The ad unit says "banner", but the placement decides the format. It is spelled "nrec" here,
    // and that spelling has to be recognised as an MREC.
    MediationNetworkService::ImpressionData mrecByPlacement{"banner", "home_nrec", "unity", "unity_1", 0.25};
    // The empty braces leave the revenue unset, which is not the same as passing 0.
    MediationNetworkService::ImpressionData withoutRevenue{
        "interstitial", "level_fail", "ironSource", "is_1", {}};
    EXPECT_EQ(IronSourceAdsMediation::ShowSuccessFormat(mrecByPlacement), "mrec");
    adapter->OnImpressionData(mrecByPlacement);
    adapter->OnImpressionData(withoutRevenue);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"mrec_show_success", "ad_impression", "ad_impression"}))
        << "a placement naming an MREC counts as one, whatever the ad unit; interstitials report their "
           "success "
           "elsewhere";
    const auto records = Analytics();
    // Index 2 is the second impression's record. Its unset revenue goes out as 0.0, and the
    // parameters must come in exactly this order.
    EXPECT_EQ(records[2].parameters, (Parameters{{"ad_platform", "ironSource"},
                                                 {"ad_source", "ironSource"},
                                                 {"ad_unit_name", "is_1"},
                                                 {"ad_format", "interstitial"},
                                                 {"currency", "USD"},
                                                 {"value", 0.0},
                                                 {"placement", "level_fail"}}));
    // The recent records can be of several types, so only those for ad revenue are picked out, in
    // the order they were made.
    std::vector<engine::AttributionService::AdRevenue> revenues;
    for (const auto& r : engine::AttributionService::RecentRecords())
        if (r.type == engine::AttributionService::RecordType::AdRevenue) revenues.push_back(r.adRevenue);
    ASSERT_EQ(revenues.size(), 2u);
    EXPECT_EQ(revenues[0].source, "ironsource_sdk");
    EXPECT_EQ(revenues[0].revenue, 0.25);
    EXPECT_EQ(revenues[0].network, "unity");
    // Attribution still gets the ad unit as the network named it, although the same impression was
    // counted as an MREC above.
    EXPECT_EQ(revenues[0].adUnit, "banner");
    EXPECT_EQ(revenues[0].placement, "home_nrec");
    // An impression without revenue is sent with 0.0 rather than left out.
    EXPECT_EQ(revenues[1].revenue, 0.0);
    EXPECT_EQ(revenues[1].currency, "USD");
}

}  // namespace
