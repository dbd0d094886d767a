// A temporary app data folder and a fixed service clock for one test, with the service records in
// memory cleared; everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/ServiceClock.h"
#include "platform/storage/AppDataFolder.h"
#include "support/TempDir.h"

namespace engine::services_test {

constexpr std::int64_t FIXED_TIME = 1700000000123;

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        AppDataFolder::SetRoot(_folder.path());
        ServiceClock::SetSource([] { return FIXED_TIME; });
        AnalyticsService::ClearRecentRecords();
        AttributionService::ClearRecentRecords();
    }
    ~ServicesTest() override {
        AppDataFolder::SetRoot("");
        ServiceClock::SetSource(nullptr);
        AnalyticsService::ClearRecentRecords();
        AttributionService::ClearRecentRecords();
    }

    std::string ReadText(const std::string& fileName) const {
        std::ifstream in(_folder.File(fileName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> ReadLines(const std::string& fileName) const {
        std::vector<std::string> lines;
        std::string text = ReadText(fileName);
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_EQ(start, text.size()) << "the file ends inside a line";
        return lines;
    }

    testsupport::TempDir _folder;
};

}  // namespace engine::services_test
