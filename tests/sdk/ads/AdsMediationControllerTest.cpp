// The mediation controller without networks: found or created once and kept across scenes,
// nothing available, a show request failing at once.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/ads/AdsMediationController.h"
#include "support/TempDir.h"

namespace {

using NimbrelFoundation::Ads::AdsMediationController;

class AdsMediationControllerTest : public ::testing::Test {
protected:
    testsupport::TempDir assets;
    engine::Engine eng{engine::EngineConfig{assets.path()}};
};

TEST_F(AdsMediationControllerTest, MediationControllerIsCreatedOnceAndSurvivesSceneLoads) {
    assets.Write("scenes/Empty.json", R"({"name": "Empty", "objects": []})");
    AdsMediationController* mediation = AdsMediationController::Instance();
    ASSERT_NE(mediation, nullptr);
    EXPECT_EQ(mediation->gameObject()->name, "AdsMediationController");
    EXPECT_FALSE(mediation->IsRewardedAvailable());
    EXPECT_EQ(mediation->LoadedRewardedNetwork(), "none");
    ASSERT_TRUE(eng.LoadSceneNow("Empty"));
    eng.Frame(1.0f / 60);
    EXPECT_EQ(AdsMediationController::Instance(), mediation);
    EXPECT_EQ(engine::FindObjectsOfType<AdsMediationController>().size(), 1u);
}

TEST_F(AdsMediationControllerTest, MediationControllerPlacedInASceneIsTheOneFound) {
    auto* placed = eng.CreateGameObject("Ads")->AddComponent<AdsMediationController>();
    EXPECT_EQ(AdsMediationController::Instance(), placed);
}

TEST_F(AdsMediationControllerTest, AShowRequestWithNothingLoadedFailsAtOnce) {
    int failed = 0, finished = 0;
    AdsMediationController::Instance()->ShowRewardedAds(
        "skip_level", [&] { ++failed; }, [&](bool) { ++finished; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
}

}  // namespace
