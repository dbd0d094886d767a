// The banner and MREC request stacks and the banner's network: the last request decides, a pop
// takes only its owner's latest request, the backup serves collapsible banners with the primary as
// fallback (and the other way round, online only), a primary banner 7 s old gives way at the next
// show, and height changes are announced once.
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "platform/engine/GameObject.h"

namespace {

using namespace adstest;

// Drives a controller over recording adapters and judges it by the calls they receive. Two game
// objects act as competing owners of requests. In the recorded calls, Top is 0, Bottom 1 and
// Center 2.
class BannerAppearanceTest : public AdsTest {
protected:
    // FakeController fills the adapter pointers of the base class, which is already constructed
    // when this initializer runs. The tests can therefore use primary and backup from their first
    // line.
    BannerAppearanceTest() : controller(FakeController()) {
        screenA = Engine().CreateGameObject("ScreenA");
        screenB = Engine().CreateGameObject("ScreenB");
    }
    // Looks only at the newest call, so a check shows what the controller did last, not whether it
    // did it once; Count serves for that. back() needs an element, hence the test for an empty
    // list.
    std::string LastCall(FakeAdapter& adapter) const {
        const auto calls = adapter.Calls();
        return calls.empty() ? "" : calls.back();
    }

    AdsMediationController& controller;
    engine::GameObject* screenA = nullptr;
    engine::GameObject* screenB = nullptr;
};

// Follows the stack through pushes and pops: A, then A and B, then A again, then two requests of
// A. The third and fourth arguments of a push must both be true for the banner to show, and the
// last one asks for a collapsible banner.
TEST_F(BannerAppearanceTest, TheLastRequestOnTheStackDecides) {
    controller.PushBannerAppearance(screenA, BannerPosition::Top, true, true, false);
    EXPECT_EQ(LastCall(*backup), "ShowBanner(0)") << "with collapsible banners on, the backup serves";
    controller.PushBannerAppearance(screenB, BannerPosition::Bottom, false, true, false);
    EXPECT_EQ(LastCall(*backup), "HideBanner");
    EXPECT_FALSE(controller.IsBannerShowing());
    controller.PopBannerAppearance(screenB, true);
    EXPECT_EQ(LastCall(*backup), "ShowBanner(0)") << "A's request is back on top";

    controller.PushBannerAppearance(screenA, BannerPosition::Bottom, true, true, true);
    EXPECT_EQ(LastCall(*backup), "ShowBanner(1,collapsible)");
    controller.PopBannerAppearance(screenA, true);
    EXPECT_EQ(controller.BannerAppearances().size(), 1u) << "one pop takes only the owner's latest request";
    EXPECT_EQ(LastCall(*backup), "ShowBanner(0)");
    // B has no request left, so the stack must keep A's single entry instead of losing whatever is
    // on top.
    controller.PopBannerAppearance(screenB, true);
    EXPECT_EQ(controller.BannerAppearances().size(), 1u);
    EXPECT_EQ(LastCall(*backup), "ShowBanner(0)")
        << "an owner without a request changes nothing but re-applies";

    // Here the third argument is true and the fourth false, the reverse of B's first request,
    // which hid the banner through the third.
    controller.PushBannerAppearance(screenB, BannerPosition::Top, true, false, false);
    EXPECT_EQ(LastCall(*backup), "HideBanner") << "a request that says banners should not show hides it";
    controller.ClearBannerAppearance();
    EXPECT_TRUE(controller.BannerAppearances().empty());
    EXPECT_EQ(primary->Count("ShowBanner(0)"), 0);
}

TEST_F(BannerAppearanceTest, WithCollapsibleBannersOffThePrimaryServesAndIsKeptWhenHidden) {
    // Has to come before the first push, since the setting decides which adapter that push
    // reaches.
    RemoteDefaults({{"collapsible_banner_enabled", false}});
    controller.PushBannerAppearance(screenA, BannerPosition::Bottom, true, true, false);
    EXPECT_EQ(LastCall(*primary), "ShowBanner(1)");
    // This empties the stack. The banner is hidden rather than destroyed, and the primary stays
    // the banner's network.
    controller.PopBannerAppearance(screenA, true);
    EXPECT_EQ(LastCall(*primary), "HideBanner");
    EXPECT_EQ(primary->Count("DestroyBanner"), 0);
    EXPECT_EQ(controller.BannerMediation(), controller.PrimaryMediation());
}

TEST_F(BannerAppearanceTest, APrimaryBannerSevenSecondsOldGivesWayToTheBackupAtTheNextShow) {
    // The fallback to the other network happens only online, so the connection is set before the
    // failure is reported.
    SetOnline(true);
    controller.ShowBanner(BannerPosition::Bottom, false);
    // Reported on the main thread, so the controller reacts within the call and the checks need no
    // frame in between.
    backup->BannerLoadFailed();
    EXPECT_EQ(LastCall(*backup), "DestroyBanner");
    EXPECT_EQ(LastCall(*primary), "ShowBanner(1)") << "the primary is the fallback";
    EXPECT_EQ(controller.BannerMediation(), controller.PrimaryMediation());
    // The banner's age starts at this load report, not at the show request before it.
    primary->BannerLoaded(131);

    Run(6);
    // Showing again at 6 s does not restart the age: one second later, 6 + 1 = 7, the banner is
    // dropped although it was shown a moment ago.
    controller.ShowBanner(BannerPosition::Bottom, false);
    EXPECT_EQ(primary->Count("DestroyBanner"), 0) << "6 s after its load the primary's banner stays";
    EXPECT_EQ(LastCall(*primary), "ShowBanner(1)");
    Run(1);
    controller.ShowBanner(BannerPosition::Bottom, false);
    EXPECT_EQ(primary->Count("DestroyBanner"), 1) << "at 7 s it is dropped";
    EXPECT_EQ(LastCall(*backup), "ShowBanner(1)");
    EXPECT_EQ(controller.BannerMediation(), controller.BackupMediation());

    // The primary failing in turn sends the banner back to the backup, without a collapsible request.
    backup->ClearCalls();
    // Starts a chain of two failures. The collapsible request goes to the backup, whose failure
    // passes it to the primary, and the primary's failure returns it. The last call must then be
    // ShowBanner(0), not ShowBanner(0,collapsible).
    controller.HideBanner();
    controller.ShowBanner(BannerPosition::Top, true);
    backup->BannerLoadFailed();
    primary->BannerLoadFailed();
    EXPECT_EQ(LastCall(*backup), "ShowBanner(0)");
}

TEST_F(BannerAppearanceTest, OfflineAFailedBannerStaysAwayUntilTheNextShow) {
    SetOnline(false);
    controller.ShowBanner(BannerPosition::Top, false);
    FromNetworkThread([&] { backup->BannerLoadFailed(); });
    // A report from another thread reaches the controller during a frame. Without this tick the
    // checks below would pass before the failure had been handled.
    Tick();
    EXPECT_EQ(primary->Count("ShowBanner(0)"), 0);
    EXPECT_EQ(controller.BannerMediation(), controller.BackupMediation());
}

TEST_F(BannerAppearanceTest, HeightChangesAreAnnouncedOnTheMainThreadOnce) {
    int changes = 0;
    controller.OnBannerHeightChanged.Subscribe([&] { ++changes; });
    FromNetworkThread([&] { backup->BannerLoaded(131); });
    // Still zero although the reporting thread has been joined: the announcement waits for the
    // next frame on the main thread.
    EXPECT_EQ(changes, 0);
    Tick();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller.BannerHeightInPixels(), 131);
    // Takes effect at once on the main thread, so the unchanged count comes from the equal height
    // and not from a pending frame.
    backup->BannerLoaded(131);
    EXPECT_EQ(changes, 1) << "the same height again is no change";
    int mrecChanges = 0;
    controller.OnMrecHeightChanged.Subscribe([&] { ++mrecChanges; });
    // Setting the current value again must stay silent, so the single change counted below belongs
    // to 500.
    controller.SetMrecHeightInPixels(controller.MrecHeightInPixels());
    controller.SetMrecHeightInPixels(500);
    EXPECT_EQ(mrecChanges, 1);
}

// The MREC stack follows the banner's rule that the top request decides, but here the primary
// serves while collapsible banners are left at their default.
TEST_F(BannerAppearanceTest, MrecsComeFromThePrimaryAndAHiddenRequestOnTopHidesThem) {
    controller.PushMrecAppearance(screenA, BannerPosition::Center, true, true);
    EXPECT_EQ(LastCall(*primary), "ShowMrec(2)");
    controller.PushMrecAppearance(screenB, BannerPosition::Center, false, true);
    EXPECT_EQ(LastCall(*primary), "HideMrec");
    controller.PopMrecAppearance(screenB, true);
    EXPECT_EQ(LastCall(*primary), "ShowMrec(2)");
    // A's visible request is still on the stack here, so clearing has to hide the MREC as well as
    // empty the stack.
    controller.ClearMrecAppearance();
    EXPECT_EQ(LastCall(*primary), "HideMrec");
    EXPECT_EQ(backup->Count("ShowMrec(2)"), 0);
}

}  // namespace
