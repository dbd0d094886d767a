// The development server over loopback: the runtime data in its XOR form that the game's download
// turns back into the document, the house-ad list and reports only with the app's headers, the
// optional remote configuration, and the checks of its files and arguments.
#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/net/LocalHttpServer.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "support/TempDir.h"
#include "tools/devserver/DevServer.h"

namespace {

using NimbrelFoundation::Config::NimbrelAppSettingUtils;

// Runs the development server inside the test process and checks its answers through a real HTTP
// client. The constructor writes four small fixture files and points the options at them; Serve
// then loads them, adds the routes, starts the server and opens the client. Bodies of accepted ad
// reports come back through a callback into _reports. A test must call Serve before it uses
// _client, while the file and argument checks call the loader and the parser directly and need no
// server.
class DevServerTest : public ::testing::Test {
protected:
    DevServerTest() {
        _files.Write("runtime.json", R"({"yandex": {"appOpen": "ya-\u00e9"}})");
        _files.Write("ads.json", R"([{"id": 42, "title": "Ropes"}])");
        _files.Write("rc.json", R"({"interstitial_interval_seconds": 20})");
        _files.Write("settings.json", R"({"runtimeCodeAndroid": "c0de", "AndroidAppSecret": "s3cret"})");
        _options.runtimeDataFile = _files.File("runtime.json");
        _options.houseAdsFile = _files.File("ads.json");
        _options.remoteConfigFile = _files.File("rc.json");
        _options.appSettingsFile = _files.File("settings.json");
    }

    void Serve() {
        std::string error;
        const auto content = devserver::LoadContent(_options, error);
        ASSERT_TRUE(content) << error;
        devserver::AddRoutes(_server.server(), *content,
                             [this](const std::string& body) { _reports.push_back(body); });
        _server.Start();
        // The client comes last because Port reads the number back from the server's URL.
        _client = std::make_unique<httplib::Client>("127.0.0.1", Port());
    }

    int Port() const {
        const std::string url = _server.Url("");
        return std::stoi(url.substr(url.rfind(':') + 1));
    }

    // The secret is a parameter so that a test can send a wrong one; the fixture settings hold
    // "s3cret".
    static httplib::Headers AppHeaders(const std::string& secret) {
        return {{"pn", engine::Application::identifier()}, {"p", "1"}, {"secret", secret}};
    }

    // Declared first and so destroyed last: the folder outlives the server and the client.
    testsupport::TempDir _files;
    devserver::Options _options;
    LocalHttpServer _server;
    std::unique_ptr<httplib::Client> _client;
    std::vector<std::string> _reports;
};

TEST_F(DevServerTest, TheRuntimeDataIsServedXorTransformedWithTheAppsCode) {
    Serve();
    const auto res = _client->Get(devserver::RUNTIME_DATA_PATH);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.find("yandex"), std::string::npos) << "not sent in the clear";
    // XOR with the same key undoes itself, so encoding the body again gives the document back. The
    // raw string holds the é as a six-character escape, which must return byte for byte.
    EXPECT_EQ(NimbrelAppSettingUtils::XorEncodeString(res->body, "c0de"),
              R"({"yandex": {"appOpen": "ya-\u00e9"}})");
}

TEST_F(DevServerTest, TheHouseAdServiceAnswersOnlyTheAppsHeaders) {
    Serve();
    auto res = _client->Get(devserver::HOUSE_ADS_PATH, AppHeaders("s3cret"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"([{"id": 42, "title": "Ropes"}])");
    res = _client->Get(devserver::HOUSE_ADS_PATH, AppHeaders("guess"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);

    res = _client->Post(devserver::AD_REPORT_PATH, AppHeaders("s3cret"), R"({"adId":42,"type":"click"})",
                        "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // Valid JSON with the right headers, but an array instead of an object, so the answer is 400
    // and not 401.
    res = _client->Post(devserver::AD_REPORT_PATH, AppHeaders("s3cret"), "[1]", "application/json");
    EXPECT_EQ(res->status, 400);
    res = _client->Post(devserver::AD_REPORT_PATH, {}, R"({"adId":1})", "application/json");
    EXPECT_EQ(res->status, 401);
    // Of the three posts only the accepted one may have reached the callback.
    EXPECT_EQ(_reports, (std::vector<std::string>{R"({"adId":42,"type":"click"})"}));
}

TEST_F(DevServerTest, RemoteConfigurationAndTheClickPageAreServed) {
    Serve();
    auto res = _client->Get(devserver::REMOTE_CONFIG_PATH);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, R"({"interstitial_interval_seconds": 20})");
    res = _client->Get("/track?campaign=ropes&adgroup=42_menu");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_NE(res->body.find("adgroup = 42_menu"), std::string::npos) << res->body;
}

TEST_F(DevServerTest, FilesAndArgumentsAreChecked) {
    std::string error;
    _files.Write("ads.json", R"({"id": 42})");
    EXPECT_FALSE(devserver::LoadContent(_options, error));
    EXPECT_NE(error.find("not a JSON array"), std::string::npos) << error;
    // The ad list is made valid again, so that the settings are the only thing left to refuse.
    // They keep the secret but lose the runtime code, which lets the test look for the secret in
    // the error text.
    _files.Write("ads.json", "[]");
    _files.Write("settings.json", R"({"AndroidAppSecret": "s3cret"})");
    EXPECT_FALSE(devserver::LoadContent(_options, error));
    EXPECT_NE(error.find("no runtime code"), std::string::npos) << error;
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << "the secret is never printed";

    const auto options = devserver::ParseArguments({"--port", "9000", "--house-ads", "x.json"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->port, 9000);
    EXPECT_EQ(options->houseAdsFile, "x.json");
    EXPECT_NE(options->appSettingsFile.find("resources/NimbrelAppSettings.json"), std::string::npos);
    // In turn: a port of zero, a number with a trailing letter, an option without its value, and
    // an unknown option.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--port", "0"}, {"--port", "80x"}, {"--port"}, {"--bind", "0.0.0.0"}})
        EXPECT_FALSE(devserver::ParseArguments(bad, error)) << bad[0];
}

TEST(DevServerShippedFilesTest, TheDefaultFilesLoad) {
    std::string error;
    const auto options = devserver::ParseArguments({}, error);
    ASSERT_TRUE(options);
    devserver::Options withRemote = *options;
    withRemote.remoteConfigFile = std::string(INKWARD_DEVSERVER_DIR) + "/remote-config.json";
    EXPECT_TRUE(devserver::LoadContent(withRemote, error)) << error;
}

}  // namespace
