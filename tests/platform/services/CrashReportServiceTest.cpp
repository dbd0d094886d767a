// Crash reporter stand-in: an exception nothing catches leaves a line in crashes.jsonl before the
// process ends; with collection off it leaves none.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ServicesTestFolder.h"
#include "platform/services/CrashReportService.h"

namespace engine::services_test {
namespace {

using CrashReportServiceDeathTest = ServicesTest;

void ThrowLoaderError() { throw std::runtime_error("level file broke the loader"); }

// The exception leaves a function that may not throw, so the runtime terminates with it in flight.
// No thread is started: the child is forked from a process with threads, and a thread created in
// it can wait forever on a lock that another thread held at the fork.
[[noreturn]] void CrashWithUncaughtException() noexcept {
    void (*volatile thrower)() = ThrowLoaderError;
    thrower();
    std::abort();
}

TEST_F(CrashReportServiceDeathTest, AnUncaughtExceptionIsRecordedAsFatalBeforeTheProcessEnds) {
    // The child must write into this test's folder, so it is forked, not started afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(
        {
            CrashReportService::SetReportUncaughtExceptionsAsFatal(true);
            CrashWithUncaughtException();
        },
        "");
    const std::vector<std::string> lines = ReadLines(CrashReportService::FILE_NAME);
    ASSERT_EQ(lines.size(), 1u);
    const auto line = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(line["type"], "uncaught_exception");
    EXPECT_EQ(line["fatal"], true);
    EXPECT_EQ(line["message"], "level file broke the loader");
}

TEST_F(CrashReportServiceDeathTest, WithCollectionOffNothingIsRecorded) {
    // The child must write into this test's folder, so it is forked, not started afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(
        {
            CrashReportService::SetCollectionEnabled(false);
            CrashWithUncaughtException();
        },
        "");
    EXPECT_EQ(ReadText(CrashReportService::FILE_NAME), "");
}

}  // namespace
}  // namespace engine::services_test
