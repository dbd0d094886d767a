// Reading the services configuration, member by member, so one bad value spoils only itself.
#include "platform/services/ServicesConfig.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/storage/AppDataFolder.h"

namespace engine {

namespace {

// Guards the pointer s_current, not the object behind it: that one is const, so whoever holds it
// reads it without the lock.
std::mutex s_currentMutex;
std::shared_ptr<const ServicesConfig> s_current;

// The readers get `out` already holding the default and write it only when the value fits, so on
// an error the message can print the value that stays in use.
void ReadBool(const nlohmann::json& value, std::string_view label, const std::string& key, bool& out) {
    if (value.is_boolean()) {
        out = value.get<bool>();
        return;
    }
    Log::Errorf("{}: \"{}\" must be true or false, got {}; using {}", label, key, JsonExcerpt(value), out);
}

void ReadSeconds(const nlohmann::json& value, std::string_view label, const std::string& key, double& out) {
    // The type is tested first because get<double>() throws on a string or an object. Whole
    // numbers count as well: 2 is stored as 2.0, while -1 is refused and `out` keeps its default.
    if (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 0) {
        out = value.get<double>();
        return;
    }
    Log::Errorf("{}: \"{}\" must be a number of seconds from 0, got {}; using {}", label, key,
                JsonExcerpt(value), out);
}

void ReadText(const nlohmann::json& value, std::string_view label, const std::string& key, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
        return;
    }
    Log::Errorf("{}: \"{}\" must be a text, got {}; using \"{}\"", label, key, JsonExcerpt(value), out);
}

}  // namespace

ServicesConfig ServicesConfig::FromText(std::string_view text, std::string_view label) {
    ServicesConfig config;
    std::string problem;
    const std::optional<nlohmann::json> parsed = ParseJsonText(text, problem);
    // `problem` is used only when parsing gave nothing. Text such as [1] parses but is no object,
    // so it gets the fixed wording instead.
    if (!parsed || !parsed->is_object()) {
        Log::Errorf("{}: {}; using the default services configuration", label,
                    parsed ? std::string("not a JSON object") : problem);
        return config;
    }
    const nlohmann::json& root = *parsed;
    // `config` starts with the defaults and only members found in the text are visited, so a
    // member left out needs no handling. Keys are matched exactly, case included.
    for (const auto& [key, value] : root.items()) {
        if (key == "online") {
            ReadBool(value, label, key, config.online);
        } else if (key == "servicesAvailable") {
            ReadBool(value, label, key, config.servicesAvailable);
        } else if (key == "adsFill") {
            ReadBool(value, label, key, config.adsFill);
        } else if (key == "analyticsReadyDelaySeconds") {
            ReadSeconds(value, label, key, config.analyticsReadyDelaySeconds);
        } else if (key == "attributionIdDelaySeconds") {
            ReadSeconds(value, label, key, config.attributionIdDelaySeconds);
        } else if (key == "remoteConfigUrl") {
            ReadText(value, label, key, config.remoteConfigUrl);
        } else if (key == "attributionDeferredDeepLink") {
            ReadText(value, label, key, config.attributionDeferredDeepLink);
        } else if (key == "storeUpdateAvailable") {
            ReadBool(value, label, key, config.storeUpdateAvailable);
        } else if (key == "storeReviewAvailable") {
            ReadBool(value, label, key, config.storeReviewAvailable);
        } else if (key == "adNetworks") {
            // The ad network and consent readers get the raw value with no type test here, and
            // what they return replaces the member as a whole.
            config.adNetworks = ReadAdNetworkConfigs(value, label);
        } else if (key == "consent") {
            config.consent = ConsentConfig::FromJson(value, label);
        } else if (key == "remoteConfig") {
            // On a wrong type the member keeps the empty object it was initialized with, so
            // remoteConfig is an object either way.
            if (value.is_object())
                config.remoteConfig = value;
            else
                Log::Errorf("{}: \"{}\" must be an object of values by key, got {}; using none", label, key,
                            JsonExcerpt(value));
        } else {
            // A misspelt key ends up here, for example "Online" for "online", and the member it
            // was meant for keeps its default.
            Log::Warningf("{}: unknown member \"{}\" is ignored", label, ShortText(key, 80));
        }
    }
    return config;
}

ServicesConfig ServicesConfig::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("Services configuration {} cannot be read; using the defaults", file.string());
        return {};
    }
    std::stringstream text;
    // An empty file inserts nothing and sets the stream's fail bit, but str() still returns an
    // empty string, which FromText then judges like other text.
    text << in.rdbuf();
    return FromText(text.str(), file.string());
}

ServicesConfig ServicesConfig::FromDataFolder() {
    const std::filesystem::path file = AppDataFolder::Root() / FILE_NAME;
    std::string text;
    // No message is needed here: ReadAllText logs its failures itself, except for a file that does
    // not exist.
    if (!AppDataFolder::ReadAllText(file, text)) return {};
    return FromText(text, file.string());
}

ServicesConfig ServicesConfig::Current() {
    // Copies the whole configuration, its maps and JSON included. The temporary pointer from
    // Shared() keeps the object alive until the copy is done, even if another thread replaces
    // s_current meanwhile.
    return *Shared();
}

std::shared_ptr<const ServicesConfig> ServicesConfig::Shared() {
    std::lock_guard lock(s_currentMutex);
    // The file is read with the lock held, so threads arriving together wait and then share one
    // object. Nothing reached from FromDataFolder may call Shared, Current, SetCurrent or
    // ResetCurrent, because the mutex is not recursive and the thread would block on itself.
    if (!s_current) s_current = std::make_shared<const ServicesConfig>(FromDataFolder());
    return s_current;
}

void ServicesConfig::SetCurrent(ServicesConfig config) {
    std::lock_guard lock(s_currentMutex);
    s_current = std::make_shared<const ServicesConfig>(std::move(config));
}

void ServicesConfig::ResetCurrent() {
    std::lock_guard lock(s_currentMutex);
    // Drops only this reference; an object still held elsewhere lives until its last holder lets
    // go.
    s_current.reset();
}

}  // namespace engine
