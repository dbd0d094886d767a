// Stand-in for the remote-configuration service. It keeps in-app defaults, fetched values and
// activated values; a fetch takes the server's values from services.json (or from the HTTP address
// given there), fails while the device is offline, and is answered from the last fetch when that is
// younger than the caller's cache expiration. Fetched and activated values are kept in
// remote_config.json in the data folder, so a later run starts with what this one activated.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/ServiceTask.h"

namespace engine {

// An in-app default as callers hand it over.
using RemoteConfigDefault = std::variant<bool, std::int64_t, double, std::string>;

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

struct RemoteConfigInfo {
    // When the values last fetched were fetched (milliseconds since 1970 UTC); 0 when never.
    std::int64_t fetchTimeMilliseconds = 0;
    FetchStatus lastFetchStatus = FetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // Until when fetches are refused after a throttled one (milliseconds since 1970 UTC).
    std::int64_t throttledEndTimeMilliseconds = 0;
};

// A value as the service holds it: a text and where it came from. The typed readings are the
// service's own conversions; each is nothing when the text does not convert.
struct RemoteConfigValue {
    std::string text;
    ValueSource source = ValueSource::StaticValue;

    std::optional<bool> Boolean() const { return ParseBoolean(text); }
    std::optional<std::int64_t> Long() const { return ParseLong(text); }
    std::optional<double> Double() const { return ParseDouble(text); }

    // "true", "t", "yes", "y", "on", "1" and "false", "f", "no", "n", "off", "0", "" in any letter
    // case; nothing else.
    static std::optional<bool> ParseBoolean(std::string_view text);
    // A decimal integer with an optional sign, spaces around it allowed.
    static std::optional<std::int64_t> ParseLong(std::string_view text);
    // A finite decimal number, spaces around it allowed.
    static std::optional<double> ParseDouble(std::string_view text);
};

class RemoteConfigService {
public:
    static constexpr const char* CACHE_FILE_NAME = "remote_config.json";
    static constexpr double HTTP_TIMEOUT_SECONDS = 10.0;

    // What the next fetch does instead of its usual work; tests play every outcome with it.
    enum class ForcedFetch { None, Failure, Throttled, Pending };

    RemoteConfigService() = delete;

    // Any thread. Replaces the in-app defaults; finishes on the service thread.
    static ServiceTask<> SetDefaultsAsync(const std::map<std::string, RemoteConfigDefault>& defaults);
    // Any thread. Finishes on the service thread: completed on success (or when the status is left
    // pending), faulted on failure.
    static ServiceTask<> FetchAsync(double cacheExpirationSeconds);
    // Any thread. Makes the fetched values the active ones; the result says whether any changed.
    static ServiceTask<bool> ActivateAsync();

    // Any thread: the active value, else the in-app default, else an empty static value.
    static RemoteConfigValue GetValue(const std::string& key);
    static RemoteConfigInfo Info();

    // The text the service holds for an in-app default: "true"/"false", decimal numbers, texts as
    // they are.
    static std::string DefaultText(const RemoteConfigDefault& value);
    // The text the service holds for a server value given as JSON.
    static std::string ServerText(const nlohmann::json& value);
    // Reads remote_config.json as written by this service; nothing when the text is not such a
    // record. Damaged members are dropped one by one.
    struct Cache {
        std::int64_t fetchTimeMilliseconds = 0;
        std::map<std::string, std::string> fetched;
        std::map<std::string, std::string> active;
        bool hasFetched = false;
    };
    static std::optional<Cache> ParseCache(std::string_view text);

    static void ForceNextFetch(ForcedFetch outcome);
    // Waits for the service thread, forgets everything in memory and reads the data folder again
    // on next use.
    static void ResetForTests();
};

}  // namespace engine
