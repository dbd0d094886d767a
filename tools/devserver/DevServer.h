// The local development server: serves the runtime data in its XOR form, a house-ad list and,
// optionally, remote-configuration values, on the loopback interface only, so the game can be
// played and tested against them without the maker's servers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

constexpr int DEFAULT_PORT = 8765;
constexpr const char* RUNTIME_DATA_PATH = "/runtime-data";
constexpr const char* HOUSE_ADS_PATH = "/v1/cross-promotion/ads";
constexpr const char* AD_REPORT_PATH = "/v1/cross-promotion/data";
constexpr const char* REMOTE_CONFIG_PATH = "/remote-config";
// Where the sample house ads send a pressed call-to-action.
constexpr const char* TRACKING_PATH = "/track";

struct Options {
    int port = DEFAULT_PORT;
    std::string runtimeDataFile;
    std::string houseAdsFile;
    std::string remoteConfigFile;
    std::string appSettingsFile;
    bool help = false;
};

// What the server answers with, checked once at start.
struct Content {
    // The runtime-data document before its transform.
    std::string runtimeDocument;
    std::string houseAds;
    // Empty: the remote-configuration address answers 404.
    std::string remoteConfig;
    // From the app settings record; never printed.
    std::string runtimeCode;
    std::string appSecret;
    std::string packageIdentifier;
};

const char* Usage();
// Nothing, with the reason in `error`, for arguments that are not understood.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error);
// Reads and checks the files: the runtime data a JSON object, the house ads a JSON array, the remote
// configuration a JSON object, the app settings with a runtime code and a secret.
std::optional<Content> LoadContent(const Options& options, std::string& error);

// `report` receives every accepted impression or click report body.
void AddRoutes(httplib::Server& server, const Content& content,
               std::function<void(const std::string&)> report);

}  // namespace devserver
