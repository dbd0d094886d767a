// How the service stand-ins behave in this run, read from services.json in the app data folder or
// from a file named on the command line. Anything missing or unusable keeps its default.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/services/AdServicesConfig.h"

namespace engine {

class ServicesConfig {
public:
    static constexpr const char* FILE_NAME = "services.json";

    // Whether the device reports a network at all.
    bool online = true;
    // Whether the outside SDKs start (a false value plays their failed start-up).
    bool servicesAvailable = true;
    // Whether ad networks fill requests.
    bool adsFill = true;
    // How long the analytics start-up takes before it reports itself usable.
    double analyticsReadyDelaySeconds = 0;
    // The server's remote-configuration values, by key.
    nlohmann::json remoteConfig = nlohmann::json::object();
    // When set, the server's values are fetched from this HTTP address (a JSON object of values by
    // key) instead of being taken from remoteConfig.
    std::string remoteConfigUrl;
    // How long after its start the attribution service has a device id, while the device is online.
    double attributionIdDelaySeconds = 1.0;
    // A deferred deep link the attribution service hands to a registered receiver after its start.
    std::string attributionDeferredDeepLink;
    // Whether the app store offers a newer build when asked.
    bool storeUpdateAvailable = false;
    // Whether the app store prepares its review dialog when asked.
    bool storeReviewAvailable = true;
    // The stand-in ad networks by name ("ironSource", "admob", "yandex"); a network not named here
    // uses the defaults.
    std::map<std::string, AdNetworkConfig> adNetworks;
    // The consent service.
    ConsentConfig consent;

    // A missing services.json gives the defaults silently; a given file that is missing is an error.
    static ServicesConfig FromDataFolder();
    static ServicesConfig FromFile(const std::filesystem::path& file);
    // `label` names the source in messages. Text that is not a JSON object gives the defaults and
    // an error; a member of the wrong type keeps its default with an error; unknown members warn.
    static ServicesConfig FromText(std::string_view text, std::string_view label);

    // The process-wide configuration: the data folder's on first use unless one was set. Any thread.
    static ServicesConfig Current();
    // The same without a copy: the configuration stays as it is while held, and a new one (set or
    // read again) is a different object, so a holder can tell that it changed.
    static std::shared_ptr<const ServicesConfig> Shared();
    static void SetCurrent(ServicesConfig config);
    // Forgets the current configuration, so the next Current() reads the data folder again.
    static void ResetCurrent();
};

}  // namespace engine
