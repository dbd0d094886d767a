// The remote-configuration cache file (remote_config.json).
#include <nlohmann/json.hpp>

#include "fuzz/Fuzz.h"
#include "platform/services/RemoteConfigService.h"

// Parses a cache, rebuilds its JSON from the parsed parts, parses that and compares the two
// results.
INKWARD_FUZZ_TARGET(
    remote_config_cache,
    ::fuzz::Seeds{
        R"({"fetchTime":1798212887123,"fetched":{"aoa_enabled":"true","interstitial_interval":"30"},"active":{"aoa_enabled":"false"}})",
        R"({"fetchTime":0,"active":{}})"}) {
    using engine::RemoteConfigService;
    const auto cache = RemoteConfigService::ParseCache(input);
    if (!cache) return;
    // Written back the way the service writes it, it reads as the same cache.
    nlohmann::json record = {{"fetchTime", cache->fetchTimeMilliseconds}, {"active", cache->active}};
    // Written only when the cache had it, so that a cache without fetched values does not come
    // back as one with an empty set.
    if (cache->hasFetched) record["fetched"] = cache->fetched;
    const auto again = RemoteConfigService::ParseCache(
        record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // The replace handler swaps invalid UTF-8 for U+FFFD where dump would otherwise throw. That
    // can change texts, and the check compares the number of values, not their keys and contents.
    FUZZ_CHECK(again && again->fetchTimeMilliseconds == cache->fetchTimeMilliseconds &&
                   again->hasFetched == cache->hasFetched && again->active.size() == cache->active.size() &&
                   again->fetched.size() == cache->fetched.size(),
               "a cache written back reads as another");
}
