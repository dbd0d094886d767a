// The placement bases over recording adapters: the interstitial interval rule, the ad-break overlay
// timed in real time, the rewarded decision (offline first), the app-open 2-second rule, and the
// banner and MREC placements' requests with the collapsible day rule.
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/services/DateTime.h"
#include "sdk/ads/BaseShowAoaController.h"
#include "sdk/ads/BaseShowHideBannerController.h"
#include "sdk/ads/BaseShowHideMrecController.h"
#include "sdk/ads/BaseShowInterstitialController.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "sdk/ads/NBLAdBreakPanel.h"
#include "sdk/services/NBLData.h"

namespace {

using namespace adstest;
using namespace NimbrelFoundation::Ads::Impl;
using NimbrelFoundation::Data::NBLData;

// Drives the placement bases through small subclasses that fix their policy hooks, and records
// what they report in one shared log. The fixture builds a placement on a game object, wires its
// listeners to the log that the hooks also write to, and so can compare the relative order of
// both. A test loads an ad in a recording adapter, shows the placement, raises the adapter's close
// or failure and steps the engine before it reads the log. The time of the last interstitial is
// static and is therefore reset around each test.
class Interstitial : public BaseShowInterstitialController {
public:
    // Must be set before the first Show, because the hooks dereference it without a check;
    // MakeInterstitial does so right after adding the component.
    std::vector<std::string>* log = nullptr;
    // Ten seconds puts the test's two moments on either side of the rule: 5 s after a close is too
    // early, 5 + 6 = 11 s is late enough.
    std::int64_t MinShowIntervalInSeconds() const override { return 10; }
    void OnPreAdsShowing() override { log->push_back("pre"); }
    void OnPostAdsShowing() override { log->push_back("post"); }
    void OnCannotShowAd() override { log->push_back("cannot"); }
};

// The hooks stay protected here because the base reaches them by virtual dispatch; the tests see
// them only through the log.
class Rewarded : public BaseShowRewardedController {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void OnPreAdsShowing() override { log->push_back("pre"); }
    void OnPostAdsShowing() override { log->push_back("post"); }
    void OnNoInternetConnection() override { log->push_back("offline"); }
};

// Always willing to show, so a skipped app-open ad must come from the base's own rules and not
// from this hook.
class Aoa : public BaseShowAoaController {
public:
    bool ShouldShowAoa() const override { return true; }
};

// Permits the banner unconditionally, which leaves the outcome to the enable flag, the MREC switch
// and the collapsible day rule.
class Banner : public BaseShowHideBannerController {
public:
    bool ShouldShowBanner() const override { return true; }
};

class Mrec : public BaseShowHideMrecController {
public:
    bool ShouldShowMrec() const override { return true; }
};

class PlacementControllersTest : public AdsTest {
protected:
    // Binds the controller once per test; the tests read its banner and MREC request lists through
    // this reference.
    PlacementControllersTest() : controller(FakeController()) {
        // Zero means no interstitial was shown yet, so the first Show of a test is not held back
        // by one closed in an earlier test.
        BaseShowInterstitialController::s_lastShown = 0;
        // Reports wait in a queue until this mark, so without it WillShow would find nothing right
        // after a Show.
        NimbrelFoundation::Firebase::FirebaseManager::Instance().MarkInitialized();
    }
    // The destructor also runs when an ASSERT ends a test early, so the landscape resolution and
    // the static time cannot leak into the next test.
    ~PlacementControllersTest() override {
        BaseShowInterstitialController::s_lastShown = 0;
        engine::Screen::SetResolution(engine::Screen::REFERENCE_WIDTH, engine::Screen::REFERENCE_HEIGHT);
    }

    // The finished listener writes to the same log as the hooks, which is what makes an order such
    // as pre, finished, post checkable. It captures the fixture, so it must not fire after the
    // fixture is gone.
    Interstitial& MakeInterstitial(bool adBreak) {
        auto* p = Engine().CreateGameObject("GameOver")->AddComponent<Interstitial>();
        p->log = &log;
        p->_placement = "level_fail";
        p->_showAdBreakPanel = adBreak;
        p->_onFinished.AddListener([this] { log.push_back("finished"); });
        return *p;
    }
    Rewarded& MakeRewarded() {
        auto* p = Engine().CreateGameObject("Hint")->AddComponent<Rewarded>();
        p->log = &log;
        p->_placement = "hint";
        p->_onRewardedAdsNotAvailable.AddListener([this] { log.push_back("not available"); });
        p->_onRewardedAdsStart.AddListener([this] { log.push_back("start"); });
        p->_onRewardedAdsFailedToShow.AddListener([this] { log.push_back("failed"); });
        // The flag tells whether the reward was earned; it is folded into the text so that one log
        // comparison covers both the order and the reward.
        p->_onRewardedAdsClosed.AddListener(
            [this](bool ok) { log.push_back(ok ? "closed:reward" : "closed"); });
        return *p;
    }
    // The parameters of the last will-show report of that name.
    std::vector<engine::AnalyticsParameter> WillShow(const std::string& event) const {
        // A later report of the same name overwrites an earlier one, and the result stays empty
        // when there was none. The app-open test uses that emptiness as proof that no report was
        // made.
        std::vector<engine::AnalyticsParameter> last;
        for (const auto& record : Analytics())
            if (record.name == event) last = record.parameters;
        return last;
    }
    // Both sides are texts: availability and connection are reported as "True" and "False", not as
    // booleans.
    static engine::AnalyticsParameter P(const char* name, const char* value) { return {name, value}; }

    AdsMediationController& controller;
    std::vector<std::string> log;
};

// Follows one placement through a close, a refusal inside the interval, a failed display and a
// refusal for lack of an ad. The close starts the interval and the failure does not, so the third
// request may follow the second at once.
TEST_F(PlacementControllersTest,
       ASecondInterstitialWithinTheIntervalFinishesAtOnceAndAFailedOneDoesNotCount) {
    Interstitial& placement = MakeInterstitial(false);
    // The ad is loaded in the backup adapter alone, which is why the report names admob as the
    // network.
    backup->InterstitialLoaded("admob");
    placement.Show();
    EXPECT_EQ(backup->Count("ShowInterstitial"), 1) << "the first interstitial of a run is never held back";
    EXPECT_EQ(
        WillShow("will_show_interstitial"),
        (std::vector<engine::AnalyticsParameter>{P("has_ads", "True"), P("network", "admob"),
                                                 P("placement", "level_fail"), P("has_internet", "True")}));
    backup->InterstitialClosed();
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "finished", "post"}));

    log.clear();
    // An ad is ready again, so the refusal that follows can only come from the interval.
    backup->InterstitialLoaded("admob");
    Run(5);
    placement.Show();
    // A refusal finishes the placement first and calls the cannot hook last, and has no "pre"
    // because no ad is about to cover the game.
    EXPECT_EQ(log, (std::vector<std::string>{"finished", "post", "cannot"}));
    EXPECT_EQ(backup->Count("ShowInterstitial"), 1);
    Run(6);
    log.clear();
    placement.Show();
    EXPECT_EQ(backup->Count("ShowInterstitial"), 2) << "11 s after the close the interval is over";
    backup->InterstitialDisplayFailed();
    Tick();
    // Here the display was already under way, so "pre" was sent and the cannot hook comes before
    // the finish, unlike in a refusal.
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "cannot", "finished", "post"}));
    backup->InterstitialLoaded("admob");
    placement.Show();
    EXPECT_EQ(backup->Count("ShowInterstitial"), 3) << "a failed display does not restart the interval";

    // No new ad is loaded after this failure, so the next Show is refused for lack of an ad
    // although the interval is long over.
    backup->InterstitialDisplayFailed();
    Tick();
    log.clear();
    placement.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"finished", "post", "cannot"}))
        << "nothing is loaded anywhere now";
    // The announcement is sent even though nothing can be shown, and carries the missing ad as
    // "False".
    EXPECT_EQ(WillShow("will_show_interstitial").front(), P("has_ads", "False"));
}

// Checks that the overlay delays the ad request by real time. The loop runs portrait first,
// because the resolution is changed for the second pass and put back only by the fixture's
// destructor.
TEST_F(PlacementControllersTest, TheAdBreakOverlayStaysSevenTenthsOfARealSecondAlsoWithTheGameStopped) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        if (landscape) engine::Screen::SetResolution(1920, 1080);
        // The first pass closed an ad moments ago; without this reset the second Show would fall
        // inside the 10-second interval.
        BaseShowInterstitialController::s_lastShown = 0;
        backup->ClearCalls();
        Interstitial& placement = MakeInterstitial(true);
        backup->InterstitialLoaded("admob");
        // With the scale at zero game time stands still, so a wait counted in game time would not
        // end and the ad would not be asked for.
        engine::Time::SetTimeScale(0);
        placement.Show();
        NBLAdBreakPanel* panel = NBLAdBreakPanel::s_Instance.Get();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameObject()->name, landscape ? "NBLAdBreakLandscape" : "NBLAdBreakPortrait");
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        // 0.68 s is just short of the 0.7 s wait, so no request may exist yet; the single step
        // after it completes the wait.
        Run(0.68);
        EXPECT_EQ(backup->Count("ShowInterstitial"), 0);
        Tick();
        EXPECT_EQ(backup->Count("ShowInterstitial"), 1);
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "hidden in the step the ad is asked for";
        backup->InterstitialClosed();
        Tick();
        engine::Time::SetTimeScale(1);
        // The overlay is made once and its orientation judged only then: a new one for the next case.
        NBLAdBreakPanel::Show();
        EXPECT_EQ(NBLAdBreakPanel::s_Instance.Get(), panel);
        // The destroy needs the following step to take effect; otherwise the landscape pass would
        // find the portrait panel again.
        Destroy(panel->gameObject());
        Tick();
    }
}

// Shows that the connection decides before the loaded video does. The announcement still goes out
// offline with has_ads "True", while the adapter receives no show request.
TEST_F(PlacementControllersTest, RewardedOfflineIsNotAvailableEvenWithAVideoLoaded) {
    Rewarded& placement = MakeRewarded();
    primary->RewardedLoaded("ironSource");
    SetOnline(false);
    placement.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"not available", "post", "offline"}));
    EXPECT_EQ(WillShow("will_show_rewarded").front(), P("has_ads", "True"));
    EXPECT_EQ(primary->Count("ShowRewardedAds"), 0);

    SetOnline(true);
    log.clear();
    placement.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "start"}));
    // The success comes before the close and is not logged by itself; it surfaces as the flag of
    // the closed event once the ad is gone.
    primary->RewardedSuccess();
    primary->RewardedClosed();
    Run(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "start", "closed:reward", "post"}));
}

// Checks both reasons for skipping an app-open ad, another ad on screen and one closed less than
// two seconds ago, and that the closed event fires in both cases so that a waiting caller can go
// on.
TEST_F(PlacementControllersTest, AnAppOpenAdWaitsTwoSecondsAfterAFullScreenAdClosed) {
    auto* placement = Engine().CreateGameObject("Loading")->AddComponent<Aoa>();
    placement->_placement = "loading";
    int closed = 0;
    placement->_onAdClosed.AddListener([&] { ++closed; });
    backup->AoaLoaded();
    primary->RewardedLoaded("ironSource");
    // Goes straight to the controller to put a full-screen ad up; no rewarded placement is needed
    // to block the app-open ad.
    controller.ShowRewardedAds("hint", nullptr, nullptr);
    placement->ShowIfAvailable();
    EXPECT_EQ(closed, 1) << "not while another full-screen ad is up";
    const std::int64_t closedAt = _now.load();
    primary->RewardedClosed();
    Run(0.1);
    // The clock is set to absolute values counted from closedAt, so the steps of Run do not shift
    // the boundary: 1999 ms is refused and 2000 ms is accepted.
    SetNow(closedAt + 1999);
    placement->ShowIfAvailable();
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(WillShow("will_show_aoa").empty()) << "skipped without a report";
    SetNow(closedAt + 2000);
    placement->ShowIfAvailable();
    EXPECT_EQ(backup->Count("ShowAoa"), 1);
    EXPECT_EQ(WillShow("will_show_aoa"), (std::vector<engine::AnalyticsParameter>{
                                             P("has_ads", "True"), P("network", "admob"),
                                             P("placement", "loading"), P("has_internet", "True")}));
    // A real show holds the closed event back until the ad closes, so the count stays at 2 here
    // and reaches 3 after AoaClosed.
    EXPECT_EQ(closed, 2);
    backup->AoaClosed();
    Tick();
    EXPECT_EQ(closed, 3);
}

// Both requests exist whichever way the switch stands; what changes is which of the two is marked
// as shown.
TEST_F(PlacementControllersTest, ABannerStandsInForItsObjectsMrecWhileMrecsAreOff) {
    for (bool mrecEnabled : {false, true}) {
        SCOPED_TRACE(mrecEnabled ? "MRECs on" : "MRECs off");
        RemoteDefaults({{"mrec_enabled", mrecEnabled}});
        ASSERT_EQ(NBLData::MrecEnabled(), mrecEnabled);
        engine::GameObject* screen = Engine().CreateGameObject("Menu");
        // The object is inactive while its components are added, so the flags below are set before
        // enabling acts on them.
        screen->SetActive(false);
        auto* mrec = screen->AddComponent<Mrec>();
        mrec->_showOnEnabled = true;
        auto* banner = screen->AddComponent<Banner>();
        // The banner does not ask to be shown by itself, so a shown banner with MRECs off must be
        // due to the MREC component on the same object.
        banner->_showOnEnabled = false;
        screen->SetActive(true);
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(controller.BannerAppearances().empty());
        EXPECT_EQ(controller.BannerAppearances().back().isShown, !mrecEnabled);
        EXPECT_EQ(controller.MrecAppearances().back().isShown, mrecEnabled);
        screen->SetActive(false);
        EXPECT_TRUE(controller.BannerAppearances().empty());
        EXPECT_TRUE(controller.MrecAppearances().empty());
    }
}

// The newest request decides. The popup's hidden request covers the menu's shown one, and once the
// popup is disabled the menu's request applies again without the menu being touched.
TEST_F(PlacementControllersTest, AHiddenMrecRequestOnTopHidesTheMrecsOfTheScreensBelow) {
    engine::GameObject* menu = Engine().CreateGameObject("Menu");
    menu->SetActive(false);
    menu->AddComponent<Mrec>()->_showOnEnabled = true;
    menu->SetActive(true);
    EXPECT_EQ(primary->Calls().back(), "ShowMrec(2)");
    engine::GameObject* popup = Engine().CreateGameObject("Popup");
    popup->SetActive(false);
    popup->AddComponent<InternalHideMrecController>();
    popup->SetActive(true);
    EXPECT_EQ(primary->Calls().back(), "HideMrec");
    popup->SetActive(false);
    EXPECT_EQ(primary->Calls().back(), "ShowMrec(2)");
}

// The configured day itself counts: with 2 configured, days 0 and 1 give a plain banner, days 2
// and 9 a collapsible one.
TEST_F(PlacementControllersTest, ACollapsibleBannerIsAskedForFromTheConfiguredDayAfterTheFirstOpen) {
    RemoteDefaults({{"enable_collapsible_banner_from_day", std::int64_t{2}}});
    struct Day {
        int daysSinceFirstOpen;
        bool collapsible;
    };
    for (const Day day : {Day{0, false}, Day{1, false}, Day{2, true}, Day{9, true}}) {
        SCOPED_TRACE(day.daysSinceFirstOpen);
        NBLData::SetFirstOpenDate(engine::DateTime::Now().AddDays(-day.daysSinceFirstOpen));
        engine::GameObject* screen = Engine().CreateGameObject("Screen");
        screen->SetActive(false);
        auto* banner = screen->AddComponent<Banner>();
        // On in each case, so the day rule alone can withhold the collapsible form.
        banner->_showCollapsible = true;
        // Read while the object is still inactive, so the decision does not depend on the banner
        // being enabled.
        EXPECT_EQ(banner->ShowCollapsible(), day.collapsible);
        screen->SetActive(true);
        EXPECT_EQ(controller.BannerAppearances().back().showCollapsibleBanner, day.collapsible);
        // Withdraws the request, so the next pass starts from an empty list and back() cannot
        // return this banner's entry.
        banner->ForceHideBanner();
        EXPECT_TRUE(controller.BannerAppearances().empty());
        Destroy(screen);
    }
}

}  // namespace
