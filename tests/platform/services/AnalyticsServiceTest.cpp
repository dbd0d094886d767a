// Analytics stand-in: one whole JSON line per call, in call order, also when threads log at once or
// an earlier run was cut off mid-line; the latest records kept in memory.
#include <gtest/gtest.h>

#include <thread>

#include "ServicesTestFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsService.h"

namespace engine::services_test {
namespace {

using Json = nlohmann::ordered_json;
using AnalyticsServiceTest = ServicesTest;

// The service clock stands still in these tests, so whole lines can be compared as text. That also
// pins the order of the members, which a comparison of parsed JSON could miss.
TEST_F(AnalyticsServiceTest, EachCallAppendsOneLineInCallOrder) {
    AnalyticsService::LogEvent("level_start", {{"level", 3}});
    AnalyticsService::SetUserProperty("session_id", "2");
    AnalyticsService::SetUserId("device-1");
    // 2 to the power of 40 does not fit in 32 bits, so a narrowing on the way to the file would
    // change the number.
    AnalyticsService::LogEvent("show_rewarded_ads",
                               {{"scenarios", "hint"}, {"ratio", 0.25}, {"count", std::int64_t{1} << 40}});
    AnalyticsService::LogEvent("no_params", {});

    const std::vector<std::string> lines = ReadLines(AnalyticsService::FILE_NAME);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"time":1700000000123,"type":"event","name":"level_start","params":{"level":3}})");
    EXPECT_EQ(lines[1], R"({"time":1700000000123,"type":"user_property","name":"session_id","value":"2"})");
    EXPECT_EQ(lines[2], R"({"time":1700000000123,"type":"user_id","value":"device-1"})");
    EXPECT_EQ(lines[3], R"({"time":1700000000123,"type":"event","name":"show_rewarded_ads",)"
                        R"("params":{"scenarios":"hint","ratio":0.25,"count":1099511627776}})")
        << "parameters keep their order and their types";
    // An event without parameters still gets an empty object, so readers find the member on every
    // event line.
    EXPECT_EQ(lines[4], R"({"time":1700000000123,"type":"event","name":"no_params","params":{}})");

    const std::vector<AnalyticsService::Record> records = AnalyticsService::RecentRecords();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].type, AnalyticsService::RecordType::Event);
    EXPECT_EQ(records[0].parameters, (std::vector<AnalyticsParameter>{{"level", 3}}));
    EXPECT_EQ(records[1].type, AnalyticsService::RecordType::UserProperty);
    EXPECT_EQ(records[2].type, AnalyticsService::RecordType::UserId);
    EXPECT_EQ(records[2].value, "device-1");
    EXPECT_EQ(records[3].timeMilliseconds, FIXED_TIME);
}

TEST_F(AnalyticsServiceTest, TextsThatCannotBeJsonStillGiveValidLines) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the
    // letter b is one.
    AnalyticsService::LogEvent("odd", {{"broken", std::string("a\xff\xfe"
                                                              "b")},
                                       {"quote", "say \"hi\"\n"},
                                       {"nan", std::numeric_limits<double>::quiet_NaN()}});
    const std::vector<std::string> lines = ReadLines(AnalyticsService::FILE_NAME);
    ASSERT_EQ(lines.size(), 1u);
    const Json line = Json::parse(lines[0]);
    EXPECT_EQ(line["params"]["quote"], "say \"hi\"\n");
    // Both bytes are invalid UTF-8, and each is replaced by U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(line["params"]["broken"],
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");
    // JSON has no way to write NaN, so null takes its place.
    EXPECT_TRUE(line["params"]["nan"].is_null());
}

TEST_F(AnalyticsServiceTest, ALineCutOffByAnEarlierCrashSpoilsNoNewLine) {
    const std::string earlier = R"({"time":1,"type":"user_id","value":"a"})"
                                "\n"
                                R"({"time":2,"type":"ev)";
    // The second line lacks both its end and its line break, as after a crash in the middle of a
    // write.
    _folder.Write(AnalyticsService::FILE_NAME, earlier);

    AnalyticsService::SetUserId("b");

    const std::vector<std::string> lines = ReadLines(AnalyticsService::FILE_NAME);
    // Three lines, not two: the service must end the broken line before it appends, or the new
    // record would be glued to the fragment and lost with it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":1,"type":"user_id","value":"a"})");
    EXPECT_EQ(lines[1], R"({"time":2,"type":"ev)");
    EXPECT_EQ(Json::parse(lines[2])["value"], "b");
}

TEST_F(AnalyticsServiceTest, ThreadsLoggingAtOnceKeepLinesWholeAndEachThreadInOrder) {
    constexpr int THREADS = 8;
    constexpr int EVENTS = 200;
    // Long lines make it more likely that a write torn by another thread shows up as broken JSON.
    const std::string filler(300, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The thread number is copied because the loop variable changes, while the filler can be
        // shared by reference because all threads are joined before it goes out of scope.
        threads.emplace_back([t, &filler] {
            for (int i = 0; i < EVENTS; ++i)
                AnalyticsService::LogEvent("tick", {{"thread", t}, {"index", i}, {"filler", filler}});
        });
    }
    for (std::thread& thread : threads) thread.join();

    const std::vector<std::string> lines = ReadLines(AnalyticsService::FILE_NAME);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(THREADS * EVENTS));
    // Holds the next index expected from each thread. Lines of different threads may mix freely,
    // but those of one thread must run 0, 1, 2 and so on up to 199.
    std::vector<int> next(THREADS, 0);
    for (const std::string& text : lines) {
        // Parsing without exceptions turns a broken line into a discarded value, so the assertion
        // can print the text that failed.
        const Json line = Json::parse(text, nullptr, false);
        ASSERT_FALSE(line.is_discarded()) << text;
        const int thread = line["params"]["thread"].get<int>();
        EXPECT_EQ(line["params"]["index"].get<int>(), next[thread]++);
        EXPECT_EQ(line["params"]["filler"], filler);
    }
    // 1600 events are more than memory holds, so it must be exactly full.
    EXPECT_EQ(AnalyticsService::RecentRecords().size(), AnalyticsService::RECENT_RECORD_CAPACITY);
}

TEST_F(AnalyticsServiceTest, MemoryKeepsOnlyTheLatestRecords) {
    // Five more than fit, so indexes 0 to 4 must have been pushed out and 5 is the oldest one
    // left.
    const int total = static_cast<int>(AnalyticsService::RECENT_RECORD_CAPACITY) + 5;
    for (int i = 0; i < total; ++i) AnalyticsService::LogEvent("e", {{"i", i}});
    const std::vector<AnalyticsService::Record> records = AnalyticsService::RecentRecords();
    ASSERT_EQ(records.size(), AnalyticsService::RECENT_RECORD_CAPACITY);
    // Whole numbers are kept as 64-bit values, so the expected value must be of that type to
    // compare equal.
    EXPECT_EQ(records.front().parameters[0].value, AnalyticsParameter::Value(std::int64_t{5}));
    EXPECT_EQ(records.back().parameters[0].value, AnalyticsParameter::Value(std::int64_t{total - 1}));
    EXPECT_EQ(ReadLines(AnalyticsService::FILE_NAME).size(), static_cast<std::size_t>(total))
        << "the file keeps all";
}

TEST_F(AnalyticsServiceTest, AnUnwritableFolderIsReportedAndRecordsStayInMemory) {
    // A path below a plain file can never become a folder, so writing fails whatever rights the
    // test runs with.
    _folder.Write("plain-file", "");
    AppDataFolder::SetRoot(_folder.File("plain-file/data"));
    LogCapture log;
    AnalyticsService::LogEvent("level_start", {{"level", 1}});
    EXPECT_TRUE(log.Contains(AnalyticsService::FILE_NAME, LogLevel::Error));
    // The failed write costs only the line in the file; the record in memory does not depend on
    // it.
    EXPECT_EQ(AnalyticsService::RecentRecords().size(), 1u);
}

}  // namespace
}  // namespace engine::services_test
