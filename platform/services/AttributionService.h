// Stand-in for the attribution service: tracked events and ad-revenue reports are appended as JSON
// lines to attribution.jsonl in the app data folder, and the latest ones are kept in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AttributionService {
public:
    static constexpr const char* FILE_NAME = "attribution.jsonl";
    static constexpr std::size_t RECENT_RECORD_CAPACITY = 1000;

    // Optional texts are left out of the record when empty.
    struct AdRevenue {
        std::string source;
        double revenue = 0;
        std::string currency;
        std::string network;
        std::string adUnit;
        std::string placement;
    };

    enum class RecordType { Event, AdRevenue };

    struct Record {
        RecordType type = RecordType::Event;
        std::int64_t timeMilliseconds = 0;
        std::string token;
        AdRevenue adRevenue;
    };

    AttributionService() = delete;

    // Any thread. An event without a token is refused with a warning, as the real service does.
    static void TrackEvent(std::string_view token);
    static void TrackAdRevenue(const AdRevenue& adRevenue);

    // The latest records, oldest first, at most RECENT_RECORD_CAPACITY of them.
    static std::vector<Record> RecentRecords();
    static void ClearRecentRecords();

private:
    static void Add(Record record);
};

}  // namespace engine
