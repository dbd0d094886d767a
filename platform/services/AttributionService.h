// Stand-in for the attribution service: its start, tracked events and ad-revenue reports are
// appended as JSON lines to attribution.jsonl in the app data folder, and the latest ones are kept
// in memory. After its start it hands out a device id once the configured delay of app real time
// has passed while the device is online; the device id and the advertising id are kept in
// attribution_ids.json so they stay the same across runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    // Whether the log level may be set to Suppress.
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = false;
    // Receives a deferred deep link on the main thread; none when empty.
    std::function<void(const std::string&)> deferredDeeplinkDelegate;
    // The scene object the service reports to (kept for the record).
    std::string callbackObjectName;
};

class AttributionService {
public:
    static constexpr const char* FILE_NAME = "attribution.jsonl";
    static constexpr const char* IDS_FILE_NAME = "attribution_ids.json";
    static constexpr std::size_t RECENT_RECORD_CAPACITY = 1000;
    // How often the service looks again for a network before it hands out the device id.
    static constexpr double OFFLINE_RETRY_SECONDS = 1.0;

    // Optional texts are left out of the record when empty.
    struct AdRevenue {
        std::string source;
        double revenue = 0;
        std::string currency;
        std::string network;
        std::string adUnit;
        std::string placement;
    };

    enum class RecordType { Event, AdRevenue, Start };

    struct Record {
        RecordType type = RecordType::Event;
        std::int64_t timeMilliseconds = 0;
        // The event token, or the app token of a start.
        std::string token;
        AdRevenue adRevenue;
        // Of a start.
        AttributionEnvironment environment = AttributionEnvironment::Sandbox;
        AttributionLogLevel logLevel = AttributionLogLevel::Info;
        bool sendInBackground = false;
    };

    struct Ids {
        std::string deviceId;
        std::string advertisingId;
    };

    AttributionService() = delete;

    // Main thread. A second start is ignored with a warning, as the real service does.
    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    // Any thread. The device id, or the empty text while the service has none yet.
    static std::string GetAdid();
    // Any thread. `callback` receives the device's advertising id on the main thread.
    static void GetAdvertisingId(std::function<void(const std::string&)> callback);

    // Any thread. An event without a token is refused with a warning, as the real service does.
    static void TrackEvent(std::string_view token);
    static void TrackAdRevenue(const AdRevenue& adRevenue);

    // The latest records, oldest first, at most RECENT_RECORD_CAPACITY of them.
    static std::vector<Record> RecentRecords();
    static void ClearRecentRecords();

    // Reads attribution_ids.json; nothing when the text is not such a record or an id is not 32
    // lower-case hexadecimal digits.
    static std::optional<Ids> ParseIds(std::string_view text);

    // Forgets the start and the ids in memory; the data folder is read again on next use.
    static void ResetForTests();

private:
    static void Add(Record record);
};

}  // namespace engine
