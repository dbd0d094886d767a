// Stand-in for the analytics service: events, user properties and the user id are appended as JSON
// lines to analytics.jsonl in the app data folder, and the latest ones are kept in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsParameter.h"

namespace engine {

class AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr std::size_t RECENT_RECORD_CAPACITY = 1000;

    enum class RecordType { Event, UserProperty, UserId };

    struct Record {
        RecordType type = RecordType::Event;
        std::int64_t timeMilliseconds = 0;
        // Event or user property name; empty for the user id.
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        // User property value or user id.
        std::string value;
    };

    AnalyticsService() = delete;

    // Every call may come from any thread; records reach the file in the order the calls were made.
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetUserId(std::string_view id);

    // The latest records, oldest first, at most RECENT_RECORD_CAPACITY of them.
    static std::vector<Record> RecentRecords();
    static void ClearRecentRecords();

private:
    static void Add(Record record);
};

}  // namespace engine
