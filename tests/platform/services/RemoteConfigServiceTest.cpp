// Remote-configuration stand-in: defaults, fetch from services.json or an HTTP address, the cache
// expiration, failing offline, activation kept for the next run, and the service's conversions.
#include <gtest/gtest.h>

#include "ServicesTestFolder.h"
#include "platform/engine/Log.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceThread.h"

namespace engine::services_test {
namespace {

// These tests drive the remote configuration service through defaults, fetch, activation and
// lookup, with server values taken either from the current ServicesConfig or from a local HTTP
// server. Calls that return tasks go through Settle, which waits for the service thread, so the
// lookups that follow see a finished state. A fetch only stores values, and activation is what
// makes them visible to GetValue. Time comes from the fixture's fixed clock, so cache ages are
// exact.
class RemoteConfigServiceTest : public ServicesTest {
protected:
    RemoteConfigServiceTest() { SetOnline(true); }

    // This replaces the whole current configuration, so members not set here have their defaults.
    // With an empty url a fetch takes the values given here; with an address it takes the server's
    // answer instead.
    static void UseServerValues(nlohmann::json values, std::string url = {}) {
        ServicesConfig config;
        config.remoteConfig = std::move(values);
        config.remoteConfigUrl = std::move(url);
        ServicesConfig::SetCurrent(config);
    }

    // Runs a call on the service thread to its end.
    template <typename T>
    static ServiceTask<T> Settle(ServiceTask<T> task) {
        // The service thread must run out of work before the task is inspected. The check after it
        // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        ServiceThread::WaitIdle();
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
};

TEST_F(RemoteConfigServiceTest, FetchedValuesReplaceDefaultsOnlyOnceActivated) {
    Settle(RemoteConfigService::SetDefaultsAsync(
        {{"a", std::int64_t{1}}, {"b", true}, {"c", std::string("x")}}));
    EXPECT_EQ(RemoteConfigService::GetValue("a").text, "1");
    EXPECT_EQ(RemoteConfigService::GetValue("a").source, ValueSource::DefaultValue);
    EXPECT_EQ(RemoteConfigService::GetValue("b").text, "true");
    // A key with neither a default nor an activated value still gives an answer, marked
    // StaticValue.
    EXPECT_EQ(RemoteConfigService::GetValue("missing").source, ValueSource::StaticValue);

    SetNow(FIXED_TIME);
    // The values cover a whole number, a text, a fraction and a boolean. "b" is left out on
    // purpose for the lookup after activation: it must keep its default.
    UseServerValues({{"a", 30}, {"d", "1.0.10"}, {"e", 0.5}, {"f", false}});
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(600)).IsCompletedSuccessfully());
    EXPECT_EQ(RemoteConfigService::Info().lastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(RemoteConfigService::Info().fetchTimeMilliseconds, FIXED_TIME);
    EXPECT_EQ(RemoteConfigService::GetValue("a").text, "1") << "fetched values wait for activation";

    EXPECT_TRUE(Settle(RemoteConfigService::ActivateAsync()).Result());
    EXPECT_EQ(RemoteConfigService::GetValue("a").Long(), 30);
    EXPECT_EQ(RemoteConfigService::GetValue("a").source, ValueSource::RemoteValue);
    EXPECT_EQ(RemoteConfigService::GetValue("d").text, "1.0.10");
    EXPECT_EQ(RemoteConfigService::GetValue("e").Double(), 0.5);
    EXPECT_EQ(RemoteConfigService::GetValue("f").Boolean(), false);
    EXPECT_EQ(RemoteConfigService::GetValue("b").source, ValueSource::DefaultValue);
    // Activating twice is not a failure: the task completes and its result is false.
    EXPECT_FALSE(Settle(RemoteConfigService::ActivateAsync()).Result()) << "nothing new to activate";
}

TEST_F(RemoteConfigServiceTest, OfflineTheFetchFailsUnlessAYoungEnoughFetchIsCached) {
    // Nothing has been fetched yet, so no cached answer can stand in for the server.
    SetOnline(false);
    const auto failed = Settle(RemoteConfigService::FetchAsync(600));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(RemoteConfigService::Info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(RemoteConfigService::Info().lastFetchFailureReason, FetchFailureReason::Error);

    SetOnline(true);
    UseServerValues({{"a", 2}});
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(600)).IsCompletedSuccessfully());
    SetOnline(false);
    // The clock counts milliseconds while FetchAsync takes seconds: 599'000 ms is 599 s, just
    // inside the 600 s limit.
    Advance(599'000);
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(600)).IsCompletedSuccessfully())
        << "a fetch younger than the expiration is answered without the server";
    // The fetch is now 601 s old, so the server is needed again and being offline becomes a
    // failure.
    Advance(2'000);
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(600)).IsFaulted());
    // An expiration of 0 accepts no cached fetch, whatever its age.
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(0)).IsFaulted());
}

TEST_F(RemoteConfigServiceTest, ActivatedValuesAndTheLastFetchSurviveARestart) {
    UseServerValues({{"a", 7}});
    Settle(RemoteConfigService::FetchAsync(600));
    Settle(RemoteConfigService::ActivateAsync());

    // The reset drops what the service holds in memory, as a restart would. What the lookups below
    // find must have been kept in the data folder.
    RemoteConfigService::ResetForTests();
    EXPECT_EQ(RemoteConfigService::GetValue("a").Long(), 7);
    EXPECT_EQ(RemoteConfigService::Info().fetchTimeMilliseconds, FIXED_TIME);
    SetOnline(false);
    // The stored fetch time still equals the clock, so the fetch counts as fresh and succeeds
    // offline.
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(600)).IsCompletedSuccessfully());

    // The JSON stops in the middle of an array. A cache that cannot be read costs the stored
    // values, with a warning, and the lookup falls back to StaticValue.
    _folder.Write(RemoteConfigService::CACHE_FILE_NAME, "{\"active\": [1, 2");
    RemoteConfigService::ResetForTests();
    // The capture begins after the reset, so the warning it finds shows that the cache is read on
    // first use and not during the reset.
    LogCapture log;
    EXPECT_EQ(RemoteConfigService::GetValue("a").source, ValueSource::StaticValue);
    EXPECT_TRUE(log.Contains("damaged", LogLevel::Warning));
}

TEST_F(RemoteConfigServiceTest, ServerValuesComeFromTheConfiguredAddress) {
    LocalHttpServer server;
    server.server().Get("/rc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"interstitial_interval_seconds": 25, "show_aoa_enabled": "false"})",
                        "application/json");
    });
    // This body is valid JSON but an array, whereas the service needs an object of keys and
    // values.
    server.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("[1, 2]", "application/json");
    });
    // The value is 100000 arrays inside one another, far past the limit of 100 that the log
    // message names.
    server.server().Get("/deep", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "application/json");
    });
    server.Start();

    // "ignored" stays unknown after activation, which shows that configured values are not merged
    // with those from the address.
    UseServerValues({{"ignored", 1}}, server.Url("/rc"));
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(0)).IsCompletedSuccessfully());
    Settle(RemoteConfigService::ActivateAsync());
    EXPECT_EQ(RemoteConfigService::GetValue("interstitial_interval_seconds").Long(), 25);
    // The server sent the text "false" and not a JSON boolean; the conversion works on the text
    // form, so both read the same.
    EXPECT_EQ(RemoteConfigService::GetValue("show_aoa_enabled").Boolean(), false);
    EXPECT_EQ(RemoteConfigService::GetValue("ignored").source, ValueSource::StaticValue);

    LogCapture log;
    // No handler is registered for "/missing", so the server answers with an error status. The
    // expiration of 0 in each fetch forces a request, since the earlier good fetch could otherwise
    // be used.
    for (const char* path : {"/broken", "/deep", "/missing"}) {
        UseServerValues({}, server.Url(path));
        EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(0)).IsFaulted()) << path;
        EXPECT_EQ(RemoteConfigService::GetValue("interstitial_interval_seconds").Long(), 25)
            << "a failed fetch keeps the active values";
    }
    EXPECT_TRUE(log.Contains("/broken", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("nested deeper than 100", LogLevel::Warning));
}

TEST_F(RemoteConfigServiceTest, ForcedOutcomesPlayThrottledAndPendingFetches) {
    // The fixture is online, so the failure comes from the forced outcome and not from the
    // network.
    RemoteConfigService::ForceNextFetch(RemoteConfigService::ForcedFetch::Throttled);
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(0)).IsFaulted());
    EXPECT_EQ(RemoteConfigService::Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_GT(RemoteConfigService::Info().throttledEndTimeMilliseconds, FIXED_TIME);
    RemoteConfigService::ForceNextFetch(RemoteConfigService::ForcedFetch::Pending);
    // A pending fetch still ends its task successfully; only the status in Info tells it from a
    // finished one.
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(0)).IsCompletedSuccessfully());
    EXPECT_EQ(RemoteConfigService::Info().lastFetchStatus, FetchStatus::Pending);
    EXPECT_TRUE(Settle(RemoteConfigService::FetchAsync(0)).IsCompletedSuccessfully())
        << "forcing lasts one fetch";
    EXPECT_EQ(RemoteConfigService::Info().lastFetchStatus, FetchStatus::Success);
}

TEST_F(RemoteConfigServiceTest, TheServicesConversionsAcceptOnlyWhatTheyName) {
    // Case and surrounding spaces do not matter, but the whole text must match.
    for (const char* text : {"true", "TRUE", " yes", "on", "1", "t", "Y"})
        EXPECT_EQ(RemoteConfigValue::ParseBoolean(text), true) << text;
    // Empty text reads as false here, while ParseLong and ParseDouble refuse it.
    for (const char* text : {"false", "No", "off", "0", "", "f"})
        EXPECT_EQ(RemoteConfigValue::ParseBoolean(text), false) << text;
    for (const char* text : {"2", "truthy", "yes please"})
        EXPECT_FALSE(RemoteConfigValue::ParseBoolean(text)) << text;

    EXPECT_EQ(RemoteConfigValue::ParseLong(" -12 "), -12);
    EXPECT_EQ(RemoteConfigValue::ParseLong("+7"), 7);
    // The number must fill the whole text and fit the type: "10s" has a tail, "1.5" is not cut to
    // 1, and twenty nines exceed the 64-bit range.
    for (const char* text : {"", "1.5", "10s", "+-1", "99999999999999999999", "0x1f"})
        EXPECT_FALSE(RemoteConfigValue::ParseLong(text)) << text;

    EXPECT_EQ(RemoteConfigValue::ParseDouble("2.5e1"), 25.0);
    EXPECT_EQ(RemoteConfigValue::ParseDouble(" 10 "), 10.0);
    // "nan" and "inf" are refused although C's strtod would take them, and "1e999" is too large
    // for a double. "1,5" fails because only a point separates decimals.
    for (const char* text : {"", "nan", "inf", "1,5", "1e999", "abc"})
        EXPECT_FALSE(RemoteConfigValue::ParseDouble(text)) << text;
}

}  // namespace
}  // namespace engine::services_test
