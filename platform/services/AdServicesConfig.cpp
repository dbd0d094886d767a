// Member by member, like the rest of the services configuration: one bad value spoils only itself.
#include "platform/services/AdServicesConfig.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/services/ServicesConfig.h"

namespace engine {

namespace {

// Turns parsed JSON into network and consent settings. Each FromJson starts from a default object
// and passes the members it knows to a Read helper, which either stores a checked value or logs an
// error and leaves the field as it was. ReadAdNetworkConfigs does this for a whole set of named
// blocks, and AdNetworkConfigFor later picks one network's settings and applies the switch that
// turns filling off. Rejected values are reported only in the log, so callers get a usable result
// without a failure to check.
const std::vector<std::string> FAILURE_KINDS = {"no_fill", "network_error", "timeout", "internal_error"};

// The type test has to come first, since get<double>() throws on a value that is not a number.
bool IsFinite(const nlohmann::json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

// Both ends are allowed. On entry out holds the default, so the message can name the value that
// stays in use: 1.5 for fillRate is refused and 1 is kept.
void ReadShare(const nlohmann::json& value, std::string_view label, const std::string& key, double& out) {
    if (IsFinite(value) && value.get<double>() >= 0 && value.get<double>() <= 1) {
        out = value.get<double>();
        return;
    }
    Log::Errorf("{}: \"{}\" must be a number from 0 to 1, got {}; using {}", label, key, value.dump(), out);
}

// Zero is accepted and there is no upper limit.
void ReadNonNegative(const nlohmann::json& value, std::string_view label, const std::string& key,
                     double& out) {
    if (IsFinite(value) && value.get<double>() >= 0) {
        out = value.get<double>();
        return;
    }
    Log::Errorf("{}: \"{}\" must be a number from 0, got {}; using {}", label, key, value.dump(), out);
}

// Only a JSON boolean passes; 1 or "true" in quotes is refused and the default stays.
void ReadFlag(const nlohmann::json& value, std::string_view label, const std::string& key, bool& out) {
    if (value.is_boolean()) {
        out = value.get<bool>();
        return;
    }
    Log::Errorf("{}: \"{}\" must be true or false, got {}; using {}", label, key, value.dump(), out);
}

void ReadString(const nlohmann::json& value, std::string_view label, const std::string& key,
                std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
        return;
    }
    Log::Errorf("{}: \"{}\" must be a text, got {}; using \"{}\"", label, key, value.dump(), out);
}

void ReadFailureKinds(const nlohmann::json& value, std::string_view label, std::vector<std::string>& out) {
    // An empty list is refused too, because an unfilled load needs at least one kind to report.
    bool valid = value.is_array() && !value.empty();
    if (valid) {
        // The list is taken whole or not at all: ["timeout", "other"] leaves the default in place.
        // Once one entry fails, the short circuit skips the rest, and get<std::string>() is not
        // reached for an entry that is not a string.
        for (const auto& kind : value)
            valid = valid && kind.is_string() &&
                    std::find(FAILURE_KINDS.begin(), FAILURE_KINDS.end(), kind.get<std::string>()) !=
                        FAILURE_KINDS.end();
    }
    if (!valid) {
        Log::Errorf(
            "{}: \"failureKinds\" must be a list of \"no_fill\", \"network_error\", \"timeout\" or "
            "\"internal_error\", got {}; using the default",
            label, value.dump());
        return;
    }
    // Duplicates are kept, so under an even draw a kind listed twice comes up twice as often as
    // one listed once.
    out = value.get<std::vector<std::string>>();
}

}  // namespace

AdNetworkConfig AdNetworkConfig::FromJson(const nlohmann::json& block, std::string_view label) {
    AdNetworkConfig config;
    if (!block.is_object()) {
        Log::Errorf("{}: a network's settings must be an object, got {}; using the defaults", label,
                    block.dump());
        return config;
    }
    for (const auto& [key, value] : block.items()) {
        if (key == "fillRate") {
            ReadShare(value, label, key, config.fillRate);
        } else if (key == "displayFailRate") {
            ReadShare(value, label, key, config.displayFailRate);
        } else if (key == "loadLatencyMinSeconds") {
            ReadNonNegative(value, label, key, config.loadLatencyMinSeconds);
        } else if (key == "loadLatencyMaxSeconds") {
            ReadNonNegative(value, label, key, config.loadLatencyMaxSeconds);
        } else if (key == "initSeconds") {
            ReadNonNegative(value, label, key, config.initSeconds);
        } else if (key == "revenuePerImpression") {
            ReadNonNegative(value, label, key, config.revenuePerImpression);
        } else if (key == "bannerRevenuePerImpression") {
            ReadNonNegative(value, label, key, config.bannerRevenuePerImpression);
        } else if (key == "adSeconds") {
            ReadNonNegative(value, label, key, config.adSeconds);
        } else if (key == "rewardedSeconds") {
            ReadNonNegative(value, label, key, config.rewardedSeconds);
        } else if (key == "reportsRevenue") {
            ReadFlag(value, label, key, config.reportsRevenue);
        } else if (key == "rewardGranted") {
            ReadFlag(value, label, key, config.rewardGranted);
        } else if (key == "adSource") {
            ReadString(value, label, key, config.adSource);
        } else if (key == "failureKinds") {
            ReadFailureKinds(value, label, config.failureKinds);
        } else {
            // An unknown name, such as a misspelt one, only warns, and the member it was meant for
            // keeps its default.
            Log::Warningf("{}: unknown member \"{}\" is ignored", label, key);
        }
    }
    // Checked after the loop, because either limit may come first or be absent. Setting only the
    // minimum to 2 leaves the default maximum of 1.4 below it, so the maximum is raised to 2. The
    // message is written before the change so that it shows the refused value.
    if (config.loadLatencyMaxSeconds < config.loadLatencyMinSeconds) {
        Log::Errorf("{}: \"loadLatencyMaxSeconds\" {} is below \"loadLatencyMinSeconds\" {}; both are {}",
                    label, config.loadLatencyMaxSeconds, config.loadLatencyMinSeconds,
                    config.loadLatencyMinSeconds);
        config.loadLatencyMaxSeconds = config.loadLatencyMinSeconds;
    }
    return config;
}

// Follows the same pattern as the network settings, but there is no relation between members to
// check at the end.
ConsentConfig ConsentConfig::FromJson(const nlohmann::json& block, std::string_view label) {
    ConsentConfig config;
    if (!block.is_object()) {
        Log::Errorf("{}: \"consent\" must be an object, got {}; using the defaults", label, block.dump());
        return config;
    }
    for (const auto& [key, value] : block.items()) {
        if (key == "regionRequiresConsent") {
            ReadFlag(value, label, key, config.regionRequiresConsent);
        } else if (key == "updateError") {
            ReadString(value, label, key, config.updateError);
        } else if (key == "formError") {
            ReadString(value, label, key, config.formError);
        } else {
            Log::Warningf("{}: unknown member \"consent.{}\" is ignored", label, key);
        }
    }
    return config;
}

std::map<std::string, AdNetworkConfig> ReadAdNetworkConfigs(const nlohmann::json& value,
                                                            std::string_view label) {
    std::map<std::string, AdNetworkConfig> networks;
    if (!value.is_object()) {
        Log::Errorf(
            "{}: \"adNetworks\" must be an object of network settings by name, got {}; using the defaults",
            label, value.dump());
        // The empty map is a valid result: AdNetworkConfigFor then finds no entry and gives each
        // network the defaults.
        return networks;
    }
    for (const auto& [name, block] : value.items()) {
        // Extends the label with the network's name, so an error inside a block begins with, for
        // example, "adNetworks.admob" after the caller's label.
        const std::string where = std::string(label) + ": adNetworks." + name;
        // A block that is not an object still gets an entry, filled with defaults.
        networks[name] = AdNetworkConfig::FromJson(block, where);
    }
    return networks;
}

AdNetworkConfig AdNetworkConfigFor(const ServicesConfig& config, const std::string& network) {
    const auto found = config.adNetworks.find(network);
    // Works on a copy, so the change to the fill rate below does not reach the shared
    // configuration.
    AdNetworkConfig result = found != config.adNetworks.end() ? found->second : AdNetworkConfig{};
    // Applied last so that it overrides a configured rate as well as the default: 0.7 becomes 0.
    // Latency and failure kinds are left as they are.
    if (!config.adsFill) result.fillRate = 0;
    return result;
}

}  // namespace engine
