// Attribution stand-in: tracked tokens and ad-revenue reports as JSON lines; an event without a
// token is refused.
#include <gtest/gtest.h>

#include "ServicesTestFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/AttributionService.h"

namespace engine::services_test {
namespace {

using AttributionServiceTest = ServicesTest;

TEST_F(AttributionServiceTest, EventsAndAdRevenueAreAppendedAsLines) {
    AttributionService::TrackEvent("k4rtv9");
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
    AttributionService::TrackEvent("");
    EXPECT_TRUE(log.Contains("without a token", LogLevel::Warning));
    EXPECT_TRUE(AttributionService::RecentRecords().empty());
    EXPECT_EQ(ReadText(AttributionService::FILE_NAME), "");
}

}  // namespace
}  // namespace engine::services_test
