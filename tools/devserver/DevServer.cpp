// Routes of the development server. The house-ad service checks the app's common headers as the
// real one would, so a build that sends a wrong secret is noticed here and not only in production.
#include "tools/devserver/DevServer.h"

#include <httplib.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/device/Application.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "sdk/services/NimbrelAppSettings.h"

namespace devserver {

namespace {

using Json = nlohmann::json;

// Turns command-line options into checked content and the content into HTTP routes. ParseArguments
// fills the options, LoadContent reads the files they name and refuses unusable ones, and
// AddRoutes registers handlers that answer from memory, so a file edited later has no effect until
// a restart. Failures before serving travel as an error text beside an empty result. An empty file
// counts as read here; for the JSON files ReadJson then refuses it.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Parsing is a check and nothing more: `out` keeps the file's own text, so the server sends the
// document with its original formatting. On a parse failure `out` has already been overwritten.
bool ReadJson(const std::string& path, const char* what, bool wantArray, std::string& out,
              std::string& error) {
    if (!ReadFile(path, out)) {
        error = std::string("cannot read the ") + what + " file " + path;
        return false;
    }
    // The last argument turns exceptions off; broken text then gives a discarded value, tested on
    // the next line.
    const Json json = Json::parse(out, nullptr, false);
    if (json.is_discarded() || (wantArray ? !json.is_array() : !json.is_object())) {
        error = std::string("the ") + what + " file " + path + " is not a JSON " +
                (wantArray ? "array" : "object");
        return false;
    }
    return true;
}

// The common headers of the app's HTTP helper; an empty text when they are right, else why not.
std::string CheckAppHeaders(const httplib::Request& req, const Content& content) {
    // A missing header reads as an empty text, so a request without "p" is refused like one with
    // the wrong platform. The first mismatch decides the answer.
    if (req.get_header_value("pn") != content.packageIdentifier) return "unknown package";
    if (req.get_header_value("p") != "1") return "unknown platform";
    if (req.get_header_value("secret") != content.appSecret) return "wrong app secret";
    return {};
}

}  // namespace

const char* Usage() {
    return "usage: inkward-devserver [options]\n"
           "  --port N               port on 127.0.0.1 (default 8765)\n"
           "  --runtime-data FILE    runtime-data document, plain JSON (served XOR-transformed)\n"
           "  --house-ads FILE       house-ad list, a JSON array\n"
           "  --remote-config FILE   remote-configuration values, a JSON object (optional)\n"
           "  --app-settings FILE    the app settings record with the runtime code and the secret\n";
}

// Defaults are set first and options overwrite them from left to right, so the last of a repeated
// option wins.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    Options options;
    options.runtimeDataFile = std::string(INKWARD_DEVSERVER_DIR) + "/runtime-data.json";
    options.houseAdsFile = std::string(INKWARD_DEVSERVER_DIR) + "/house-ads.json";
    options.appSettingsFile = std::string(INKWARD_ASSETS_DIR) + "/resources/NimbrelAppSettings.json";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after a help request, so an unknown option behind it is still an
            // error.
            options.help = true;
            continue;
        }
        // An option that takes a value points `target` at the text to fill. The port goes through
        // a local text first, because it must be turned into a number below.
        std::string* target = nullptr;
        std::string portText;
        if (arg == "--runtime-data")
            target = &options.runtimeDataFile;
        else if (arg == "--house-ads")
            target = &options.houseAdsFile;
        else if (arg == "--remote-config")
            target = &options.remoteConfigFile;
        else if (arg == "--app-settings")
            target = &options.appSettingsFile;
        else if (arg == "--port")
            target = &portText;
        else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like: "--house-ads --port"
        // names a file called "--port".
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        *target = args[++i];
        if (target == &portText) {
            int port = 0;
            const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
            // The whole text has to be a number: "80x" stops before its end, an empty text fails
            // to convert, and 70000 converts but is out of range.
            if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
                error = "--port needs a number from 1 to 65535, got " + portText;
                return std::nullopt;
            }
            options.port = port;
        }
    }
    return options;
}

std::optional<Content> LoadContent(const Options& options, std::string& error) {
    Content content;
    if (!ReadJson(options.runtimeDataFile, "runtime data", false, content.runtimeDocument, error))
        return std::nullopt;
    if (!ReadJson(options.houseAdsFile, "house ads", true, content.houseAds, error)) return std::nullopt;
    // Without this option the text stays empty, which the remote-configuration route takes as
    // nothing to serve.
    if (!options.remoteConfigFile.empty() &&
        !ReadJson(options.remoteConfigFile, "remote configuration", false, content.remoteConfig, error))
        return std::nullopt;
    std::string settingsText;
    if (!ReadFile(options.appSettingsFile, settingsText)) {
        error = "cannot read the app settings file " + options.appSettingsFile;
        return std::nullopt;
    }
    const auto settings =
        NimbrelFoundation::Config::NimbrelAppSettings::FromJsonText(settingsText, options.appSettingsFile);
    // Both values are needed later: the runtime code keys the XOR transform, and the secret is
    // compared with the header of house-ad requests.
    if (!settings || settings->runtimeCodeAndroid.empty() || settings->AndroidAppSecret.empty()) {
        error = "the app settings file " + options.appSettingsFile + " has no runtime code or no app secret";
        return std::nullopt;
    }
    content.runtimeCode = settings->runtimeCodeAndroid;
    content.appSecret = settings->AndroidAppSecret;
    content.packageIdentifier = engine::Application::identifier();
    return content;
}

// The handlers capture copies, so `content` and `report` need not outlive this call. Of the routes
// below, the two house-ad ones check the app headers.
void AddRoutes(httplib::Server& server, const Content& content,
               std::function<void(const std::string&)> report) {
    // The transform is done once here, and each request gets the same finished text.
    const std::string transformed = NimbrelFoundation::Config::NimbrelAppSettingUtils::XorEncodeString(
        content.runtimeDocument, content.runtimeCode);
    server.Get(RUNTIME_DATA_PATH, [transformed](const httplib::Request&, httplib::Response& res) {
        res.set_content(transformed, "text/plain; charset=utf-8");
    });
    server.Get(HOUSE_ADS_PATH, [content](const httplib::Request& req, httplib::Response& res) {
        if (const std::string refused = CheckAppHeaders(req, content); !refused.empty()) {
            res.status = 401;
            res.set_content(refused, "text/plain");
            return;
        }
        res.set_content(content.houseAds, "application/json");
    });
    server.Post(AD_REPORT_PATH, [content, report](const httplib::Request& req, httplib::Response& res) {
        if (const std::string refused = CheckAppHeaders(req, content); !refused.empty()) {
            res.status = 401;
            res.set_content(refused, "text/plain");
            return;
        }
        // The header check comes first, so a request with wrong headers gets 401 even when its
        // body is broken; 400 is left for callers with the right headers.
        const Json body = Json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            res.status = 400;
            res.set_content("the report is not a JSON object", "text/plain");
            return;
        }
        // The report is written out again from the parsed value, which drops line breaks between
        // its members and leaves a single line for the receiver. An empty callback is allowed.
        if (report) report(body.dump());
        res.set_content("{}", "application/json");
    });
    server.Get(TRACKING_PATH, [](const httplib::Request& req, httplib::Response& res) {
        std::string text = "Inkward development server: house-ad click received.\n";
        // A parameter name given twice yields a line for each value.
        for (const auto& [name, value] : req.params) text += name + " = " + value + "\n";
        res.set_content(text, "text/plain; charset=utf-8");
    });
    server.Get(REMOTE_CONFIG_PATH, [content](const httplib::Request&, httplib::Response& res) {
        if (content.remoteConfig.empty()) {
            res.status = 404;
            res.set_content("no remote configuration is served", "text/plain");
            return;
        }
        res.set_content(content.remoteConfig, "application/json");
    });
}

}  // namespace devserver
