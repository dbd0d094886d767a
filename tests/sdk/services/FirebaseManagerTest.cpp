// The analytics platform's start-up: the queue (nothing leaves before initialization, then events,
// properties and the last user id in that order, exactly once, also while other threads keep
// logging), the dependency check, the remote-configuration set-up, fetch and activation, and the
// typed reads before and after the service is ready.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "SdkServicesTest.h"
#include "platform/device/Application.h"
#include "platform/engine/Log.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/RemoteConfigManager.h"

namespace {

using NimbrelFoundation::Firebase::FirebaseManager;
using FirebaseManagerTest = SdkServicesTest;

// Checks how the shared analytics manager starts up, first its queue and then its remote
// configuration. Calls made before initialization are stored and flushed in one go, later ones are
// sent directly, and several threads may log across that change. The second half follows the
// asynchronous start: the dependency check ends during engine steps, a pending configuration
// request is then set up and fetched, and the outcome is published as flags and one completion
// event. Until the service is ready, typed reads are answered from the local defaults.
TEST_F(FirebaseManagerTest, QueuesUntilInitializedThenFlushesEventsThenPropertiesThenUserId) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.LogFirebaseEvent("level_start", {{"level", 4}});
    firebase.SetFirebaseProperty("session_id", "1");
    firebase.SetFirebaseUserId("first-id");
    firebase.LogFirebaseEvent("level_fail", {{"level", 4}});
    firebase.SetFirebaseProperty("other", "x");
    firebase.SetFirebaseUserId("second-id");
    EXPECT_FALSE(firebase.IsInitialized());
    EXPECT_TRUE(Analytics().empty()) << "nothing is sent before Firebase is ready";

    firebase.MarkInitialized();
    EXPECT_TRUE(firebase.IsInitialized());
    // The calls were mixed on purpose. The flush sorts them by kind, keeps the order within events
    // and within properties, and sends the last user id alone.
    EXPECT_EQ(AnalyticsSummary(),
              (std::vector<std::string>{"event:level_start", "event:level_fail", "property:session_id=1",
                                        "property:other=x", "user:second-id"}));
    EXPECT_EQ(Analytics()[0].parameters, (std::vector<engine::AnalyticsParameter>{{"level", 4}}));

    firebase.LogFirebaseEvent("level_pass", {});
    // An explicitly empty id is sent once the manager is ready and shows up as "user:".
    firebase.SetFirebaseUserId("");
    firebase.MarkInitialized();
    // Five flushed records plus the event and the user id make 7; the second MarkInitialized adds
    // none.
    EXPECT_EQ(AnalyticsSummary().size(), 7u) << "later calls go at once and nothing is flushed twice";
    EXPECT_EQ(AnalyticsSummary()[5], "event:level_pass");
    EXPECT_EQ(AnalyticsSummary()[6], "user:");
}

// The flush must tell "no id given" from an id, or an empty user record would follow the property.
TEST_F(FirebaseManagerTest, NoUserIdIsSentWhenNoneWasGiven) {
    FirebaseManager::Instance().SetFirebaseProperty("session_id", "3");
    FirebaseManager::Instance().MarkInitialized();
    EXPECT_EQ(AnalyticsSummary(), (std::vector<std::string>{"property:session_id=3"}));
}

// Initialization happens while the threads are logging, so the flush competes with new events;
// none may be lost, sent twice or overtake an earlier one of its thread.
TEST_F(FirebaseManagerTest, EventsFromOtherThreadsAroundInitializationGoOutOnceAndInOrder) {
    constexpr int THREADS = 4;
    constexpr int EVENTS = 200;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &started] {
            FirebaseManager& firebase = FirebaseManager::Instance();
            for (int i = 0; i < EVENTS; ++i) {
                firebase.LogFirebaseEvent("tick", {{"thread", t}, {"index", i}});
                // 200 / 3 is 66, so a thread signals after its 67th event. Some events are
                // therefore surely queued, and up to 133 per thread can still meet the flush.
                if (i == EVENTS / 3) started.fetch_add(1);
            }
        });
    }
    while (started.load() < THREADS) std::this_thread::yield();
    FirebaseManager::Instance().MarkInitialized();
    // Joined before the records are read, so that all 800 events have been handed over.
    for (std::thread& thread : threads) thread.join();

    const auto records = Analytics();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(THREADS * EVENTS));
    // Holds the next index expected from each thread. The threads may interleave freely: (2,0),
    // (0,0), (2,1) passes, but (2,1) before (2,0) fails.
    std::vector<std::int64_t> next(THREADS, 0);
    for (const auto& record : records) {
        const auto thread = std::get<std::int64_t>(record.parameters[0].value);
        EXPECT_EQ(std::get<std::int64_t>(record.parameters[1].value), next[thread]++)
            << "queued events precede everything sent after initialization";
    }
}

// Concurrent first calls must not create a second manager, as its queue would then be separate
// from the first one's.
TEST_F(FirebaseManagerTest, EveryThreadGetsTheSameInstance) {
    std::vector<FirebaseManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes to its own slot and the vector is not resized, so the writes need no
    // lock.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &FirebaseManager::Instance(); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::set<FirebaseManager*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(seen[0], &FirebaseManager::Instance());
}

}  // namespace

namespace {

using NimbrelFoundation::Data::NBLData;

// Drives the real start-up with engine steps instead of marking the manager as ready. It collects
// each completion event of the fetch, so tests can check the result and also that it was reported
// once.
class FirebaseStartUpTest : public SdkServicesTest {
protected:
    FirebaseStartUpTest() {
        Engine();
        // Shared with the subscription, which copies the pointer; an event arriving after the
        // fixture is gone still writes to live memory.
        _fetchResults = std::make_shared<std::vector<bool>>();
        FirebaseManager::Instance().OnRemoteConfigFetchCompleted.Subscribe(
            [results = _fetchResults](bool success) { results->push_back(success); });
    }

    static void UseServerValues(nlohmann::json values) {
        // Starts from the current configuration, so other settings a test has made are kept.
        engine::ServicesConfig config = engine::ServicesConfig::Current();
        config.remoteConfig = std::move(values);
        engine::ServicesConfig::SetCurrent(config);
    }

    // The start-up order of the SDK: the platform with messaging, then the game's defaults.
    static void StartAsTheSdkDoes() {
        FirebaseManager::Instance().Initialize(true);
        // Comes before the check has ended, so the request is stored as pending and the set-up
        // follows once the platform is ready.
        RemoteConfigManager::InitializeRemoteConfig();
    }

    // Ends on success as well as on failure and returns false if neither came, which lets callers
    // ASSERT on it before they look at the outcome.
    bool RunUntilFetchEnded() {
        return StepUntil([] {
            return FirebaseManager::Instance().IsRemoteConfigFetched() ||
                   FirebaseManager::Instance().IsRemoteConfigFetchError();
        });
    }

    std::shared_ptr<std::vector<bool>> _fetchResults;
};

// No engine step runs after the start, so these reads come from the local table and not from the
// service.
TEST_F(FirebaseStartUpTest, LocalDefaultsAnswerBeforeTheCheckEnds) {
    StartAsTheSdkDoes();
    FirebaseManager& firebase = FirebaseManager::Instance();
    EXPECT_FALSE(firebase.IsInitialized());
    EXPECT_TRUE(RemoteConfigManager::GetBool("show_aoa_enabled"));
    EXPECT_FALSE(RemoteConfigManager::GetBool("show_aoa_first_time_of_day"));
    EXPECT_EQ(RemoteConfigManager::GetLong("interstitial_interval_seconds"), 10);
    // The same key can be read as another numeric type, because the conversion happens at the
    // read.
    EXPECT_EQ(RemoteConfigManager::GetDouble("interstitial_interval_seconds"), 10.0);
    EXPECT_EQ(RemoteConfigManager::ApplyInterstitialConfigForVersion(), "1.0.0");
    EXPECT_EQ(RemoteConfigManager::ShowInterstitialFromLevel(), 1);
    EXPECT_EQ(RemoteConfigManager::GetString("android_game_data"), "");
    // An unknown key gives the type's own default: false, 0, or no text at all.
    EXPECT_FALSE(RemoteConfigManager::GetBool("no_such_key"));
    EXPECT_EQ(RemoteConfigManager::GetLong("no_such_key"), 0);
    EXPECT_EQ(RemoteConfigManager::GetString("no_such_key"), std::nullopt);
    EXPECT_TRUE(NBLData::MrecEnabled());
    EXPECT_EQ(NBLData::CollapsibleBannerInterval(), 120);
    EXPECT_FALSE(NBLData::YandexAoaEnabled());
    // The fallback for the latest version is the running one, so a missing value cannot look like
    // an available update.
    EXPECT_EQ(NBLData::LatestVersion(), engine::Application::version());
}

TEST_F(FirebaseStartUpTest, ASuccessfulStartSetsUpFetchesAndActivatesOnce) {
    UseServerValues({{"interstitial_interval_seconds", 25},
                     {"nbl_latest_version", "1.0.10"},
                     {"show_aoa_enabled", false}});
    engine::LogCapture log;
    // Logged before the start, to show further down that the real check flushes the queue just as
    // MarkInitialized does.
    FirebaseManager::Instance().LogFirebaseEvent("level_start", {{"level", 2}});
    StartAsTheSdkDoes();
    // A second request while the first is still pending; the two must merge into one set-up and
    // one fetch.
    RemoteConfigManager::InitializeRemoteConfig();
    ASSERT_TRUE(RunUntilFetchEnded());
    FirebaseManager& firebase = FirebaseManager::Instance();
    EXPECT_TRUE(firebase.IsInitialized());
    EXPECT_TRUE(firebase.IsRemoteConfigReady());
    EXPECT_TRUE(firebase.IsRemoteConfigFetched());
    EXPECT_FALSE(firebase.IsRemoteConfigFetchError());
    EXPECT_EQ(*_fetchResults, (std::vector<bool>{true}));
    // Gives a possible second fetch time to report, which the check right after the first result
    // could miss.
    Steps(10);
    EXPECT_EQ(*_fetchResults, (std::vector<bool>{true}))
        << "two pending requests make one set-up and one fetch";
    EXPECT_EQ(RemoteConfigManager::GetLong("interstitial_interval_seconds"), 25);
    // The server's false wins over the local default, which is true.
    EXPECT_FALSE(RemoteConfigManager::GetBool("show_aoa_enabled"));
    EXPECT_EQ(NBLData::LatestVersion(), "1.0.10");
    EXPECT_EQ(RemoteConfigManager::GetLong("interstitial_from_startup_seconds"), 45)
        << "defaults fill the rest";
    EXPECT_TRUE(engine::ServicesApp::IsCreated());
    EXPECT_TRUE(engine::CrashReportService::ReportsUncaughtExceptionsAsFatal());
    EXPECT_EQ(AnalyticsSummary(), (std::vector<std::string>{"event:level_start"}));
    // The log lines may be written on the service thread, so it has to be idle before they are
    // looked for.
    engine::ServiceThread::WaitIdle();
    EXPECT_TRUE(log.Contains("Remote data loaded and ready for use. Last fetch time 11/14/2023 22:13:20.",
                             engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("Received a registration token", engine::LogLevel::Info));
}

// The platform itself starts without a connection; just the fetch fails. The server's 25 therefore
// stays unseen and the local 10 remains in force.
TEST_F(FirebaseStartUpTest, OfflineTheFetchFailsOnceAndTheDefaultsStay) {
    SetOnline(false);
    UseServerValues({{"interstitial_interval_seconds", 25}});
    StartAsTheSdkDoes();
    ASSERT_TRUE(RunUntilFetchEnded());
    // Further steps show that the failure is not repeated or reported again.
    Steps(5);
    FirebaseManager& firebase = FirebaseManager::Instance();
    EXPECT_TRUE(firebase.IsRemoteConfigFetchError());
    EXPECT_FALSE(firebase.IsRemoteConfigFetched());
    EXPECT_EQ(*_fetchResults, (std::vector<bool>{false}));
    EXPECT_EQ(RemoteConfigManager::GetLong("interstitial_interval_seconds"), 10);
    EXPECT_EQ(NBLData::LatestVersion(), engine::Application::version());
}

// Without the dependency check nothing later in the chain runs: no flush, no set-up, no fetch. The
// local defaults keep answering, so the game can still read its settings.
TEST_F(FirebaseStartUpTest, AFailedDependencyCheckIsLoggedAndEverythingStaysQueued) {
    engine::ServicesConfig config;
    config.servicesAvailable = false;
    engine::ServicesConfig::SetCurrent(config);
    engine::LogCapture log;
    StartAsTheSdkDoes();
    // Set after the start but before any success, so it has to join the queue and stay there.
    FirebaseManager::Instance().SetFirebaseProperty("session_id", "ss0:dfi0:d0");
    Steps(20);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing",
                             engine::LogLevel::Error));
    EXPECT_FALSE(FirebaseManager::Instance().IsInitialized());
    EXPECT_FALSE(FirebaseManager::Instance().IsRemoteConfigReady());
    // Not even a failure is reported, because no fetch was begun; a caller waiting for the
    // completion event would wait in vain.
    EXPECT_TRUE(_fetchResults->empty());
    EXPECT_TRUE(Analytics().empty());
    EXPECT_TRUE(RemoteConfigManager::GetBool("show_aoa_enabled"));
}

// Brackets the half-second delay: 30 steps are still too few, 3 more are enough.
TEST_F(FirebaseStartUpTest, TheCheckTakesTheConfiguredDelayOfRealTime) {
    engine::ServicesConfig config;
    config.analyticsReadyDelaySeconds = 0.5;
    engine::ServicesConfig::SetCurrent(config);
    FirebaseManager::Instance().Initialize(false);
    Steps(30);
    EXPECT_FALSE(FirebaseManager::Instance().IsInitialized());
    Steps(3);
    EXPECT_TRUE(FirebaseManager::Instance().IsInitialized());
}

// The opposite order to the usual start: the platform is ready first, so the request is not stored
// but carried out directly.
TEST_F(FirebaseStartUpTest, RemoteConfigRequestedAfterTheStartIsSetUpAtOnce) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.Initialize(false);
    Steps(2);
    ASSERT_TRUE(firebase.IsInitialized());
    EXPECT_FALSE(firebase.IsRemoteConfigReady()) << "nothing was pending";
    firebase.InitializeFirebaseRemoteConfig({{"extra_key", std::int64_t{5}}});
    // The set-up finishes on the service thread, so the test waits for that thread and not for
    // engine steps.
    engine::ServiceThread::WaitIdle();
    EXPECT_TRUE(firebase.IsRemoteConfigReady());
    // The server offers no such key, so the value is the default that was just registered.
    EXPECT_EQ(firebase.GetRCLongValue("extra_key"), 5);
    ASSERT_TRUE(RunUntilFetchEnded());
    EXPECT_EQ(*_fetchResults, (std::vector<bool>{true}));
}

// Asks for messaging once before the check ends and again after it. A handler attached twice would
// log the one delivered message twice.
TEST_F(FirebaseStartUpTest, MessagingHandlersAreAttachedOnce) {
    engine::LogCapture log;
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.Initialize(false);
    firebase.InitializeFirebaseMessaging();
    Steps(2);
    firebase.InitializeFirebaseMessaging();
    engine::MessagingService::Deliver({"news-sender", {}});
    engine::ServiceThread::WaitIdle();
    int received = 0;
    // Adds the comparison as 0 or 1 and so counts the matching lines.
    for (const auto& line : log.Lines()) received += line.text == "Received a new message from: news-sender";
    EXPECT_EQ(received, 1);
}

// Covers both sources of a value: first local defaults without a started service, then server
// values after a fetch.
TEST_F(FirebaseStartUpTest, ValuesThatDoNotConvertGiveTheTypesDefaultWithALogLine) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.InitializeFirebaseRemoteConfig({{"text_flag", std::string("maybe")},
                                             {"number_text", std::string("12x")},
                                             {"flag", true},
                                             {"half", 2.5}});
    engine::LogCapture log;
    EXPECT_FALSE(firebase.GetRCBoolValue("text_flag"));
    EXPECT_EQ(firebase.GetRCLongValue("number_text"), 0);
    EXPECT_EQ(firebase.GetRCStringValue("flag"), std::nullopt) << "only a text default reads as a text";
    EXPECT_EQ(firebase.GetRCLongValue("flag"), 1);
    // 2.5 lies exactly between 2 and 3 and goes to the even neighbour; 3.5 would give 4 by the
    // same rule.
    EXPECT_EQ(firebase.GetRCLongValue("half"), 2) << "halves round to even";
    EXPECT_TRUE(firebase.GetRCBoolValue("half"));
    // The three failed reads are text_flag, number_text and flag read as a text; the conversions
    // that work leave no warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);

    UseServerValues({{"interstitial_interval_seconds", "soon"}, {"show_aoa_enabled", "perhaps"}});
    StartAsTheSdkDoes();
    ASSERT_TRUE(RunUntilFetchEnded());
    // A server value that does not convert gives the type's 0, not the local default of 10;
    // likewise "perhaps" gives false although the default is true.
    EXPECT_EQ(RemoteConfigManager::GetLong("interstitial_interval_seconds"), 0);
    EXPECT_FALSE(RemoteConfigManager::GetBool("show_aoa_enabled"));
    EXPECT_TRUE(log.Contains("\"soon\" of \"interstitial_interval_seconds\"", engine::LogLevel::Warning));
}

// A reader on another thread must see either the old or the new source of a value, with nothing in
// between.
TEST_F(FirebaseStartUpTest, ReadsFromOtherThreadsWhileTheServiceBecomesReadyAreSafe) {
    UseServerValues({{"interstitial_interval_seconds", 25}});
    // The defaults are complete before any other thread reads; the ready flag then flips on the
    // service thread while the reader runs.
    StartAsTheSdkDoes();
    std::atomic<bool> stop{false};
    std::atomic<long> sawServerValue{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const std::int64_t value =
                FirebaseManager::Instance().GetRCLongValue("interstitial_interval_seconds");
            if (value == 25) ++sawServerValue;
            // 10 is the local default and 25 the server value. A 0 would mean that a read fell
            // between the two sources.
            EXPECT_TRUE(value == 10 || value == 25) << value;
        }
    });
    // An EXPECT on purpose of control flow: an ASSERT would return with the reader still joinable,
    // and destroying such a thread ends the program.
    EXPECT_TRUE(RunUntilFetchEnded());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The fetch may end before the reader's next pass, so it gets up to five seconds of real time
    // to see the new value.
    while (sawServerValue.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_GT(sawServerValue.load(), 0);
}

}  // namespace
