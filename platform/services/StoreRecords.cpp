/*
 * Turns each store event into a record and passes it, with the function that formats its JSON
 * line, to one process-wide log that also answers the queries for recent records.
 */
#include "platform/services/StoreRecords.h"

#include <nlohmann/json.hpp>

#include "platform/services/ServiceRecordLog.h"

namespace engine {

namespace {

ServiceRecordLog<StoreRecords::Record>& Log() {
    // Never deleted, so code that still runs while the process exits finds a live log.
    static auto* records = new ServiceRecordLog<StoreRecords::Record>(StoreRecords::FILE_NAME,
                                                                      StoreRecords::RECENT_RECORD_CAPACITY);
    return *records;
}

nlohmann::ordered_json ToLine(const StoreRecords::Record& record) {
    // ordered_json keeps insertion order, so a line reads time, type, detail; the plain json type
    // would sort the keys.
    nlohmann::ordered_json line;
    line["time"] = record.timeMilliseconds;
    line["type"] = record.type;
    if (!record.detail.empty()) line["detail"] = record.detail;
    return line;
}

}  // namespace

void StoreRecords::Add(std::string type, std::string detail) {
    Record record;
    record.type = std::move(type);
    record.detail = std::move(detail);
    Log().Add(std::move(record), ToLine);
}

std::vector<StoreRecords::Record> StoreRecords::Recent() {
    return Log().Recent();
}

std::vector<std::string> StoreRecords::RecentTypes() {
    std::vector<std::string> types;
    for (const Record& record : Recent()) types.push_back(record.type);
    return types;
}

void StoreRecords::Clear() {
    Log().Clear();
}

}  // namespace engine
