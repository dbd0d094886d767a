// The game's placement policies: the interstitial interval read from remote configuration on every
// show, and the app-open ad on returning to the app after ten seconds away.
#include <gtest/gtest.h>

#include "game/shell/GoogleMobileAdsDemoScript.h"
#include "game/shell/ShellTypes.h"
#include "game/shell/ShowAoaController.h"
#include "game/shell/ShowInterstitialController.h"
#include "platform/engine/GameObject.h"
#include "sdk/ads/AdsTest.h"
#include "sdk/services/RemoteConfigManager.h"

namespace {

using namespace adstest;

// Runs the game's ad placements over the controller from FakeController; the tests raise network
// events on the backup and count the shows that reach it.
class AdPlacementsTest : public AdsTest {
protected:
    AdPlacementsTest() : controller(FakeController()) {
        RegisterShellTypes();
        RemoteConfigManager::InitializeRemoteConfig();
        // This time is static, so a show in one test would hold back the next one; it is reset at
        // both ends.
        ShowInterstitialController::s_lastShown = 0;
    }
    ~AdPlacementsTest() override { ShowInterstitialController::s_lastShown = 0; }

    AdsMediationController& controller;
};

TEST_F(AdPlacementsTest, TheInterstitialIntervalIsTheRemoteValueOfTheMoment) {
    auto* placement = Engine().CreateGameObject("GameOver")->AddComponent<ShowInterstitialController>();
    placement->_showAdBreakPanel = false;
    EXPECT_EQ(placement->MinShowIntervalInSeconds(), 10) << "the game's default";
    backup->InterstitialLoaded("admob");
    placement->Show();
    backup->InterstitialClosed();
    Tick();
    // A second ad is ready, so the interval alone can refuse the next show: 3 s have passed and 10
    // are required.
    backup->InterstitialLoaded("admob");
    Run(3);
    placement->Show();
    EXPECT_EQ(backup->Count("ShowInterstitial"), 1);
    RemoteDefaults({{"interstitial_interval_seconds", std::int64_t{2}}});
    EXPECT_EQ(placement->MinShowIntervalInSeconds(), 2);
    // No time has run since the refusal. The same 3 s now exceed the new interval of 2, which
    // shows that the value is read at each show.
    placement->Show();
    EXPECT_EQ(backup->Count("ShowInterstitial"), 2);
}

TEST_F(AdPlacementsTest, ComingBackAfterTenSecondsAwayShowsAnAppOpenAd) {
    engine::GameObject* object = Engine().CreateGameObject("ReturnAds");
    auto* aoa = object->AddComponent<ShowAoaController>();
    aoa->_placement = "return_to_app";
    auto* script = object->AddComponent<GoogleMobileAdsDemoScript>();
    script->showAoaController = aoa;
    // One loaded ad serves both cases, because the shorter absence shows none and leaves it for
    // the next.
    backup->AoaLoaded();
    struct Away {
        double seconds;
        int shows;
    };
    // The two absences sit on either side of the limit, and exactly ten seconds already counts.
    for (const Away away : {Away{9.9, 0}, Away{10.0, 1}}) {
        SCOPED_TRACE(away.seconds);
        // The backup's count carries over between cases, so each compares the difference.
        const int before = backup->Count("ShowAoa");
        Engine().SetApplicationPaused(true);
        Run(away.seconds);
        Engine().SetApplicationPaused(false);
        EXPECT_EQ(backup->Count("ShowAoa") - before, away.shows);
        EXPECT_NEAR(script->timeOpenApp - script->timeStartUp, away.seconds, FRAME);
    }
    EXPECT_EQ(backup->CurrentAoaPlacement(), "return_to_app");
}

}  // namespace
