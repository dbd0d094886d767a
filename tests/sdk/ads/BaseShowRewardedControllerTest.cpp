// The rewarded placement's decision and hooks while no network has a video: the outcome event,
// then the post hook, and the no-internet hook when offline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/net/Reachability.h"
#include "sdk/ads/AdsTypes.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "support/TempDir.h"

namespace {

// Writes each protected hook into the same log that the fixture's event listeners use, so one list
// shows hooks and events in their true order. The log pointer is null until Placement sets it, and
// the hooks use it unchecked, so Show must come after that.
class RecordingPlacement : public NimbrelFoundation::Ads::Impl::BaseShowRewardedController {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void OnPreAdsShowing() override { log->push_back("pre"); }
    void OnPostAdsShowing() override { log->push_back("post"); }
    void OnNoInternetConnection() override { log->push_back("offline"); }
};

class RewardedPlacementTest : public ::testing::Test {
protected:
    RewardedPlacementTest() { RegisterAdsTypes(); }
    // The override outlives the fixture, so it is cleared here to keep one test's network state
    // out of the next.
    ~RewardedPlacementTest() override { engine::Reachability::SetOverride(std::nullopt); }

    // The component is made through the engine; the caller gets only a reference, valid while the
    // fixture's engine lives.
    RecordingPlacement& Placement() {
        auto* p = eng.CreateGameObject("Hint")->AddComponent<RecordingPlacement>();
        p->log = &log;
        p->_onRewardedAdsNotAvailable.AddListener([this] { log.push_back("not available"); });
        p->_onRewardedAdsStart.AddListener([this] { log.push_back("start"); });
        p->_onRewardedAdsFailedToShow.AddListener([this] { log.push_back("failed"); });
        p->_onRewardedAdsClosed.AddListener([this](bool) { log.push_back("closed"); });
        return *p;
    }

    // Declared before the engine, whose configuration takes this folder's path.
    testsupport::TempDir assets;
    engine::Engine eng{engine::EngineConfig{assets.path()}};
    std::vector<std::string> log;
};

TEST_F(RewardedPlacementTest, NothingLoadedRaisesNotAvailableThenThePostHook) {
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Placement().Show();
    // Neither "pre" nor "start" appears: with nothing to show, the pre hook is skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"not available", "post"}));
}

TEST_F(RewardedPlacementTest, OfflineEndsWithTheNoInternetHookAndNeverStarts) {
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    Placement().Show();
    // Being offline changes nothing in the first two steps; its hook is added after the post hook.
    EXPECT_EQ(log, (std::vector<std::string>{"not available", "post", "offline"}));
}

}  // namespace
