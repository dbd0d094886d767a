// The game's older analytics start-up component, when a scene holds one: a single instance, its
// own check, one default replacing the service's table, an uncached fetch with a line for each
// outcome, and its level events straight to analytics once its check succeeded.
#include <gtest/gtest.h>

#include "SdkServicesTest.h"
#include "platform/engine/Log.h"
#include "sdk/services/FirebaseInit.h"
#include "sdk/services/IW3_AdjustTrack.h"

namespace {

// Runs the game's older analytics component on a real game object and checks what it logs, what it
// leaves in the remote-configuration service and which events it sends. Creating the component
// starts its own check, so tests step the engine until that has succeeded before they expect a
// fetch or an event. The component and the attribution tracker are reached through static
// instances that outlive a test, which is why the fixture resets both before and after.
class FirebaseInitTest : public SdkServicesTest {
protected:
    FirebaseInitTest() {
        Engine();
        // A leftover instance would make the test's first component count as the second one and
        // remove its own object.
        FirebaseInit::Instance.Reset();
        IW3_AdjustTrack::Instance.Reset();
    }
    ~FirebaseInitTest() override {
        FirebaseInit::Instance.Reset();
        IW3_AdjustTrack::Instance.Reset();
    }

    // Each call makes a new object, so calling it twice produces the duplicate that the
    // single-instance rule has to remove.
    FirebaseInit* Create() { return Engine().CreateGameObject("Firebase")->AddComponent<FirebaseInit>(); }
};

// The first component stays the instance and goes through check, set-up, fetch and activation; the
// second merely marks its object for destruction.
TEST_F(FirebaseInitTest, ASecondComponentRemovesItsObjectAndTheFirstConfiguresAndFetches) {
    engine::ServicesConfig config;
    config.remoteConfig = {{"show_interstitial_ads_interval", 14}};
    engine::ServicesConfig::SetCurrent(config);
    // Started before the components exist, so that no line of the start-up is missed.
    engine::LogCapture log;
    FirebaseInit* first = Create();
    FirebaseInit* second = Create();
    // Fetched before the engine steps, while the marked object still exists.
    engine::GameObject* secondObject = second->gameObject();
    EXPECT_TRUE(secondObject->IsMarkedForDestroy());
    EXPECT_EQ(FirebaseInit::Instance.Get(), first);
    Steps(10);
    EXPECT_TRUE(first->canLog);
    EXPECT_TRUE(first->isFirebaseInitialized);
    // Waits for the service thread to run dry, since lines logged there may come later than the
    // engine steps.
    engine::ServiceThread::WaitIdle();
    EXPECT_TRUE(log.Contains("RemoteConfig configured and ready!", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("Fetching data...", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("Fetch completed successfully!", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time 11/14/2023 22:13:20).",
                             engine::LogLevel::Info));
    EXPECT_EQ(engine::RemoteConfigService::GetValue("show_interstitial_ads_interval").Long(), 14);
    // A static value means that the key has neither a server value nor a default, although other
    // start-up code gives this key one.
    EXPECT_EQ(engine::RemoteConfigService::GetValue("show_aoa_enabled").source,
              engine::ValueSource::StaticValue)
        << "its one default replaced the whole table";
    // The printed label is config_test_float, but the number is the interstitial interval of 14
    // set above.
    first->DisplayData();
    EXPECT_TRUE(log.Contains("config_test_float: 14", engine::LogLevel::Info));
}

// Keeps two lines per fetch because the task and the fetch status are reported separately: a
// pending fetch completes its task and still says that it is pending.
struct FetchOutcome {
    engine::RemoteConfigService::ForcedFetch forced;
    bool online;
    const char* taskLine;
    const char* statusLine;
};

TEST_F(FirebaseInitTest, EveryFetchOutcomeHasItsLines) {
    // Offline stands for the plain failure and needs no forced result. The throttled line names a
    // time one hour after the clock's 22:13:20.
    const FetchOutcome outcomes[] = {
        {engine::RemoteConfigService::ForcedFetch::None, false, "Fetch encountered an error.",
         "Fetch failed for unknown reason"},
        {engine::RemoteConfigService::ForcedFetch::Throttled, true, "Fetch encountered an error.",
         "Fetch throttled until 11/14/2023 23:13:20"},
        {engine::RemoteConfigService::ForcedFetch::Pending, true, "Fetch completed successfully!",
         "Latest Fetch call still pending."},
    };
    FirebaseInit* component = Create();
    // Lets the component's own start-up fetch pass, so that the forced outcomes below meet the
    // fetches made here.
    Steps(5);
    for (const FetchOutcome& outcome : outcomes) {
        SetOnline(outcome.online);
        engine::RemoteConfigService::ForceNextFetch(outcome.forced);
        // A new capture per pass, because the throttled case expects the same task line as the
        // offline one and must not be satisfied by the earlier copy.
        engine::LogCapture log;
        component->FetchMyData();
        Steps(2);
        EXPECT_TRUE(log.Contains(outcome.taskLine, engine::LogLevel::Info)) << outcome.statusLine;
        EXPECT_TRUE(log.Contains(outcome.statusLine, engine::LogLevel::Info)) << outcome.statusLine;
    }
}

// Events sent before the check are dropped, not queued: of the two AddLevelFailLog calls one
// record remains.
TEST_F(FirebaseInitTest, LevelEventsGoStraightToAnalyticsOnlyAfterItsOwnCheck) {
    // The saved game supplies the level, which is why the event carries pLevel 17 without the test
    // passing it.
    engine::KeyValueStore::Default().SetString("ALLDATA", R"({"coin":0,"level":17})");
    auto* track = Engine().CreateGameObject("Adjust")->AddComponent<IW3_AdjustTrack>();
    // The one token set here, so the level failure gives the single attribution entry and the
    // rewarded event leaves none.
    track->t_levelFailed = "lvfl01";
    FirebaseInit* component = Create();
    component->AddLevelFailLog();
    EXPECT_TRUE(Analytics().empty()) << "nothing before its check succeeded";
    Steps(5);
    component->AddLevelFailLog();
    component->AddWatchRewarded();
    const auto records = Analytics();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "level_failed");
    EXPECT_EQ(records[0].parameters, (std::vector<engine::AnalyticsParameter>{{"pLevel", 17}}));
    EXPECT_EQ(records[1].name, "show_rewarded_ads");
    EXPECT_TRUE(records[1].parameters.empty());
    EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"lvfl01"}));
}

// The field starts at 10, takes 33 from the first configured table, and the later table with 50 no
// longer changes it.
TEST_F(FirebaseInitTest, TheInterstitialTimeIsReadOnceFromTheGamesKey) {
    FirebaseInit* component = Create();
    EXPECT_EQ(component->timeAdsGot, 10);
    // Supplies the value as a default of the shared manager, so the read needs no fetch and no
    // engine step.
    NimbrelFoundation::Firebase::FirebaseManager::Instance().InitializeFirebaseRemoteConfig(
        {{"interstitial_interval_seconds", std::int64_t{33}}});
    EXPECT_EQ(component->GetTimeShowFullAD(), 33);
    NimbrelFoundation::Firebase::FirebaseManager::Instance().InitializeFirebaseRemoteConfig(
        {{"interstitial_interval_seconds", std::int64_t{50}}});
    EXPECT_EQ(component->GetTimeShowFullAD(), 33) << "kept after the first read";
}

}  // namespace
