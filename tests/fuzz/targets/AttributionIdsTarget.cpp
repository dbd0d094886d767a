// The attribution ids file (attribution_ids.json).
#include <algorithm>

#include "fuzz/Fuzz.h"
#include "platform/services/AttributionService.h"

// Checks that whatever the id parser accepts holds two ids of 32 lower-case hex digits; a refused
// input passes.
INKWARD_FUZZ_TARGET(
    attribution_ids,
    ::fuzz::Seeds{
        R"({"adid":"0123456789abcdef0123456789abcdef","gps_adid":"fedcba9876543210fedcba9876543210"})"}) {
    const auto ids = engine::AttributionService::ParseIds(input);
    if (!ids) return;
    auto isId = [](const std::string& id) {
        return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
               });
    };
    // An empty id fails the size test, so a parse that succeeds must have filled both.
    FUZZ_CHECK(isId(ids->deviceId) && isId(ids->advertisingId), "an id that is not 32 lower-case hex digits");
}
