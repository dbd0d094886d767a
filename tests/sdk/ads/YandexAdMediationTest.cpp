// The Yandex adapter: the ad unit it asks for, the ad forgotten as soon as it is dismissed, and the
// revenue read from the network's impression JSON.
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "sdk/ads/YandexAdImpressionData.h"
#include "sdk/ads/YandexAdMediation.h"

namespace {

using namespace adstest;
using namespace NimbrelFoundation::Ads;
using Parameters = std::vector<engine::AnalyticsParameter>;

// Runs the Yandex app-open adapter against the simulated ad network and reads back its load
// requests, its events and the analytics it sends. The fixture marks analytics as ready and
// initializes the adapter before a test loads or shows an ad. A show leads from the network's
// impression text through the parsed revenue to an ad_impression event, followed by the show
// success. The parameterized suite at the end checks the reading and parsing of that text without
// an adapter.
class YandexAdMediationTest : public AdsTest {
protected:
    YandexAdMediationTest() {
        NimbrelFoundation::Firebase::FirebaseManager::Instance().MarkInitialized();
        adapter = std::make_shared<YandexAdMediation>();
        adapter->Init();
        adapter->InitAoa();
    }
    static engine::AdNetworkService& Network() { return engine::AdNetworkService::Get("yandex"); }

    std::shared_ptr<YandexAdMediation> adapter;
};

// The ad unit is chosen at load time, so one adapter switches from the built-in to the delivered
// id between two loads without a new Init.
TEST_F(YandexAdMediationTest, TheRunTimeAdUnitIsUsedFromTheNextLoadOnceThereIsOne) {
    Settings().AndroidYandexAoaAdUnitId = "R-M-built-in";
    adapter->LoadAoa();
    Settings().AndroidYandexAoaAdUnitIdDynamic = "R-M-delivered";
    adapter->LoadAoa();
    const auto requests = Network().LoadRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].adUnit, "R-M-built-in");
    EXPECT_EQ(requests[1].adUnit, "R-M-delivered");
    EXPECT_EQ(requests[1].format, engine::AdFormat::AppOpen);
}

TEST_F(YandexAdMediationTest, ADismissedAdIsGoneBeforeTheClosedReportAndIsReportedWithItsRevenue) {
    engine::ServicesConfig config;
    config.adNetworks["yandex"].revenuePerImpression = 0.0042;
    // Half a second on screen lets the Run(1) below cover the whole show, including the dismissal.
    config.adNetworks["yandex"].adSeconds = 0.5;
    engine::ServicesConfig::SetCurrent(config);
    adapter->LoadAoa();
    // Loading finishes some steps after the request, so the test polls with a limit instead of
    // expecting the ad at once.
    EXPECT_TRUE(RunUntil([&] { return adapter->IsAoaAvailable(); }, 3));
    std::vector<bool> availableWhenClosed;
    // Samples availability inside the handler, since that is where a listener would load the next
    // ad and must no longer see the old one.
    adapter->OnAoaClosed().Subscribe([&] { availableWhenClosed.push_back(adapter->IsAoaAvailable()); });
    adapter->ShowAoa("loading");
    Run(1);
    EXPECT_EQ(availableWhenClosed, (std::vector<bool>{false}));
    // The order matters for the index reads below: the impression is record 0 and the show success
    // record 1.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"ad_impression", "aoa_show_success"}));
    EXPECT_EQ(Analytics()[0].parameters, (Parameters{{"ad_platform", "yandex"},
                                                     {"ad_source", "yandex"},
                                                     {"ad_unit_name", "app_open"},
                                                     {"ad_format", "app_open"},
                                                     {"currency", "USD"},
                                                     {"value", 0.0042},
                                                     {"placement", "loading"}}));
    EXPECT_EQ(Analytics()[1].parameters, (Parameters{{"ad_platform", "yandex"}, {"placement", "loading"}}));

    int failed = 0;
    adapter->OnAoaDisplayFailed().Subscribe([&] { ++failed; });
    adapter->ShowAoa("loading");
    // No step runs between the call and this check, so the failure is reported during ShowAoa
    // itself.
    EXPECT_EQ(failed, 1) << "with nothing loaded the request still ends";
}

// Covers an empty text, a missing field, a text that is no JSON and one that is no number. Each
// drops the ad_impression event, yet the show success is still sent.
TEST_F(YandexAdMediationTest, AnImpressionWithoutRevenueTextReportsOnlyTheShowSuccess) {
    for (const char* json : {R"({"revenue_USD": ""})", "{}", "not json", R"({"revenue_USD": "n/a"})"}) {
        SCOPED_TRACE(json);
        // Clears the previous case's records, so the comparison sees this impression alone.
        engine::AnalyticsService::ClearRecentRecords();
        adapter->OnImpression(json);
        EXPECT_EQ(EventNames(), (std::vector<std::string>{"aoa_show_success"}));
    }
}

// One impression text with the two stages expected from it: the revenue as text, and its number,
// or no value when the text is not a usable amount.
struct RevenueCase {
    const char* json;
    const char* text;
    std::optional<double> value;
};

// Built on the plain gtest base, because both functions under test are static and need no fixture
// state.
class YandexImpressionDataTest : public ::testing::TestWithParam<RevenueCase> {};

// Checks the stages separately, since they differ: " 12.5 " keeps its blanks as text and still
// parses to 12.5.
TEST_P(YandexImpressionDataTest, TheRevenueTextIsReadAndParsed) {
    const YandexAdImpressionData data = YandexAdImpressionData::FromJsonText(GetParam().json);
    EXPECT_EQ(data.revenue_USD, GetParam().text);
    EXPECT_EQ(YandexAdImpressionData::ParseRevenue(data.revenue_USD), GetParam().value);
}

// A JSON number is accepted and becomes its text, 0.25 to "0.25". A decimal comma, a negative
// amount and an infinite one keep their text but give no value. An array as the value, an array as
// the root and a cut-off document give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Texts, YandexImpressionDataTest,
    ::testing::Values(RevenueCase{R"({"revenue_USD":"0.001500","currency":"USD"})", "0.001500", 0.0015},
                      RevenueCase{R"({"revenue":"9","revenue_USD":" 12.5 ","network":{}})", " 12.5 ", 12.5},
                      RevenueCase{R"({"revenue_USD":0.25})", "0.25", 0.25},
                      RevenueCase{R"({"revenue_USD":"1,5"})", "1,5", std::nullopt},
                      RevenueCase{R"({"revenue_USD":"-1"})", "-1", std::nullopt},
                      RevenueCase{R"({"revenue_USD":"inf"})", "inf", std::nullopt},
                      RevenueCase{R"({"revenue_USD":["0.1"]})", "", std::nullopt},
                      RevenueCase{R"([{"revenue_USD":"0.1"}])", "", std::nullopt},
                      RevenueCase{R"({"revenue_USD":"0.1")", "", std::nullopt}));

}  // namespace
