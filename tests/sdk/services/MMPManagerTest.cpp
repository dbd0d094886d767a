// Attribution: the start with the app settings' token, tokens forwarded (an empty one sends
// nothing), the device id copied into analytics by polling every 200 ms until the service has one,
// the advertising id, and the game's older tracking component.
#include <gtest/gtest.h>

#include "SdkServicesTest.h"
#include "platform/engine/Log.h"
#include "sdk/services/GameSDKSettings.h"
#include "sdk/services/IW3_AdjustTrack.h"
#include "sdk/services/MMPManager.h"

namespace {

using NimbrelFoundation::Firebase::FirebaseManager;
using NimbrelFoundation::MMP::MMPManager;
using MMPManagerTest = SdkServicesTest;

// Neither the engine nor the manager is started here, so forwarding a token does not depend on
// Initialize().
TEST_F(MMPManagerTest, ForwardsTokensAndSkipsEmptyOnes) {
    engine::LogCapture log;
    MMPManager::Instance().LogEvent("");
    MMPManager::Instance().LogEvent("ab12cd");
    EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"ab12cd"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0)
        << "an empty token is a switched-off event, not a fault";
}

TEST_F(MMPManagerTest, TheStartUsesTheAppSettingsTokenInProduction) {
    Engine();
    MMPManager::Instance().Initialize();
    const auto records = engine::AttributionService::RecentRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, engine::AttributionService::RecordType::Start);
    EXPECT_EQ(records[0].token, "apptoken0001");
    EXPECT_EQ(records[0].environment, engine::AttributionEnvironment::Production);
    EXPECT_EQ(records[0].logLevel, engine::AttributionLogLevel::Error);
    EXPECT_TRUE(records[0].sendInBackground);
    EXPECT_EQ(MMPManager::Instance().AppsFlyerAppId(), "com.nimbrel.inkward");
    // Starting the manager makes no tracking permission request, so there is no timestamp and
    // nothing is pending.
    EXPECT_EQ(MMPManager::Instance().AttRequestedTimestamp(), 0);
    EXPECT_FALSE(MMPManager::Instance().AttRequesting());
}

TEST_F(MMPManagerTest, OfflineTheCopyKeepsPollingAndSetsTheUserIdOnceTheServiceHasOne) {
    engine::ServicesConfig config;
    config.attributionIdDelaySeconds = 0.3;
    engine::ServicesConfig::SetCurrent(config);
    SetOnline(false);
    FirebaseManager::Instance().MarkInitialized();
    Engine();
    MMPManager::Instance().Initialize();
    // Five seconds are far longer than the configured delay of 0.3 s, so the missing id can only
    // be due to being offline. The copy has polled about 25 times by then and must not have given
    // up.
    Steps(5 * 64);
    EXPECT_TRUE(Analytics().empty()) << "no device id while offline";

    SetOnline(true);
    // The service hands the id out within a second of coming online; the copy sees it within the
    // next 200 ms.
    Steps(64 + 13 + 1);
    const auto records = Analytics();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, engine::AnalyticsService::RecordType::UserId);
    EXPECT_EQ(records[0].value, engine::AttributionService::GetAdid());
    // Another second would hold five more polls, so a copy that went on would show up as further
    // records.
    Steps(64);
    EXPECT_EQ(Analytics().size(), 1u) << "the copy ends after its first success";
}

TEST_F(MMPManagerTest, TheCopyAsksEvery200MillisecondsOfRealTime) {
    engine::ServicesConfig config;
    config.attributionIdDelaySeconds = 0.5;
    engine::ServicesConfig::SetCurrent(config);
    FirebaseManager::Instance().MarkInitialized();
    Engine();
    MMPManager::Instance().Initialize();
    // Frames of 0.1 s: the id exists from 0.5 s on; the copy asks at 0, 0.2, 0.4, 0.6 s.
    for (int frame = 1; frame <= 5; ++frame) {
        Step(0.1f);
        EXPECT_TRUE(Analytics().empty()) << "at " << frame * 0.1 << " s";
    }
    // The id has existed since 0.5 s, but the last question was at 0.4 s. Polling in each frame
    // would already have set the user id in the fifth frame, where the loop still expects nothing.
    Step(0.1f);
    EXPECT_EQ(Analytics().size(), 1u);
}

TEST_F(MMPManagerTest, TheAdvertisingIdArrivesOnTheMainThread) {
    Engine();
    engine::ServicesHost::Ensure();
    std::string id;
    // The callback does not run inside the call, which the empty id below shows; it comes with the
    // next step. It writes to a local by reference, so id has to live until then.
    MMPManager::Instance().GetAdvertisingId([&](const std::string& advertisingId) { id = advertisingId; });
    EXPECT_EQ(id, "");
    Step();
    EXPECT_EQ(id.size(), 32u);
}

// Adding the component is enough to set Instance and start attribution; no step and no
// Initialize() call is needed.
TEST_F(MMPManagerTest, TheOlderTrackingComponentStartsWithTheGamesTokenAndTracksLevelTokens) {
    engine::GameObject* object = Engine().CreateGameObject("Adjust");
    auto* track = object->AddComponent<IW3_AdjustTrack>();
    EXPECT_EQ(IW3_AdjustTrack::Instance.Get(), track);
    track->t_levelStart = "lvst01";
    track->t_levelPassed = "lvps01";
    track->t_levelFailed = "lvfl01";
    track->StartADTracking(TypeTrack::Passed);
    // 9 is no enumerator of TypeTrack. Such a value must send nothing, which leaves two records:
    // the start and the event for the passed level.
    track->StartADTracking(static_cast<TypeTrack>(9));
    const auto records = engine::AttributionService::RecentRecords();
    ASSERT_EQ(records.size(), 2u);
    // This component starts with the token from GameSDKSettings, whereas MMPManager takes its
    // token from the app settings.
    EXPECT_EQ(records[0].token, GameSDKSettings::adjustAppId);
    EXPECT_EQ(records[0].token, "q7wz3hn2bx5r");
    EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"lvps01"}));
}

}  // namespace
