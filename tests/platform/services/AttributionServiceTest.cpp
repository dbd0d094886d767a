// Attribution stand-in: its start, tracked tokens and ad-revenue reports as JSON lines; an event
// without a token is refused; the device id after the configured delay, only online, the same in
// every run.
#include <gtest/gtest.h>

#include <thread>

#include "ServicesTestFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AttributionService.h"

namespace engine::services_test {
namespace {

using AttributionServiceTest = ServicesTest;

// The clock stands still here, so complete lines can be compared, including the order of their
// members.
TEST_F(AttributionServiceTest, EventsAndAdRevenueAreAppendedAsLines) {
    AttributionService::TrackEvent("k4rtv9");
    // The members are, in order, source, revenue, currency, network, ad unit and placement. The
    // last three are optional, and the second report leaves them empty to show that they then
    // vanish from the line.
    AttributionService::TrackAdRevenue({"ironsource_sdk", 0.0125, "USD", "admob", "unit-1", "level_end"});
    AttributionService::TrackAdRevenue({"admob_sdk", 0.5, "EUR", "", "", ""});

    const std::vector<std::string> lines = ReadLines(AttributionService::FILE_NAME);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":1700000000123,"type":"event","token":"k4rtv9"})");
    EXPECT_EQ(lines[1],
              R"({"time":1700000000123,"type":"ad_revenue","source":"ironsource_sdk","revenue":0.0125,)"
              R"("currency":"USD","network":"admob","ad_unit":"unit-1","placement":"level_end"})");
    EXPECT_EQ(
        lines[2],
        R"({"time":1700000000123,"type":"ad_revenue","source":"admob_sdk","revenue":0.5,"currency":"EUR"})")
        << "empty optional texts are left out";

    const std::vector<AttributionService::Record> records = AttributionService::RecentRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].token, "k4rtv9");
    EXPECT_EQ(records[1].type, AttributionService::RecordType::AdRevenue);
    EXPECT_EQ(records[1].adRevenue.network, "admob");
}

TEST_F(AttributionServiceTest, AnEventWithoutATokenIsRefused) {
    LogCapture log;
    // An empty token must leave no trace beyond the warning: no record in memory and no line in
    // the file.
    AttributionService::TrackEvent("");
    EXPECT_TRUE(log.Contains("without a token", LogLevel::Warning));
    EXPECT_TRUE(AttributionService::RecentRecords().empty());
    EXPECT_EQ(ReadText(AttributionService::FILE_NAME), "");
}

// For tests that need frames to pass. The base class and the members are built before the
// constructor body runs, so the engine already exists when the configuration is set, and the start
// made later in a test sees the delay of 0.5 s.
class AttributionStartTest : public ServicesTest {
protected:
    AttributionStartTest() {
        SetOnline(true);
        ServicesConfig config;
        config.attributionIdDelaySeconds = 0.5;
        ServicesConfig::SetCurrent(config);
    }

    // Sets values that differ from one another in kind, so the start line shows how a text, an
    // environment, a log level and a flag are written.
    static AttributionConfig ProductionConfig() {
        AttributionConfig config;
        config.appToken = "apptoken0001";
        config.environment = AttributionEnvironment::Production;
        config.allowSuppressLogLevel = true;
        config.logLevel = AttributionLogLevel::Error;
        config.sendInBackground = true;
        return config;
    }

    // Declared before the engine because the engine is built from its path; members are destroyed
    // in reverse, so the folder also outlasts the engine.
    testsupport::TempDir assets;
    Engine eng{EngineConfig{assets.path()}};
};

TEST_F(AttributionStartTest, TheStartIsRecordedOnceAndASecondStartIsIgnored) {
    AttributionService::Start(ProductionConfig());
    // Begins after the first start, so the warning it catches must come from the second.
    LogCapture log;
    AttributionConfig other;
    other.appToken = "another";
    AttributionService::Start(other);
    EXPECT_TRUE(log.Contains("already started", LogLevel::Warning));
    const std::vector<std::string> lines = ReadLines(AttributionService::FILE_NAME);
    // The second start, with its different app token, may neither add a line nor change the first
    // one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              R"({"time":1700000000123,"type":"start","app_token":"apptoken0001","environment":"production",)"
              R"("log_level":"error","send_in_background":true})");
}

TEST_F(AttributionStartTest, TheDeviceIdComesAfterTheDelayAndOnlyWhileOnline) {
    SetOnline(false);
    AttributionService::Start(ProductionConfig());
    // Six times the delay: time spent offline must not produce an id, however long it lasts.
    eng.RunFor(3.0f);
    EXPECT_EQ(AttributionService::GetAdid(), "") << "no device id while offline";
    SetOnline(true);
    // More than twice the delay, so the id must be there once the device is online again.
    eng.RunFor(1.1f);
    const std::string id = AttributionService::GetAdid();
    EXPECT_EQ(id.size(), 32u);

    // The next run of the same install gets the same id, after its own delay.
    AttributionService::ResetForTests();
    AttributionService::Start(ProductionConfig());
    // The delay counts anew in the second run: after 0.4 s of 0.5 s the id is still missing,
    // although it was made in the run before. Another 0.2 s passes the mark.
    eng.RunFor(0.4f);
    EXPECT_EQ(AttributionService::GetAdid(), "");
    eng.RunFor(0.2f);
    EXPECT_EQ(AttributionService::GetAdid(), id);
}

TEST_F(AttributionStartTest, ADamagedIdsFileGivesNewIdsAndTheAdvertisingIdArrivesOnTheMainThread) {
    // Both members are wrong in their own way: a text that is not hexadecimal, and a number where
    // a text belongs.
    _folder.Write(AttributionService::IDS_FILE_NAME, R"({"adid": "not hex", "gps_adid": 3})");
    LogCapture log;
    std::string advertisingId;
    std::thread::id deliveredOn;
    AttributionService::GetAdvertisingId([&](const std::string& id) {
        advertisingId = id;
        deliveredOn = std::this_thread::get_id();
    });
    EXPECT_TRUE(log.Contains("damaged", LogLevel::Warning));
    ServicesHost::Ensure();
    // The damage is noticed right at the request, but the id itself must wait for a frame and is
    // not handed over inside the call.
    EXPECT_EQ(advertisingId, "");
    eng.Frame(0.02f);
    EXPECT_EQ(advertisingId.size(), 32u);
    // The test's thread runs the frames, so it is the main thread that the callback has to arrive
    // on.
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    // The new ids must have replaced the damaged file, or the next run would make yet another
    // pair.
    const auto ids = AttributionService::ParseIds(ReadText(AttributionService::IDS_FILE_NAME));
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->advertisingId, advertisingId);
    EXPECT_NE(ids->deviceId, ids->advertisingId);
}

TEST_F(AttributionStartTest, ADeferredDeepLinkReachesAReceiverRegisteredAtTheStart) {
    // Starts from a copy of the current configuration, so the short delay set by the fixture stays
    // in force.
    ServicesConfig config = ServicesConfig::Current();
    config.attributionDeferredDeepLink = "inkward://level/12";
    ServicesConfig::SetCurrent(config);
    std::vector<std::string> links;
    AttributionConfig start = ProductionConfig();
    start.launchDeferredDeeplink = true;
    // The receiver is part of the configuration, so it is in place before the link can arrive.
    start.deferredDeeplinkDelegate = [&](const std::string& link) { links.push_back(link); };
    AttributionService::Start(start);
    eng.RunFor(1.0f);
    // Comparing the whole list also catches a link that is delivered twice.
    EXPECT_EQ(links, (std::vector<std::string>{"inkward://level/12"}));
}

}  // namespace
}  // namespace engine::services_test
