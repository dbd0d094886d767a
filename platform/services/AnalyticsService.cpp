// Analytics records: one JSON line each, e.g.
// {"time":1700000000000,"type":"event","name":"level_start","params":{"level":3}}
#include "platform/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsParameterJson.h"
#include "platform/services/ServiceRecordLog.h"

namespace engine {

namespace {

// Never destroyed: ad-network threads may still report while the process exits.
ServiceRecordLog<AnalyticsService::Record>& Records() {
    // The static is built on the first call, and the language makes other threads arriving
    // meanwhile wait until it is ready. It is a plain pointer, so nothing is destroyed at exit.
    static auto* records = new ServiceRecordLog<AnalyticsService::Record>(
        AnalyticsService::FILE_NAME, AnalyticsService::RECENT_RECORD_CAPACITY);
    return *records;
}

// Members are written in the order they are assigned here, since ordered_json keeps insertion
// order. Each record type writes just the fields that it uses.
nlohmann::ordered_json ToLine(const AnalyticsService::Record& record) {
    nlohmann::ordered_json line;
    line["time"] = record.timeMilliseconds;
    switch (record.type) {
        case AnalyticsService::RecordType::Event:
            line["type"] = "event";
            line["name"] = record.name;
            // Parameters become members of one object, so when two share a name the later value
            // replaces the earlier one in the line, while the record in memory keeps both.
            line["params"] = ParametersToJson(record.parameters);
            break;
        case AnalyticsService::RecordType::UserProperty:
            line["type"] = "user_property";
            line["name"] = record.name;
            line["value"] = record.value;
            break;
        case AnalyticsService::RecordType::UserId:
            line["type"] = "user_id";
            line["value"] = record.value;
            break;
    }
    return line;
}

}  // namespace

void AnalyticsService::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    Record record;
    record.type = RecordType::Event;
    record.name = name;
    // The parameters are copied, so the caller may change or drop its vector once the call
    // returns.
    record.parameters = parameters;
    Add(std::move(record));
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    Record record;
    record.type = RecordType::UserProperty;
    record.name = name;
    record.value = value;
    Add(std::move(record));
}

void AnalyticsService::SetUserId(std::string_view id) {
    Record record;
    record.type = RecordType::UserId;
    record.value = id;
    Add(std::move(record));
}

// The three public calls meet here. ToLine goes along with the record as the function that turns
// it into its JSON form.
void AnalyticsService::Add(Record record) {
    Records().Add(std::move(record), ToLine);
}

std::vector<AnalyticsService::Record> AnalyticsService::RecentRecords() {
    return Records().Recent();
}

void AnalyticsService::ClearRecentRecords() {
    Records().Clear();
}

}  // namespace engine
