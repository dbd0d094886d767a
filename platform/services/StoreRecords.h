// What the app store stand-ins were asked to do, as JSON lines in store.jsonl in the data folder
// (e.g. {"time":…,"type":"review_dialog_shown"}) and the latest ones in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class StoreRecords {
public:
    static constexpr const char* FILE_NAME = "store.jsonl";
    static constexpr std::size_t RECENT_RECORD_CAPACITY = 200;
    // Answers of the store arrive after this much app real time.
    static constexpr double LATENCY_SECONDS = 0.2;

    struct Record {
        std::int64_t timeMilliseconds = 0;
        std::string type;
        // Optional; left out of the line when empty.
        std::string detail;
    };

    StoreRecords() = delete;

    static void Add(std::string type, std::string detail = {});
    static std::vector<Record> Recent();
    // The types of the latest records, oldest first.
    static std::vector<std::string> RecentTypes();
    static void Clear();
};

}  // namespace engine
