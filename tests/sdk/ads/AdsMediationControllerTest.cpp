// The mediation controller over recording adapters: one controller for the run, the retry delays
// online and offline, the backup's precedence and the reported network, rewarded results however
// the network orders its reports and from whichever thread, one full-screen request at a time,
// the start-up loads with the in-app switches, the watchdog, app-open shows and the consent flow.
#include <gtest/gtest.h>

#include <optional>

#include "AdsTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AdScreen.h"
#include "platform/services/ConsentService.h"
#include "sdk/services/NBLData.h"

namespace {

using namespace adstest;
using NimbrelFoundation::Data::NBLData;

using AdsMediationControllerTest = AdsTest;

// Puts recording adapters in the primary, backup and Yandex places, plays the network's reports by
// hand and checks which calls the controller makes in answer. FakeController builds the controller
// with those adapters; tests then call it as the game would and advance time with Tick or Run.
// Reports may come from a network thread, where the controller's flags change at once, while the
// caller's callbacks wait for a frame on the main thread. Remote switches and consent settings are
// put in place before the controller is made. Two parameterised groups cover the orders of
// rewarded reports and the outcomes of the consent flow.
TEST_F(AdsMediationControllerTest, OneControllerIsMadeAndKeptAcrossScenes) {
    _assets.Write("scenes/Empty.json", R"({"name": "Empty", "objects": []})");
    // The old engine is destroyed first. Assigning directly would construct the new one while the
    // old still existed.
    _engine.reset();
    _engine = std::make_unique<engine::Engine>(engine::EngineConfig{_assets.path()});
    engine::Engine& scenes = Engine();
    AdsMediationController& controller = FakeController();
    EXPECT_EQ(controller.gameObject()->name, "AdsMediationController");
    EXPECT_EQ(primary->Calls().front(), "Init");
    EXPECT_EQ(backup->Calls().front(), "Init");
    EXPECT_EQ(yandex->Calls().front(), "Init");
    // Loading another scene must leave the controller alive at the same address, since callers
    // reach it through Instance().
    ASSERT_TRUE(scenes.LoadSceneNow("Empty"));
    scenes.Frame(FRAME);
    EXPECT_EQ(AdsMediationController::Instance(), &controller);
    EXPECT_EQ(engine::FindObjectsOfType<AdsMediationController>().size(), 1u);
    // A second one placed later removes itself and leaves the networks to the first.
    scenes.CreateGameObject("Another")->AddComponent<AdsMediationController>();
    // The duplicate gets a frame to remove itself. The primary's Init count must stay at 1, or the
    // networks would have been started twice.
    scenes.Frame(FRAME);
    EXPECT_EQ(engine::FindObjectsOfType<AdsMediationController>().size(), 1u);
    EXPECT_EQ(primary->Count("Init"), 1);
}

TEST_F(AdsMediationControllerTest, FailedLoadsAreRetriedAfterTwoFourEightSecondsAndTenWhileOffline) {
    SetOnline(true);
    AdsMediationController& controller = FakeController();
    controller.LoadInterstitial();
    // Reports one failure and returns the seconds until the next load call. It compares the number
    // of recorded loads, so it can be used repeatedly, and the 40 s limit ends the wait if no
    // retry comes.
    auto failAndWait = [&](bool fromNetwork) {
        const size_t before = primary->Times("LoadInterstitial").size();
        const double failedAt = Now();
        if (fromNetwork)
            FromNetworkThread([&] { primary->InterstitialLoadFailed(); });
        else
            primary->InterstitialLoadFailed();
        EXPECT_TRUE(RunUntil([&] { return primary->Times("LoadInterstitial").size() > before; }, 40));
        return Now() - failedAt;
    };
    // Retries are noticed on whole frames, and a report from another thread can take one more to
    // arrive.
    const double tolerance = 2.5 * FRAME;
    EXPECT_NEAR(failAndWait(false), 2, tolerance);
    EXPECT_NEAR(failAndWait(true), 4, tolerance);
    EXPECT_NEAR(failAndWait(false), 8, tolerance);
    primary->InterstitialLoaded("ironSource");
    EXPECT_NEAR(failAndWait(false), 2, tolerance) << "a load that succeeds starts the count again";
    SetOnline(false);
    // These are the second and third failures in a row, which online would wait 4 and 8 s. Offline
    // the delay is a flat 10 s whatever the count.
    EXPECT_NEAR(failAndWait(false), 10, tolerance);
    EXPECT_NEAR(failAndWait(true), 10, tolerance);
}

TEST_F(AdsMediationControllerTest, TheBackupsInterstitialIsShownFirstAndItsNetworkReported) {
    AdsMediationController& controller = FakeController();
    // The primary loads first, so the switch to "admob" below comes from the backup's precedence
    // and not from the order of loading.
    primary->InterstitialLoaded("unity");
    EXPECT_EQ(controller.LoadedInterstitialNetwork(), "unity");
    backup->InterstitialLoaded("admob");
    EXPECT_EQ(controller.LoadedInterstitialNetwork(), "admob");

    std::vector<bool> finished;
    controller.ShowInterstitial("level_fail", [&](bool ok) { finished.push_back(ok); });
    EXPECT_EQ(backup->Count("ShowInterstitial"), 1);
    EXPECT_EQ(primary->Count("ShowInterstitial"), 0);
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    // Clears the record so that the load counted further down can only be the one that follows the
    // close.
    backup->ClearCalls();
    // The flag and the time of the last ad change on the reporting thread itself, so they are
    // right before any frame has run. Just the callback waits for Tick.
    FromNetworkThread([&] { backup->InterstitialClosed(); });
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_EQ(AdsMediationController::LastFullscreenAdsShown(), _now.load());
    EXPECT_TRUE(finished.empty()) << "the caller hears on the main thread";
    Tick();
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_EQ(backup->Count("LoadInterstitial"), 1) << "the backup reloads while its switch is on";
    // The backup's ad has been used up and its reload has not been answered, so the primary's ad,
    // still loaded, is the one reported.
    EXPECT_EQ(controller.LoadedInterstitialNetwork(), "unity");

    // Nothing loaded anywhere: the primary is asked anyway and its failure ends the request.
    primary->interstitial = false;
    controller.ShowInterstitial("level_fail", [&](bool ok) { finished.push_back(ok); });
    // With no ad loaded the full-screen flag stays down even though the primary has been asked, so
    // a request that is bound to fail does not block others.
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_EQ(primary->Count("ShowInterstitial"), 1);
    primary->InterstitialDisplayFailed();
    // This failure is reported on the main thread, so the callback comes during the report and
    // needs no Tick.
    EXPECT_EQ(finished, (std::vector<bool>{true, false}));
}

// One sequence of network reports and the results the caller should get. The reports are played in
// order without a frame between them, from a network thread or from the main one.
struct RewardedCase {
    const char* label;
    std::vector<std::string> reports;
    bool fromNetwork;
    std::vector<std::string> expected;
};

class RewardedResultTest : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedResultTest, TheResultFollowsTheRewardReportedUpToTheFrameOfTheClose) {
    AdsMediationController& controller = FakeController();
    primary->RewardedLoaded("ironSource");
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> results;
    // Noted inside the callbacks and checked at the end, so one call from a wrong thread is
    // remembered even if later ones are right.
    bool offMain = false;
    controller.ShowRewardedAds(
        "hint",
        [&] {
            offMain = offMain || std::this_thread::get_id() != main;
            results.push_back("failed");
        },
        [&](bool rewarded) {
            offMain = offMain || std::this_thread::get_id() != main;
            results.push_back(rewarded ? "rewarded" : "not rewarded");
        });
    auto report = [&] {
        for (const std::string& r : GetParam().reports) {
            if (r == "success") primary->RewardedSuccess();
            if (r == "closed") primary->RewardedClosed();
            if (r == "failed") primary->RewardedDisplayFailed();
        }
    };
    if (GetParam().fromNetwork)
        FromNetworkThread(report);
    else
        report();
    // The result is decided on a frame after the close and not inside the close report, which is
    // how a reward that arrives just after it still counts.
    Run(0.2);
    // Comparing the whole list also catches a second callback: a request ends in exactly one
    // result.
    EXPECT_EQ(results, GetParam().expected);
    EXPECT_FALSE(offMain);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
}

// In the close-then-reward cases the reward comes second but before the next frame, so the result
// is "rewarded". In ReportedTwice the first close settles the request, and the second close and
// the failure add nothing. Labels become test names, so they hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Orders, RewardedResultTest,
    ::testing::Values(RewardedCase{"RewardThenClose", {"success", "closed"}, true, {"rewarded"}},
                      RewardedCase{"CloseThenRewardSameFrame", {"closed", "success"}, false, {"rewarded"}},
                      RewardedCase{
                          "CloseThenRewardFromTheNetwork", {"closed", "success"}, true, {"rewarded"}},
                      RewardedCase{"ClosedWithoutReward", {"closed"}, true, {"not rewarded"}},
                      RewardedCase{"DisplayFailed", {"failed"}, true, {"failed"}},
                      RewardedCase{"ReportedTwice", {"closed", "closed", "failed"}, false, {"not rewarded"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdsMediationControllerTest, AFullScreenRequestWhileAnotherIsUnderWayFailsAtOnce) {
    AdsMediationController& controller = FakeController();
    primary->RewardedLoaded("ironSource");
    // The backup has an interstitial ready, so its refusal below is due to the rewarded ad under
    // way and not to a lack of ads.
    backup->InterstitialLoaded("admob");
    std::vector<std::string> results;
    controller.ShowRewardedAds(
        "hint", [&] { results.push_back("first failed"); }, [&](bool) { results.push_back("first closed"); });
    controller.ShowRewardedAds(
        "skip", [&] { results.push_back("second failed"); },
        [&](bool) { results.push_back("second closed"); });
    controller.ShowInterstitial("level_fail",
                                [&](bool ok) { results.push_back(ok ? "inter ok" : "inter refused"); });
    // Checked before any tick: both refusals come inside the calls themselves, and the first
    // request has heard nothing yet.
    EXPECT_EQ(results, (std::vector<std::string>{"second failed", "inter refused"}));
    EXPECT_EQ(backup->Count("ShowInterstitial"), 0);
    // The refused requests must not have replaced the first one's callbacks, so its close still
    // reaches its own caller.
    primary->RewardedClosed();
    Run(0.1);
    EXPECT_EQ(results.back(), "first closed");
}

TEST_F(AdsMediationControllerTest, WithRemoteValuesNeverFetchedTheBackupLoadsAndYandexIsNotAsked) {
    AdsMediationController& controller = FakeController();
    controller.InitRewardedAds();
    controller.InitInterstitial();
    controller.InitAoa();
    // Stops between the backup's loads at 5 s and the primary's at 6 s, so that each step can be
    // seen by itself.
    Run(5.5);
    EXPECT_EQ(backup->Count("LoadInterstitial"), 1) << "after the 5 s wait for the runtime data";
    EXPECT_EQ(backup->Count("LoadRewardedAds"), 1);
    EXPECT_EQ(primary->Count("LoadInterstitial"), 0) << "the primary loads a second later";
    Run(1);
    EXPECT_EQ(primary->Count("LoadInterstitial"), 1);
    EXPECT_EQ(primary->Count("LoadRewardedAds"), 1);
    // Now 11.5 s in, past the 5 + 5 = 10 s at which the app-open load goes ahead without remote
    // values. Yandex has been initialised for app-open ads by then but gets no load.
    Run(5);
    EXPECT_EQ(backup->Count("LoadAoa"), 1) << "after 5 s more without remote values";
    EXPECT_EQ(yandex->Count("LoadAoa"), 0);
    EXPECT_EQ(yandex->Count("InitAoa"), 1);
}

TEST_F(AdsMediationControllerTest, WithBothAppOpenSwitchesOffOnlyThePrimaryIsAsked) {
    RemoteDefaults({{"nbl_admob_aoa_enabled", false}, {"nbl_yandex_aoa_enabled", false}});
    AdsMediationController& controller = FakeController();
    controller.InitAoa();
    // Longer than the two 5 s waits together, so a load held back by either of them would have
    // gone out.
    Run(11);
    EXPECT_EQ(primary->Count("LoadAoa"), 1);
    EXPECT_EQ(backup->Count("LoadAoa") + yandex->Count("LoadAoa"), 0);
    EXPECT_FALSE(controller.IsAoaAvailable());

    // An app-open request with nothing to show ends at once.
    int closed = 0;
    controller.ShowAoa("return", [&] { ++closed; });
    // The callback runs inside ShowAoa, so a caller waiting for the ad to end is not left hanging.
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsMediationControllerTest, AppOpenAdsComeFromTheFirstNetworkWithOneAndReloadAfterClosing) {
    RemoteDefaults({{"nbl_yandex_aoa_enabled", true}});
    AdsMediationController& controller = FakeController();
    yandex->AoaLoaded();
    EXPECT_EQ(controller.LoadedAoaNetwork(), "yandex");
    int closed = 0;
    controller.ShowAoa("loading", [&] { ++closed; });
    EXPECT_EQ(yandex->Count("ShowAoa"), 1);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing()) << "app-open ads set no full-screen flag";
    // Closing reloads the backup as well as Yandex, although the ad shown was Yandex's.
    FromNetworkThread([&] { yandex->AoaClosed(); });
    Tick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(yandex->Count("LoadAoa"), 1);
    EXPECT_EQ(backup->Count("LoadAoa"), 1);

    // The retry after one network's failure asks the backup again too, which makes its second
    // load.
    yandex->AoaLoadFailed();
    EXPECT_TRUE(RunUntil([&] { return backup->Count("LoadAoa") == 2; }, 3)) << "2 s after the first failure";
}

TEST_F(AdsMediationControllerTest, TheWatchdogRestartsAStalledLoadButNotAnOutstandingOne) {
    AdsMediationController& controller = FakeController();
    // One tick lets the new controller begin its frame updates before the loads, so their age and
    // the watchdog's clock start almost together.
    Tick();
    controller.LoadInterstitial();
    primary->InterstitialLoaded("ironSource");
    // The ad disappears without a close or a failure report. No retry is scheduled for that, which
    // leaves the watchdog as the one to notice it.
    primary->interstitial = false;  // the ad expired
    controller.LoadRewardedAds();   // never answered
    // Quarter-second steps keep 90 s of simulated time cheap and are still fine enough to stop
    // either side of the 45 s check.
    const float dt = 0.25f;
    Run(44.5, dt);
    EXPECT_EQ(primary->Count("LoadInterstitial"), 1);
    Run(1, dt);
    EXPECT_EQ(primary->Count("LoadInterstitial"), 1) << "the first check at 45 s finds the load 45 s old";
    // The second check comes at 90 s and finds the interstitial load 90 s old, over the 60 s
    // limit, with no ad available. The rewarded load is as old but still unanswered, and a second
    // request on top of it is avoided.
    Run(45, dt);
    EXPECT_EQ(primary->Count("LoadInterstitial"), 2) << "at 90 s it is over 60 s old";
    EXPECT_EQ(primary->Count("LoadRewardedAds"), 1) << "an outstanding rewarded load is left alone";
}

TEST_F(AdsMediationControllerTest, PausingTheAppPausesTheBackupsBannerRefresh) {
    FakeController();
    // Goes through the engine's own pause switch, so it also covers the way the notice reaches the
    // controller and the mediation service.
    Engine().SetApplicationPaused(true);
    Engine().SetApplicationPaused(false);
    EXPECT_EQ(backup->Count("PauseBannerAutoRefresh"), 1);
    EXPECT_EQ(backup->Count("ResumeBannerAutoRefresh"), 1);
    EXPECT_FALSE(engine::MediationNetworkService::Instance().IsApplicationPaused());
}

// The stored flags and service settings a consent run starts from, and what should hold after it:
// whether a form appeared, whether it is remembered as shown, and whether an error was logged.
struct ConsentCase {
    const char* label;
    bool alreadyShowed;
    bool eligible;
    engine::ConsentConfig consent;
    bool formShown;
    bool storedAfter;
    bool errorLogged;
};

class ConsentFlowTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentFlowTest, TheFlowFinishesOnceAndRemembersOnlyASuccessfulForm) {
    const ConsentCase& c = GetParam();
    engine::ServicesConfig config;
    config.consent = c.consent;
    engine::ServicesConfig::SetCurrent(config);
    // Both flags are stored values, so each case sets them itself and does not depend on what an
    // earlier one left behind.
    NBLData::SetPopupConsentShowed(c.alreadyShowed);
    NBLData::SetEligibleToShowAds(c.eligible);
    AdsMediationController& controller = FakeController();
    // Capture starts once the controller exists, so messages from building it do not count as
    // errors of the flow.
    engine::LogCapture log;
    int finished = 0;
    bool formSeen = false;
    controller.StartConsentProgress([&] { ++finished; });
    // Runs all 200 ticks without stopping at the first finish, so a second callback would be
    // counted. The form is on screen for part of the time only, so it is looked for on each tick.
    for (int i = 0; i < 200; ++i) {
        Tick();
        formSeen = formSeen || engine::AdScreen::IsShowingConsentForm();
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(formSeen, c.formShown);
    EXPECT_EQ(NBLData::PopupConsentShowed(), c.storedAfter);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.errorLogged);
}

// A region that needs no form still ends up remembered as done. A failed update or form logs an
// error and stores nothing, so the stored flag does not suppress the question next time. In all
// six cases the flow still calls back once, so start-up can go on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentFlowTest,
    ::testing::Values(ConsentCase{"AskedBefore", true, true, {true, "", ""}, false, true, false},
                      ConsentCase{"NotEligible", false, false, {true, "", ""}, false, false, false},
                      ConsentCase{"RegionRequiresIt", false, true, {true, "", ""}, true, true, false},
                      ConsentCase{"RegionDoesNotRequireIt", false, true, {false, "", ""}, false, true, false},
                      ConsentCase{"UpdateFails", false, true, {true, "service down", ""}, false, false, true},
                      ConsentCase{"FormFails", false, true, {true, "", "no form"}, false, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
