// How the stand-in ad networks and the consent service behave in this run: one block per network in
// services.json ("adNetworks": {"admob": {...}}), keyed by the network's name, and one "consent"
// block. Unset members keep the defaults below, so an empty configuration fills every request
// within a second or two.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ServicesConfig;

struct AdNetworkConfig {
    // Share of load requests that get an ad, 0 to 1.
    double fillRate = 1.0;
    // A load answers after a latency drawn evenly from this range (real seconds).
    double loadLatencyMinSeconds = 0.4;
    double loadLatencyMaxSeconds = 1.4;
    // How long the network takes to report its initialisation.
    double initSeconds = 0.3;
    // What an unfilled load reports, drawn evenly from the list: "no_fill", "network_error",
    // "timeout", "internal_error". While the device is offline every load fails with
    // "network_error".
    std::vector<std::string> failureKinds = {"no_fill"};
    // Share of show requests that fail to present a loaded ad.
    double displayFailRate = 0.0;
    // Revenue of one impression in US dollars: full-screen formats, and banners and MRECs.
    double revenuePerImpression = 0.0015;
    double bannerRevenuePerImpression = 0.0002;
    // Whether impressions carry their revenue at all.
    bool reportsRevenue = true;
    // Whether a rewarded ad grants its reward when its countdown ends.
    bool rewardGranted = true;
    // Countdowns of full-screen ads (real seconds) before they may be closed.
    double adSeconds = 5.0;
    double rewardedSeconds = 5.0;
    // The network that served the ad as the mediation reports it; the network's own name when empty.
    std::string adSource;

    // Reads one network's block; members of the wrong type or out of range keep their default with
    // an error naming `label` and the member, unknown members warn.
    static AdNetworkConfig FromJson(const nlohmann::json& block, std::string_view label);
};

struct ConsentConfig {
    // Whether the device's region requires the consent form.
    bool regionRequiresConsent = false;
    // When not empty, the consent-information update fails with this message.
    std::string updateError;
    // When not empty, loading the consent form fails with this message.
    std::string formError;

    static ConsentConfig FromJson(const nlohmann::json& block, std::string_view label);
};

// Reads the "adNetworks" member: an object of network blocks by name.
std::map<std::string, AdNetworkConfig> ReadAdNetworkConfigs(const nlohmann::json& value,
                                                            std::string_view label);

// The network's block of `config`, else the defaults; a configuration that says ads do not fill
// gives a fill rate of 0 to every network.
AdNetworkConfig AdNetworkConfigFor(const ServicesConfig& config, const std::string& network);

}  // namespace engine
