// --services files and the data folder's services.json.
#include <cmath>

#include "fuzz/Fuzz.h"
#include "platform/services/ServicesConfig.h"

// The reader returns a config for any input, so there is no refusal to handle: even a broken text
// must leave a usable delay and an object of server values.
INKWARD_FUZZ_TARGET(
    services,
    ::fuzz::Seeds{
        R"({"online": false, "servicesAvailable": true, "adsFill": false, "analyticsReadyDelaySeconds": 0.5})",
        R"({"remoteConfig": {"interstitial_interval": 30, "aoa_enabled": true, "name": "x"}, "attributionIdDelaySeconds": 2})",
        R"({"remoteConfigUrl": "http://127.0.0.1:8765/remote-config", "attributionDeferredDeepLink": "inkward://level/5", "storeUpdateAvailable": true, "storeReviewAvailable": false})"}) {
    const engine::ServicesConfig config = engine::ServicesConfig::FromText(input, "fuzz-services.json");
    // isfinite is needed beside the comparison, since positive infinity would pass >= 0 alone.
    FUZZ_CHECK(std::isfinite(config.analyticsReadyDelaySeconds) && config.analyticsReadyDelaySeconds >= 0,
               "a delay that is not a number of seconds");
    FUZZ_CHECK(config.remoteConfig.is_object(), "server values that are not an object");
}
