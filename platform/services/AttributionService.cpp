// Attribution records: one JSON line each, e.g. {"time":1700000000000,"type":"event","token":"k4rtv9"},
// {"time":…,"type":"start","app_token":…,"environment":"production",…} or
// {"time":…,"type":"ad_revenue","source":"admob_sdk","revenue":0.0012,"currency":"USD",…}.
#include "platform/services/AttributionService.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/engine/Log.h"
#include "platform/net/Reachability.h"
#include "platform/services/ServiceRecordLog.h"
#include "platform/services/ServicesConfig.h"
#include "platform/services/ServicesHost.h"
#include "platform/storage/AppDataFolder.h"

namespace engine {

namespace {

// Never destroyed: ad-network threads may still report while the process exits.
ServiceRecordLog<AttributionService::Record>& Records() {
    // Built once on first use; a thread arriving during construction waits for it to finish.
    static auto* records = new ServiceRecordLog<AttributionService::Record>(
        AttributionService::FILE_NAME, AttributionService::RECENT_RECORD_CAPACITY);
    return *records;
}

// The three fields move separately: ids may be filled before any start, because GetAdvertisingId
// needs no start, while deviceIdReady is set only after one and decides whether GetAdid answers.
struct State {
    bool started = false;
    bool deviceIdReady = false;
    std::optional<AttributionService::Ids> ids;
};

// Never destroyed: other threads may still call in while the process exits.
std::mutex& s_mutex = *new std::mutex;
// Read and written only with s_mutex held.
State& s_state = *new State;

const char* EnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* LogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only when the level holds a number outside the enumerators, for instance after a
    // cast from an integer.
    return "info";
}

nlohmann::ordered_json ToLine(const AttributionService::Record& record) {
    nlohmann::ordered_json line;
    line["time"] = record.timeMilliseconds;
    switch (record.type) {
        case AttributionService::RecordType::Event:
            line["type"] = "event";
            line["token"] = record.token;
            return line;
        case AttributionService::RecordType::Start:
            line["type"] = "start";
            line["app_token"] = record.token;
            line["environment"] = EnvironmentName(record.environment);
            line["log_level"] = LogLevelName(record.logLevel);
            line["send_in_background"] = record.sendInBackground;
            return line;
        // An ad revenue leaves the switch and is written below; the other two types have returned
        // by then.
        case AttributionService::RecordType::AdRevenue:
            break;
    }
    const AttributionService::AdRevenue& revenue = record.adRevenue;
    line["type"] = "ad_revenue";
    line["source"] = revenue.source;
    line["revenue"] = revenue.revenue;
    line["currency"] = revenue.currency;
    if (!revenue.network.empty()) line["network"] = revenue.network;
    if (!revenue.adUnit.empty()) line["ad_unit"] = revenue.adUnit;
    if (!revenue.placement.empty()) line["placement"] = revenue.placement;
    return line;
}

// Accepts exactly the form RandomHexId makes, so upper-case digits are refused too.
bool IsHexId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Each digit carries four random bits, 128 in all. The remainder by 16 stays within the digits and
// does not reach the terminating zero of HEX.
std::string RandomHexId() {
    static constexpr char HEX[] = "0123456789abcdef";
    std::random_device random;
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(HEX[random() % 16]);
    return id;
}

// Under the lock: the ids of this install, made and stored on first use.
const AttributionService::Ids& InstallIds() {
    // Once made or read, the ids are answered from memory and the file is not opened again until
    // ResetForTests.
    if (s_state.ids) return *s_state.ids;
    const std::filesystem::path file = AppDataFolder::Root() / AttributionService::IDS_FILE_NAME;
    std::string text;
    // A file that cannot be read, as on the first run, leads to new ids without a warning; only a
    // text that ParseIds refuses is logged.
    if (AppDataFolder::ReadAllText(file, text)) {
        s_state.ids = AttributionService::ParseIds(text);
        if (!s_state.ids) Log::Warningf("Attribution: {} is damaged; new ids are made", file.string());
    }
    if (!s_state.ids) {
        // Both ids are replaced together, even when just one of them was malformed, because
        // ParseIds gives both or nothing.
        s_state.ids = AttributionService::Ids{RandomHexId(), RandomHexId()};
        // These member names must match the ones ParseIds looks up, or the next run would make new
        // ids.
        nlohmann::json record = {{"adid", s_state.ids->deviceId}, {"gps_adid", s_state.ids->advertisingId}};
        AppDataFolder::WriteAllText(file, record.dump());
    }
    return *s_state.ids;
}

// Main thread, from the services host: the id is handed out once the device is online.
void HandOutDeviceIdWhenOnline() {
    // While offline the function schedules itself again and leaves, without taking the lock. There
    // is no limit on the number of tries.
    if (Reachability::Current() == NetworkReachability::NotReachable) {
        ServicesHost::After(AttributionService::OFFLINE_RETRY_SECONDS, HandOutDeviceIdWhenOnline);
        return;
    }
    std::lock_guard lock(s_mutex);
    // ResetForTests may have cleared the start while this call was waiting in the host; no id is
    // handed out then.
    if (!s_state.started) return;
    // Called for its effect: the ids are read or made now, so a later GetAdid finds them in
    // memory.
    InstallIds();
    s_state.deviceIdReady = true;
}

}  // namespace

// Marks the service as started, records the start, then schedules the device id and, if wanted,
// the deferred deep link. The lock covers just the flag and is released before the record is added
// and the timers are set.
void AttributionService::Start(const AttributionConfig& config) {
    {
        std::lock_guard lock(s_mutex);
        // Test and set happen under one lock, so of two simultaneous starts only one goes on.
        if (s_state.started) {
            Log::Warning("Attribution: the service is already started; the second start is ignored");
            return;
        }
        s_state.started = true;
    }
    Record record;
    record.type = RecordType::Start;
    record.token = config.appToken;
    record.environment = config.environment;
    // Suppress without permission is recorded as Info; with allowSuppressLogLevel set it stays
    // Suppress. Other levels pass unchanged.
    record.logLevel = config.logLevel == AttributionLogLevel::Suppress && !config.allowSuppressLogLevel
                          ? AttributionLogLevel::Info
                          : config.logLevel;
    record.sendInBackground = config.sendInBackground;
    Add(std::move(record));

    const ServicesConfig services = ServicesConfig::Current();
    ServicesHost::After(services.attributionIdDelaySeconds, HandOutDeviceIdWhenOnline);
    // All three are needed: the launch is asked for, there is a delegate to call, and a link is
    // configured. An empty std::function would throw when called.
    if (config.launchDeferredDeeplink && config.deferredDeeplinkDelegate &&
        !services.attributionDeferredDeepLink.empty()) {
        // Delegate and link are captured by value because config is a reference that may be gone
        // when the delay ends. Unlike the device id, the link does not wait for a network.
        ServicesHost::After(services.attributionIdDelaySeconds,
                            [delegate = config.deferredDeeplinkDelegate,
                             link = services.attributionDeferredDeepLink] { delegate(link); });
    }
}

bool AttributionService::IsStarted() {
    std::lock_guard lock(s_mutex);
    return s_state.started;
}

std::string AttributionService::GetAdid() {
    std::lock_guard lock(s_mutex);
    // The text is copied while the lock is held, so the caller keeps no reference into the shared
    // state.
    return s_state.deviceIdReady ? InstallIds().deviceId : std::string();
}

// Works before Start and without a network, since it does not look at deviceIdReady. The first
// call may read or write the ids file on the calling thread.
void AttributionService::GetAdvertisingId(std::function<void(const std::string&)> callback) {
    std::string id;
    {
        std::lock_guard lock(s_mutex);
        id = InstallIds().advertisingId;
    }
    // Posted after the lock is released, with its own copy of the id.
    ServicesHost::PostToMainThread([callback = std::move(callback), id = std::move(id)] {
        if (callback) callback(id);
    });
}

void AttributionService::TrackEvent(std::string_view token) {
    if (token.empty()) {
        Log::Warning("Attribution: an event without a token is not tracked");
        return;
    }
    Record record;
    record.type = RecordType::Event;
    record.token = token;
    Add(std::move(record));
}

// Recorded as given: unlike an event, a report with empty texts or zero revenue is not refused.
void AttributionService::TrackAdRevenue(const AdRevenue& adRevenue) {
    Record record;
    record.type = RecordType::AdRevenue;
    record.adRevenue = adRevenue;
    Add(std::move(record));
}

// Does not look at the started flag, so events and revenue reported before Start are recorded as
// well.
void AttributionService::Add(Record record) {
    Records().Add(std::move(record), ToLine);
}

std::vector<AttributionService::Record> AttributionService::RecentRecords() {
    return Records().Recent();
}

void AttributionService::ClearRecentRecords() {
    Records().Clear();
}

std::optional<AttributionService::Ids> AttributionService::ParseIds(std::string_view text) {
    // The last argument turns exceptions off, so malformed text gives a discarded value, which the
    // next line refuses.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    const auto adid = root.find("adid");
    const auto gps = root.find("gps_adid");
    // The types are checked first because get would throw on a member that is not a string, such
    // as a number.
    if (adid == root.end() || gps == root.end() || !adid->is_string() || !gps->is_string())
        return std::nullopt;
    Ids ids{adid->get<std::string>(), gps->get<std::string>()};
    if (!IsHexId(ids.deviceId) || !IsHexId(ids.advertisingId)) return std::nullopt;
    return ids;
}

// Clears memory only: the ids file, the records and calls already scheduled with the host remain.
void AttributionService::ResetForTests() {
    std::lock_guard lock(s_mutex);
    s_state = State{};
}

}  // namespace engine
