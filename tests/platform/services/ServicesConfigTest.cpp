// Services configuration: defaults without a file, every member read, and each kind of bad input
// reported while the rest of the configuration still applies.
#include <gtest/gtest.h>

#include "ServicesTestFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/ServicesConfig.h"

namespace engine::services_test {
namespace {

// These tests load ServicesConfig from the data folder, from a named file and from plain text,
// then check both the resulting members and what was logged. A bad member falls back to its
// default alone, while text that cannot be read as a JSON object falls back entirely. The
// parameterized cases run one check over many bad inputs, and a LogCapture opened before the load
// holds the messages. Cases that go through Current depend on the cached configuration being reset
// or replaced first.
class ServicesConfigTest : public ServicesTest {
protected:
    ~ServicesConfigTest() override { ServicesConfig::ResetCurrent(); }
};

// Both missing-file tests share this check, one where silence is expected and one where an error
// is. The default remoteConfig is an empty object, not null, so keys can be looked up in it
// straight away.
void ExpectDefaults(const ServicesConfig& config) {
    EXPECT_TRUE(config.online);
    EXPECT_TRUE(config.servicesAvailable);
    EXPECT_TRUE(config.adsFill);
    EXPECT_EQ(config.analyticsReadyDelaySeconds, 0);
    EXPECT_EQ(config.remoteConfig, nlohmann::json::object());
    EXPECT_EQ(config.remoteConfigUrl, "");
    EXPECT_EQ(config.attributionIdDelaySeconds, 1.0);
    EXPECT_EQ(config.attributionDeferredDeepLink, "");
    EXPECT_FALSE(config.storeUpdateAvailable);
    EXPECT_TRUE(config.storeReviewAvailable);
}

TEST_F(ServicesConfigTest, NoFileGivesTheDefaultsSilently) {
    LogCapture log;
    ExpectDefaults(ServicesConfig::FromDataFolder());
    // No line of any level is allowed, because running without the file is a normal state.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServicesConfigTest, TheDataFolderFileSetsEveryMember) {
    // Each value here differs from its default, so a member the reader skipped would fail its
    // check below.
    _folder.Write(
        ServicesConfig::FILE_NAME,
        R"({"online": false, "servicesAvailable": false, "adsFill": false, "analyticsReadyDelaySeconds": 1.5,
                      "remoteConfig": {"show_aoa_enabled": false, "interstitial_interval_seconds": 30},
                      "remoteConfigUrl": "http://127.0.0.1:8765/remote-config", "attributionIdDelaySeconds": 0,
                      "attributionDeferredDeepLink": "inkward://level/3", "storeUpdateAvailable": true,
                      "storeReviewAvailable": false})");
    // The configuration in use must be dropped after the file is written, so that Current reads
    // the new file.
    ServicesConfig::ResetCurrent();
    const ServicesConfig config = ServicesConfig::Current();
    EXPECT_FALSE(config.online);
    EXPECT_FALSE(config.servicesAvailable);
    EXPECT_FALSE(config.adsFill);
    EXPECT_EQ(config.analyticsReadyDelaySeconds, 1.5);
    EXPECT_EQ(config.remoteConfig["interstitial_interval_seconds"], 30);
    EXPECT_EQ(config.remoteConfig["show_aoa_enabled"], false);
    EXPECT_EQ(config.remoteConfigUrl, "http://127.0.0.1:8765/remote-config");
    // Zero is a valid delay; the negative one in the bad cases is refused.
    EXPECT_EQ(config.attributionIdDelaySeconds, 0);
    EXPECT_EQ(config.attributionDeferredDeepLink, "inkward://level/3");
    EXPECT_TRUE(config.storeUpdateAvailable);
    EXPECT_FALSE(config.storeReviewAvailable);
}

TEST_F(ServicesConfigTest, SetCurrentReplacesTheFile) {
    // The folder holds no file and the default is online, so false can come only from SetCurrent.
    ServicesConfig offline;
    offline.online = false;
    ServicesConfig::SetCurrent(offline);
    EXPECT_FALSE(ServicesConfig::Current().online);
}

// A member nested far deeper than any configuration needs.
const std::string& DeepConfig() {
    // BadConfig keeps a bare pointer to this text, so the string must live until the tests have
    // run. Being local to the function, it is built on the first call, in time for the parameter
    // list that uses it during static initialization.
    static const std::string text = R"({"remoteConfig": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    return text;
}

struct BadConfig {
    // This is turned into the test's name, so labels must stay distinct after other characters
    // become underscores.
    const char* label;
    const char* text;
    // This text must appear in a message logged at the level given below, usually the bad member's
    // name.
    const char* mustMention;
    LogLevel level;
    // Whether the text also holds a good "adsFill": false beside the bad part.
    bool adsFillOff;
};

// It combines the folder and reset handling of the plain fixture with one BadConfig per test.
class BadServicesConfigTest : public ServicesConfigTest, public ::testing::WithParamInterface<BadConfig> {};

TEST_P(BadServicesConfigTest, IsReportedAndOnlyTheBadPartFallsBack) {
    LogCapture log;
    // The second argument is only a source name for the messages; no such file is opened.
    const ServicesConfig config = ServicesConfig::FromText(GetParam().text, "cfg.json");
    EXPECT_TRUE(log.Contains("cfg.json", GetParam().level));
    EXPECT_TRUE(log.Contains(GetParam().mustMention, GetParam().level));
    // This holds for each case, because none of the texts gives "online" a valid value. The one
    // with "no" is refused for its type, and "onlien" is a different key.
    EXPECT_TRUE(config.online) << "the bad member (or the whole text) keeps its default";
    // For {"online": "no", "adsFill": false} the good member applies and adsFill is false. When
    // the whole text is refused, adsFillOff is false and adsFill keeps its default of true.
    EXPECT_EQ(config.adsFill, !GetParam().adsFillOff) << "good members beside a bad one still apply";
}

// The first three cases spoil the whole text, the other five a single member. An unknown key is
// only a warning, while the others are errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadServicesConfigTest,
    ::testing::Values(BadConfig{"not json", R"({"online": fa)", "not valid JSON", LogLevel::Error, false},
                      BadConfig{"nested too deep", DeepConfig().c_str(), "nested deeper than 100", LogLevel::Error,
                                false},
                      BadConfig{"not an object", R"([true])", "not a JSON object", LogLevel::Error, false},
                      BadConfig{"wrong type", R"({"online": "no", "adsFill": false})", "\"online\"",
                                LogLevel::Error, true},
                      BadConfig{"negative delay", R"({"analyticsReadyDelaySeconds": -1, "adsFill": false})",
                                "analyticsReadyDelaySeconds", LogLevel::Error, true},
                      BadConfig{"remote config not an object", R"({"remoteConfig": [1], "adsFill": false})",
                                "remoteConfig", LogLevel::Error, true},
                      BadConfig{"address not a text", R"({"remoteConfigUrl": 8765, "adsFill": false})",
                                "remoteConfigUrl", LogLevel::Error, true},
                      BadConfig{"unknown member", R"({"onlien": false, "adsFill": false})", "onlien",
                                LogLevel::Warning, true}),
    [](const ::testing::TestParamInfo<BadConfig>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "not json"
        // becomes "not_json".
        std::string name = info.param.label;
        // The cast inside the loop matters because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(ServicesConfigTest, AGivenFileThatIsMissingIsAnError) {
    LogCapture log;
    // Unlike the optional file in the data folder, a file asked for by path is expected to exist.
    // The defaults still come back, so the caller can carry on.
    ExpectDefaults(ServicesConfig::FromFile(_folder.File("nowhere.json")));
    EXPECT_TRUE(log.Contains("nowhere.json", LogLevel::Error));
}

}  // namespace
}  // namespace engine::services_test
