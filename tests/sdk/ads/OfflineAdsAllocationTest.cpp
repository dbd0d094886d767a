// The advertising layer offline over its real adapters, as a level's frames meet it: every load
// fails, the controller and the networks ask again, the backup's banner fails and sets its refresh,
// and each report crosses from a network's thread to the main thread. Once a first round has set
// all of that up, none of it goes to the heap on any thread. This binary counts allocations.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "AdsTest.h"
#include "platform/engine/GameObject.h"
#include "support/CountedAllocations.h"

namespace {

using namespace adstest;

class OfflineAdsAllocationTest : public AdsTest {
protected:
    // Frames with the service clock moving, the networks' threads finishing what each frame handed
    // them; unlike Tick, nothing here allocates.
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
            _clockMs += static_cast<double>(FRAME) * 1000.0;
            SetNow(engine::services_test::FIXED_TIME + std::llround(_clockMs));
            Engine().Frame(FRAME);
            for (const char* name : {"ironSource", "admob", "yandex"})
                engine::AdNetworkService::Get(name).Thread().WaitIdle();
        }
    }
    // Load requests of each network, by format.
    static std::map<std::string, int> Requests() {
        std::map<std::string, int> requests;
        for (const char* name : {"ironSource", "admob"})
            for (const auto& r : engine::AdNetworkService::Get(name).LoadRequests())
                ++requests[std::string(name) + " " + std::string(engine::AdFormatName(r.format))];
        return requests;
    }
};

TEST_F(OfflineAdsAllocationTest, RetriesAndTheirReportsAllocateNothingOnAnyThread) {
    SetOnline(false);
    AdsMediationController& controller = *AdsMediationController::Instance();
    controller.InitInterstitial();
    controller.InitRewardedAds();
    engine::GameObject* screen = Engine().CreateGameObject("LevelScreen");
    controller.PushBannerAppearance(screen, BannerPosition::Bottom, true, true, false);
    Frames(15);

    const std::map<std::string, int> before = Requests();
    const std::uint64_t allocations = testsupport::ProcessAllocations();
    Frames(30);
    const std::uint64_t made = testsupport::ProcessAllocations() - allocations;

    EXPECT_EQ(made, 0u);
    std::map<std::string, int> asked = Requests();
    for (auto& [what, count] : asked) count -= before.count(what) ? before.at(what) : 0;
    EXPECT_GE(asked["ironSource interstitial"], 2) << "the controller retries every 10 s offline";
    EXPECT_GE(asked["ironSource rewarded_video"], 4) << "the primary network retries every 5 s";
}

}  // namespace
