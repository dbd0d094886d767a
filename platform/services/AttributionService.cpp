// Attribution records: one JSON line each, e.g. {"time":1700000000000,"type":"event","token":"k4rtv9"}
// or {"time":…,"type":"ad_revenue","source":"admob_sdk","revenue":0.0012,"currency":"USD",…}.
#include "platform/services/AttributionService.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/ServiceRecordLog.h"

namespace engine {

namespace {

// Never destroyed: ad-network threads may still report while the process exits.
ServiceRecordLog<AttributionService::Record>& Records() {
    static auto* records = new ServiceRecordLog<AttributionService::Record>(
        AttributionService::FILE_NAME, AttributionService::RECENT_RECORD_CAPACITY);
    return *records;
}

nlohmann::ordered_json ToLine(const AttributionService::Record& record) {
    nlohmann::ordered_json line;
    line["time"] = record.timeMilliseconds;
    if (record.type == AttributionService::RecordType::Event) {
        line["type"] = "event";
        line["token"] = record.token;
        return line;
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

}  // namespace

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

void AttributionService::TrackAdRevenue(const AdRevenue& adRevenue) {
    Record record;
    record.type = RecordType::AdRevenue;
    record.adRevenue = adRevenue;
    Add(std::move(record));
}

void AttributionService::Add(Record record) {
    Records().Add(std::move(record), ToLine);
}

std::vector<AttributionService::Record> AttributionService::RecentRecords() {
    return Records().Recent();
}

void AttributionService::ClearRecentRecords() {
    Records().Clear();
}

}  // namespace engine
