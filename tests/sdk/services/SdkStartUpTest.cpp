// The SDK start-up: the session counting into "session_id", the one-hour rule of the runtime data,
// the first-open date, and a whole start of a fresh install delivering its analytics.
#include <gtest/gtest.h>

#include "SdkServicesTest.h"
#include "platform/net/LocalHttpServer.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NimbrelSDK.h"
#include "sdk/services/RestClient.h"
#include "sdk/services/SDKInitializer.h"
#include "sdk/services/SDKLogsPrefs.h"
#include "sdk/services/ServicesTypes.h"
#include "sdk/services/TextEncoding.h"

namespace {

using engine::DateTime;
using NimbrelFoundation::NimbrelSDK;
using NimbrelFoundation::Config::NimbrelAppSettingUtils;
using NimbrelFoundation::Data::NBLData;
using NimbrelFoundation::Firebase::FirebaseManager;

// In milliseconds, the unit SetNow takes, and 64 bits wide like the clock value it is added to.
constexpr std::int64_t HOUR = 3600 * 1000;

// Each test sets stored dates, clock and connection first and creates the start-up object last,
// because starting is what reads them. The download count is atomic since the handler runs on a
// server thread.
class SdkStartUpTest : public SdkServicesTest {
protected:
    SdkStartUpTest() {
        _server.server().Get("/runtime", [this](const httplib::Request&, httplib::Response& res) {
            ++_downloads;
            // The code matches runtimeCodeAndroid in the test settings, which the start-up uses to
            // decode the body.
            res.set_content(
                NimbrelAppSettingUtils::XorEncodeString(R"({"admob": {"banner": "banner-new"}})", "k3y!"),
                "text/plain");
        });
        _server.Start();
        // Must be set before a test creates the start-up object, so that the load finds this
        // server.
        Settings().runtimeUrlAndroid = _server.Url("/runtime");
        Engine();
    }

    // Waits without game time so the transfer cannot time out, then lets the routine end.
    bool RunUntilRuntimeStepEnds() {
        // The flag says that the step has ended, not that data arrived; it also goes up when the
        // device is offline.
        return StepUntil([] { return NimbrelSDK::IsRuntimeApiLoaded(); }, 5000, 0);
    }

    LocalHttpServer _server;
    std::atomic<int> _downloads{0};
};

TEST_F(SdkStartUpTest, SessionsCountTwentyFourHourPeriodsFromTheFirstStart) {
    // At +3 the first start is at 01:13 local time, so 23 hours later the calendar date has
    // already changed. The count still stays at 0, which shows that it follows 24-hour periods and
    // not dates.
    SetUtcOffsetHours(3);
    const std::int64_t first = _now.load();
    struct Start {
        std::int64_t at;
        const char* expected;
    };
    // The ss number counts starts from 0, dfi the whole 24-hour periods since the first start, and
    // d the later periods in which a start took place. Day 5 therefore gives dfi5 but only d2,
    // since the days skipped are not engaged days.
    const Start starts[] = {
        {0, "ss0:dfi0:d0"},          // fresh install
        {2 * HOUR, "ss1:dfi0:d0"},   // the same day
        {23 * HOUR, "ss2:dfi0:d0"},  // 23 hours later: still the first period
        {25 * HOUR, "ss3:dfi1:d1"},  // 25 hours: one more period and one more engaged day
        {30 * HOUR, "ss4:dfi1:d1"}, {5 * 24 * HOUR, "ss5:dfi5:d2"},  // day 5 after a pause
    };
    for (const Start& start : starts) {
        // Each offset is measured from the first start, not from the previous one. The counters
        // live in the store and carry over, so the order of the rows matters.
        SetNow(first + start.at);
        EXPECT_EQ(SDKInitializer::CountSession(), start.expected);
    }
    EXPECT_FALSE(SDKLogsPrefs::firstOpen());
    // Later starts leave the first open time alone, otherwise the periods above would be counted
    // from a moving point.
    EXPECT_EQ(SDKLogsPrefs::firstOpenTime(), DateTime::FromUnixMilliseconds(first).ToLocalTime());
}

TEST_F(SdkStartUpTest, AFreshInstallStartsEverythingAndDeliversItsAnalytics) {
    engine::GameObject* sdk = CreateSdkStartupObject();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(SDKInitializer::instance.Get(), sdk->GetComponent<SDKInitializer>());
    // The download is awaited on frames of no game time. The attribution id and the analytics
    // after it are then given frames that do advance the time.
    ASSERT_TRUE(RunUntilRuntimeStepEnds());
    ASSERT_TRUE(StepUntil([] { return !engine::AttributionService::GetAdid().empty(); }, 200));
    Steps(20);

    EXPECT_EQ(_downloads.load(), 1);
    EXPECT_EQ(Settings().AdmobBannerAdUnitId(), "banner-new");
    EXPECT_NE(NBLData::FirstOpenDate(), DateTime::MinValue());
    EXPECT_NE(NimbrelFoundation::Common::NBLMainThreadDispatcher::Instance(), nullptr);
    EXPECT_NE(sdk->GetComponent<NimbrelFoundation::Network::RestClient>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<NimbrelFoundation::Ads::AdsMediationController>(), nullptr);
    EXPECT_TRUE(FirebaseManager::Instance().IsRemoteConfigFetched());
    // Compares the whole sequence, so an extra, missing or reordered record fails. The session
    // property comes before the user id, which is the attribution id awaited above.
    EXPECT_EQ(AnalyticsSummary(),
              (std::vector<std::string>{"property:session_id=ss0:dfi0:d0",
                                        "user:" + engine::AttributionService::GetAdid()}));
    const auto attribution = engine::AttributionService::RecentRecords();
    ASSERT_FALSE(attribution.empty());
    EXPECT_EQ(attribution[0].type, engine::AttributionService::RecordType::Start);

    // The engine reads scenes from this folder, so the file has to exist before the load.
    _assets.Write("scenes/Game.json", R"({"name": "Game", "objects": []})");
    ASSERT_TRUE(Engine().LoadSceneNow("Game"));
    EXPECT_NE(sdk->GetComponent<NimbrelSDK>(), nullptr) << "the start-up object lives across scenes";
}

TEST_F(SdkStartUpTest, ALoadLessThanAnHourOldIsNotRepeatedAndItsCacheIsApplied) {
    SetUtcOffsetHours(-2);
    const std::string document = R"({"admob": {"banner": "banner-cached"}})";
    // Built the way a real load stores it, transformed with the settings' code and then put in
    // Base64, so the start-up can decode it.
    NBLData::SetRuntimeDynamicIDs(NimbrelFoundation::Util::TextEncoding::Base64Encode(
        NimbrelAppSettingUtils::XorEncodeString(document, "k3y!")));
    NBLData::SetLastSuccessLoadDynamicID(DateTime::Now());
    // One minute short of the hour, so the stored load still counts as recent.
    Advance(59 * 60 * 1000);
    CreateSdkStartupObject();
    // Thirty frames leave room for a wrongly started request to reach the server before the count
    // is checked.
    Steps(30, 0);
    EXPECT_EQ(_downloads.load(), 0);
    EXPECT_FALSE(NimbrelSDK::IsRuntimeApiLoaded()) << "the step is not run at all";
    EXPECT_EQ(Settings().AdmobBannerAdUnitId(), "banner-cached");
    EXPECT_NE(NBLData::FirstOpenDate(), DateTime::MinValue()) << "Init ran at once";
}

TEST_F(SdkStartUpTest, ALoadMoreThanAnHourOldIsRepeated) {
    NBLData::SetLastSuccessLoadDynamicID(DateTime::Now());
    // One minute past the hour. With the 59-minute case this brackets the limit from both sides.
    Advance(61 * 60 * 1000);
    CreateSdkStartupObject();
    // Read before any frame has run; here the unset date is the sign that Init has not happened
    // yet.
    EXPECT_EQ(NBLData::FirstOpenDate(), DateTime::MinValue()) << "Init waits for the download";
    ASSERT_TRUE(RunUntilRuntimeStepEnds());
    // One more frame after the flag goes up, so that what follows the step can run before the
    // checks.
    Step();
    EXPECT_EQ(_downloads.load(), 1);
    EXPECT_EQ(Settings().AdmobBannerAdUnitId(), "banner-new");
    EXPECT_NE(NBLData::FirstOpenDate(), DateTime::MinValue());
    // The load time has moved from 61 minutes ago to the present, which starts a new hour.
    EXPECT_EQ(NBLData::LastSuccessLoadDynamicID().ToGeneralText(), DateTime::Now().ToGeneralText());
}

TEST_F(SdkStartUpTest, ASceneChangeDuringTheDownloadDoesNotCutItOff) {
    _assets.Write("scenes/Loading2.json", R"({"name": "Loading2", "objects": []})");
    // As a first scene holds them: an ordinary scene object, left after a quarter of a second.
    engine::GameObject* first = Engine().CreateGameObject("StartLoad");
    first->AddComponent<SDKInitializer>();
    first->AddComponent<NimbrelSDK>();
    // A single frame lets the start-up begin before the scene is replaced.
    Step(0.25f);
    // Loading a scene removes ordinary objects of the old one, and a coroutine ends with its
    // owner. The download can finish only if its owner outlives the change.
    ASSERT_TRUE(Engine().LoadSceneNow("Loading2"));
    ASSERT_TRUE(RunUntilRuntimeStepEnds());
    Step();
    EXPECT_EQ(_downloads.load(), 1);
    EXPECT_EQ(Settings().AdmobBannerAdUnitId(), "banner-new");
    EXPECT_NE(NimbrelFoundation::Network::RestClient::Instance(), nullptr);
}

TEST_F(SdkStartUpTest, OfflineTheStepEndsWithoutARequestAndTheNextStartTriesAgain) {
    SetOnline(false);
    CreateSdkStartupObject();
    // Two frames of no game time are enough, so the step ends by itself and not through the
    // time-out.
    Step(0);
    Step(0);
    EXPECT_TRUE(NimbrelSDK::IsRuntimeApiLoaded());
    EXPECT_EQ(_downloads.load(), 0);
    // Still unset, so the one-hour rule will not hold back the next start.
    EXPECT_EQ(NBLData::LastSuccessLoadDynamicID(), DateTime::MinValue());
    // Init does not depend on a successful download: the first open date is written offline as
    // well.
    EXPECT_NE(NBLData::FirstOpenDate(), DateTime::MinValue());
}

TEST_F(SdkStartUpTest, TheFirstOpenDateIsKeptOnceSet) {
    // Given in UTC because the getter returns UTC clock time, so the text below matches whatever
    // the zone.
    const DateTime earlier = DateTime::FromParts(2020, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc).value();
    NBLData::SetFirstOpenDate(earlier);
    // Offline, the start needs no download and reaches Init within the three frames below, where
    // the date could be overwritten.
    SetOnline(false);
    CreateSdkStartupObject();
    Steps(3, 0);
    EXPECT_EQ(NBLData::FirstOpenDate().ToGeneralText(), "05/01/2020 12:00:00");
}

}  // namespace
