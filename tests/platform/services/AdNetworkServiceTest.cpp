// The stand-in ad networks: their settings in services.json, loads that answer after their latency
// on the network's own thread, full-screen ads on the ad screen with their countdown, reward, pause
// and close rules, exactly one outcome per show request, banner views at their places and sizes,
// the primary network's classic interface, and the consent service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestFolder.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::services_test {
namespace {

// 1/64 is a power of two, so a float holds it exactly and adding up frames brings no rounding:
// half a second is precisely 32 frames.
constexpr float FRAME = 1.0f / 64.0f;

// Drives a whole engine frame by frame while the networks answer loads on their own threads. The
// usual path of a test is Configure, then Loaded to get an ad id, then Show with the callbacks
// from Recording, then Step or Seconds to let the ad run, and at last a check of the texts
// gathered in Outcomes.
class AdNetworkServiceTest : public ServicesTest {
protected:
    // The density is fixed at 420 dpi so that banner sizes in pixels can be worked out by hand:
    // one dp is 420 / 160 = 2.625 pixels.
    AdNetworkServiceTest() {
        SetOnline(true);
        Device::SetDpi(420);
        eng = std::make_unique<Engine>(EngineConfig{INKWARD_SOURCE_DIR "/assets"});
        AdNetworkService::Attach();
    }
    // The networks must be idle before the engine goes, so that no work of theirs is still running
    // while it is torn down. Time scale and density are global and outlive the fixture; a test
    // that stops while an ad holds time at 0 would otherwise pass that on to the next one.
    ~AdNetworkServiceTest() override {
        AdNetworkService::WaitIdle();
        eng.reset();
        Time::SetTimeScale(1);
        Device::SetDpi(0);
    }

    // Waiting before the frame lets answers already under way arrive first, and waiting after it
    // completes what the frame itself set off. The test can then read variables that callbacks
    // write on a network's thread without racing them.
    void Step(float dt = FRAME) {
        AdNetworkService::WaitIdle();
        eng->Frame(dt);
        AdNetworkService::WaitIdle();
    }
    // Rounds to the nearest whole frame, so the time that passes can differ from the request by up
    // to half a frame: 0.45 s is 28.8 frames and runs 29, which is 0.453 s.
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5); ++i) Step();
    }
    // Replaces the whole current configuration, not just the networks named. A network left out of
    // the JSON goes back to its defaults, so a second call in one test also undoes the first.
    static void Configure(const nlohmann::json& networks, bool adsFill = true) {
        ServicesConfig config;
        config.adsFill = adsFill;
        config.adNetworks = ReadAdNetworkConfigs(networks, "test");
        ServicesConfig::SetCurrent(config);
    }
    static AdNetworkService& Net(const std::string& name = "admob") { return AdNetworkService::Get(name); }

    // Loads and waits for the answer.
    AdLoadResult Loaded(AdFormat format, const std::string& network = "admob") {
        std::optional<AdLoadResult> result;
        Net(network).Load(format, "unit-1", [&](const AdLoadResult& r) { result = r; });
        // 400 frames are 6.25 s of engine time. The bound makes a load that never answers fail the
        // test instead of hanging it.
        for (int i = 0; i < 400 && !result; ++i) Step();
        // An ASSERT cannot be used here because it returns without a value; the empty result below
        // stands in when no answer came.
        EXPECT_TRUE(result.has_value());
        return result.value_or(AdLoadResult{});
    }

    // What a show request reported, in order.
    struct Outcomes {
        // Plain texts in the order of arrival, so one comparison checks which callbacks ran, how
        // often and in what order.
        std::vector<std::string> events;
        std::optional<AdImpression> impression;
    };
    // The callbacks keep a reference to the outcomes, so the Outcomes object must live until the
    // show request has ended.
    static AdShowCallbacks Recording(Outcomes& o) {
        AdShowCallbacks callbacks;
        callbacks.onImpression = [&o](const AdImpression& impression) {
            o.events.push_back("impression");
            o.impression = impression;
        };
        callbacks.onReward = [&o] { o.events.push_back("reward"); };
        callbacks.onClosed = [&o] { o.events.push_back("closed"); };
        callbacks.onShowFailed = [&o](const AdError& e) { o.events.push_back("failed:" + e.message); };
        return callbacks;
    }

    // Held by pointer so that the destructor decides when the engine ends: after the networks are
    // idle and before the global settings are restored.
    std::unique_ptr<Engine> eng;
};

TEST_F(AdNetworkServiceTest, NetworkSettingsComeFromServicesJsonWithBadValuesKeepingTheirDefaults) {
    LogCapture log;
    // The admob entry is valid throughout. The yandex entry has three values that cannot be used,
    // which account for the three errors expected below: a fill rate above 1, an unknown failure
    // kind, and a longest latency below the default shortest one. Its unknown member is only a
    // warning.
    const ServicesConfig config = ServicesConfig::FromText(
        R"({"adNetworks": {"admob": {"fillRate": 0.25, "loadLatencyMinSeconds": 0.1, "loadLatencyMaxSeconds": 0.2,
                                     "failureKinds": ["timeout"], "rewardGranted": false, "revenuePerImpression": 0.01},
                           "yandex": {"fillRate": 2, "failureKinds": ["boom"], "loadLatencyMaxSeconds": 0.1, "colour": 1}},
            "consent": {"regionRequiresConsent": true, "formError": "no form"}})",
        "services.json");
    const AdNetworkConfig admob = AdNetworkConfigFor(config, "admob");
    EXPECT_EQ(admob.fillRate, 0.25);
    EXPECT_EQ(admob.loadLatencyMaxSeconds, 0.2);
    EXPECT_EQ(admob.failureKinds, (std::vector<std::string>{"timeout"}));
    EXPECT_FALSE(admob.rewardGranted);
    EXPECT_EQ(admob.revenuePerImpression, 0.01);
    const AdNetworkConfig yandex = AdNetworkConfigFor(config, "yandex");
    EXPECT_EQ(yandex.fillRate, 1.0);
    EXPECT_EQ(yandex.failureKinds, (std::vector<std::string>{"no_fill"}));
    // The file gives yandex a maximum of 0.1 and no minimum, so the maximum is raised to the
    // default minimum.
    EXPECT_EQ(yandex.loadLatencyMaxSeconds, yandex.loadLatencyMinSeconds)
        << "a range cannot end before it starts";
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("adNetworks.yandex: \"fillRate\"", LogLevel::Error));
    EXPECT_TRUE(log.Contains("unknown member \"colour\"", LogLevel::Warning));
    EXPECT_TRUE(config.consent.regionRequiresConsent);
    EXPECT_EQ(config.consent.formError, "no form");

    // A network the file does not name fills with the defaults, unless ads do not fill at all.
    EXPECT_EQ(AdNetworkConfigFor(config, "ironSource").fillRate, 1.0);
    EXPECT_LE(AdNetworkConfigFor(config, "ironSource").loadLatencyMaxSeconds, 2.0);
    // With adsFill off the fill rate of an unnamed network becomes 0 instead of 1.
    EXPECT_EQ(
        AdNetworkConfigFor(ServicesConfig::FromText(R"({"adsFill": false})", "x"), "ironSource").fillRate, 0);
}

TEST_F(AdNetworkServiceTest, ALoadAnswersAfterItsLatencyOnTheNetworksOwnThread) {
    // Equal bounds leave no room for chance, so the moment of the answer is known.
    Configure({{"admob", {{"loadLatencyMinSeconds", 0.5}, {"loadLatencyMaxSeconds", 0.5}}}});
    std::optional<AdLoadResult> result;
    bool onNetworkThread = false;
    Net().Load(AdFormat::Interstitial, "unit-7", [&](const AdLoadResult& r) {
        result = r;
        // Must be asked inside the callback, since it tells about the thread that is running at
        // that moment.
        onNetworkThread = Net().Thread().IsCurrent() && std::this_thread::get_id() != std::thread::id();
    });
    // 29 frames, 0.453 s: still short of the latency. The next 6 frames bring it to 35 frames,
    // 0.547 s, which is past it.
    Seconds(0.45);
    EXPECT_FALSE(result);
    Seconds(0.1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(onNetworkThread);
    EXPECT_TRUE(result->ok());
    EXPECT_EQ(result->adSource, "admob");
    EXPECT_TRUE(Net().IsLoaded(result->adId));
    ASSERT_EQ(Net().LoadRequests().size(), 1u);
    EXPECT_EQ(Net().LoadRequests()[0].adUnit, "unit-7");
}

TEST_F(AdNetworkServiceTest, UnfilledLoadsReportTheirKind) {
    // A fill rate of 0 makes the load fail for certain, and a list with a single kind leaves only
    // that kind to be reported.
    Configure({{"admob", {{"fillRate", 0}, {"failureKinds", {"timeout"}}}}});
    EXPECT_EQ(Loaded(AdFormat::Rewarded).error.kind, "timeout");
    Net().ForceNextLoad({true, ""});
    EXPECT_TRUE(Loaded(AdFormat::Rewarded).ok()) << "a forced outcome wins over the fill rate";
    // Back to the defaults, which fill, so that being offline is the only thing left that can fail
    // the load.
    Configure(nlohmann::json::object());
    SetOnline(false);
    EXPECT_EQ(Loaded(AdFormat::Rewarded).error.kind, "network_error");
}

TEST_F(AdNetworkServiceTest, ARewardedAdGrantsItsRewardOnlyWhenItsCountdownEndsThenClosesItself) {
    // The revenue is given in whole currency units and reported in millionths: 0.004 becomes 4000
    // micros.
    Configure({{"admob", {{"rewardedSeconds", 2.0}, {"revenuePerImpression", 0.004}}}});
    const AdLoadResult ad = Loaded(AdFormat::Rewarded);
    Outcomes o;
    Net().Show(ad.adId, "hint", Recording(o));
    Step();
    EXPECT_TRUE(AdScreen::IsShowingFullscreen());
    EXPECT_EQ(o.events, (std::vector<std::string>{"impression"}));
    ASSERT_TRUE(o.impression);
    EXPECT_EQ(o.impression->placement, "hint");
    EXPECT_EQ(o.impression->RevenueMicros(), 4000);
    EXPECT_EQ(o.impression->format, AdFormat::Rewarded);
    // 118 frames after the one already stepped make 119, or 1.859 s of the 2 s countdown, which
    // leaves about 0.14 s. The tolerance below covers a frame of difference in when the countdown
    // starts.
    Seconds(1.85);
    EXPECT_EQ(o.events.size(), 1u) << "no reward before the countdown has run out";
    EXPECT_NEAR(AdScreen::SecondsLeft(), 0.13, 0.03);
    // 13 more frames bring the total to 132, or 2.06 s, just past the end. The reward has to come
    // before the close.
    Seconds(0.2);
    EXPECT_EQ(o.events, (std::vector<std::string>{"impression", "reward", "closed"}));
    EXPECT_FALSE(AdScreen::IsShowingFullscreen());
    EXPECT_FALSE(Net().IsLoaded(ad.adId)) << "an ad is shown once";
}

TEST_F(AdNetworkServiceTest, ANetworkAskedToPauseTheGameStopsTimeWhileItsAdIsUp) {
    Configure({{"ironSource", {{"adSeconds", 1.0}}}, {"admob", {{"adSeconds", 1.0}}}});
    // Both networks run the same steps with the same ad length, so the difference in time scale
    // can only come from the pause setting.
    for (const char* name : {"ironSource", "admob"}) {
        SCOPED_TRACE(name);
        const bool pauses = std::string(name) == "ironSource";
        Net(name).SetPauseGameWhileShowing(pauses);
        Outcomes o;
        Net(name).Show(Loaded(AdFormat::Interstitial, name).adId, "level_fail", Recording(o));
        Step();
        EXPECT_EQ(Time::timeScale(), pauses ? 0.0f : 1.0f);
        // Game time follows the time scale and must stand still under a pausing ad, while the
        // countdown must go on: the ad still closes below after its one second.
        const double gameTime = Time::timeAsDouble();
        Seconds(0.5);
        EXPECT_EQ(Time::timeAsDouble() == gameTime, pauses);
        // With the frames before it this makes 71 frames, 1.11 s, so the ad is over and the time
        // scale must be back at 1.
        Seconds(0.6);
        EXPECT_EQ(o.events.back(), "closed");
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(AdNetworkServiceTest, InAWindowThePlayerClosesTheAdOnceItsCountdownHasEnded) {
    // Switches off the closing by itself that the rewarded test relies on; from here the ad waits
    // for PressClose.
    AdScreen::SetPlayerClosesOverride(true);
    Configure({{"admob", {{"adSeconds", 1.0}}}});
    Outcomes o;
    Net().Show(Loaded(AdFormat::AppOpen).adId, "app_open", Recording(o));
    Seconds(0.5);
    EXPECT_FALSE(AdScreen::PressClose()) << "the close button comes with the end of the countdown";
    // 3.5 s in all for a countdown of 1 s: its end alone must not close the ad.
    Seconds(3);
    EXPECT_EQ(o.events, (std::vector<std::string>{"impression"}));
    EXPECT_TRUE(AdScreen::PressClose());
    Step();
    EXPECT_EQ(o.events, (std::vector<std::string>{"impression", "closed"}));
}

TEST_F(AdNetworkServiceTest, EveryShowRequestEndsInExactlyOneOutcome) {
    Configure({{"admob", {{"adSeconds", 0.5}}}});
    // All three ads are loaded before anything is shown, so the refusals below come from the state
    // of the screen or of the ad, not from a load that is still running.
    const AdLoadResult first = Loaded(AdFormat::Interstitial);
    const AdLoadResult second = Loaded(AdFormat::Interstitial);
    const AdLoadResult third = Loaded(AdFormat::Interstitial);
    Outcomes unknown, shown, meanwhile, again, failing;
    Net().Show(987654, "x", Recording(unknown));
    Net().Show(first.adId, "x", Recording(shown));
    // No frame runs between this request and the one before it, yet the first already holds the
    // screen. The second ad's request is refused, not queued.
    Net().Show(second.adId, "x", Recording(meanwhile));
    Seconds(1);
    // This ad has had its showing, so its id is now treated like the unknown one.
    Net().Show(first.adId, "x", Recording(again));
    // Set after the request for the used ad, so that the failure falls on the third ad, which is
    // loaded and could otherwise be shown.
    Net().ForceNextShowFailure();
    Net().Show(third.adId, "x", Recording(failing));
    Seconds(1);
    EXPECT_EQ(unknown.events, (std::vector<std::string>{"failed:no ad is loaded to show"}));
    EXPECT_EQ(shown.events, (std::vector<std::string>{"impression", "closed"}));
    EXPECT_EQ(meanwhile.events, (std::vector<std::string>{"failed:another full-screen ad is on screen"}));
    EXPECT_EQ(again.events, (std::vector<std::string>{"failed:no ad is loaded to show"}));
    EXPECT_EQ(failing.events, (std::vector<std::string>{"failed:the ad failed to display"}));
    EXPECT_FALSE(Net().IsLoaded(third.adId)) << "an ad that failed to display is used up";
}

TEST_F(AdNetworkServiceTest, TheOverlayIsDrawnAboveEveryCanvasOfTheGame) {
    // The software target draws only the frames looked at.
    auto* render = InstallRender(*eng, std::make_unique<OffscreenBackend>(1080, 1920));
    // Step would otherwise draw in software on every frame; RenderNow draws once where a pixel is
    // read.
    render->SetDrawingEnabled(false);
    RectTransform* game = RectTransform::Create("GameCanvas");
    game->Stretch();
    // A high order on purpose: the overlay must still come out above it.
    game->gameObject()->AddComponent<Canvas>()->sortingOrder = 500;
    game->gameObject()->AddComponent<CanvasScaler>();
    game->gameObject()->AddComponent<Image>()->color = Color::red();
    Step();
    render->RenderNow();
    // Seeing red first shows that the game's canvas covers this pixel. Without this check a dark
    // pixel later could just mean that nothing was drawn there.
    EXPECT_EQ(render->backend().ReadPixel(20, 960), Color::red());
    Configure({{"yandex", {{"adSeconds", 3.0}}}});
    Outcomes o;
    Net("yandex").Show(Loaded(AdFormat::AppOpen, "yandex").adId, "app_open", Recording(o));
    Step();
    render->RenderNow();
    const Color backdrop = render->backend().ReadPixel(20, 960);
    // Little red means the game no longer shows through; little blue as well means the backdrop
    // itself is dark.
    EXPECT_LT(backdrop.r, 0.15f);
    EXPECT_LT(backdrop.b, 0.15f);
    // Saves the picture for a person to look at, only if the environment variable names a file.
    if (const char* shot = std::getenv("INKWARD_AD_SCREENSHOT")) render->SaveScreenshot(shot);
}

TEST_F(AdNetworkServiceTest, BannerViewsAreDrawnAtTheirPlacesWithTheirSizes) {
    Configure({{"admob", {{"loadLatencyMinSeconds", 0.1}, {"loadLatencyMaxSeconds", 0.1}}}});
    std::vector<std::string> events;
    BannerViewCallbacks callbacks;
    callbacks.onLoaded = [&] { events.push_back("loaded"); };
    callbacks.onImpression = [&](const AdImpression& i) { events.push_back("impression:" + i.placement); };
    BannerViewOptions bottom;
    bottom.placement = "menu";
    const auto banner = Net().CreateBannerView(bottom);
    BannerViewOptions top;
    top.format = AdFormat::Mrec;
    top.widthDp = 300;
    top.heightDp = 250;
    top.anchor = BannerAnchor::Top;
    // The view loads like the other one but stays hidden until ShowBannerView.
    top.displayOnLoad = false;
    const auto mrec = Net().CreateBannerView(top);
    EXPECT_EQ(Net().BannerViewHeightPixels(banner), 131) << "50 dp at 420 dpi";
    Net().LoadBannerView(banner, {{"collapsible", "bottom"}}, callbacks);
    // Loaded without callbacks, so the events below can come only from the first banner.
    Net().LoadBannerView(mrec, {}, {});
    Seconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression:menu"}));
    EXPECT_EQ(Net().LoadRequests().front().extras.at("collapsible"), "bottom");

    // Finds an object by name and gives its rectangle on screen. Inactive objects and those
    // waiting to be destroyed count as not drawn, and the result is then empty.
    auto drawn = [this](const char* name) -> std::optional<Rect> {
        for (const auto& o : eng->Objects())
            if (o->name == name && o->activeInHierarchy() && !o->IsMarkedForDestroy())
                return static_cast<RectTransform*>(o->transform())->GetScreenRect();
        return std::nullopt;
    };
    ASSERT_TRUE(drawn("Banner"));
    // 320 dp at 2.625 pixels each are 840. The view is centred on a screen 1080 wide, hence the
    // centre at 540.
    EXPECT_NEAR(drawn("Banner")->width, 840, 1);
    EXPECT_NEAR(drawn("Banner")->height, 131, 1);
    EXPECT_NEAR(drawn("Banner")->y, 0, 1);
    EXPECT_NEAR(drawn("Banner")->center().x, 540, 1);
    EXPECT_FALSE(drawn("Mrec")) << "a hidden view is not drawn";

    Net().ShowBannerView(mrec);
    Net().HideBannerView(banner);
    Step();
    EXPECT_FALSE(drawn("Banner"));
    ASSERT_TRUE(drawn("Mrec"));
    // 250 dp are 656.25 pixels. Screen y grows upwards from the bottom edge, so a view at the top
    // ends at 1920.
    EXPECT_NEAR(drawn("Mrec")->height, 656, 1);
    EXPECT_NEAR(drawn("Mrec")->y + drawn("Mrec")->height, 1920, 1);
    // Hiding and showing keeps the load, so neither a new loaded event nor a new impression may
    // follow.
    Net().ShowBannerView(banner);
    Step();
    EXPECT_EQ(events.size(), 2u) << "a banner shown again makes no second impression of the same load";
}

TEST_F(AdNetworkServiceTest, ThePrimaryNetworkLoadsItsRewardedVideoByItselfAndAgainAfterEachShow) {
    Configure({{"ironSource", {{"rewardedSeconds", 0.5}, {"adSeconds", 0.5}}}});
    MediationNetworkService& network = MediationNetworkService::Instance();
    auto listener = std::make_shared<MediationNetworkService::Listener>();
    std::vector<std::string> events;
    listener->onInitializationCompleted = [&] { events.push_back("init"); };
    listener->onRewardedAvailable = [&](const MediationNetworkService::AdInfo&) {
        events.push_back("available");
    };
    listener->onRewardedUnavailable = [&] { events.push_back("unavailable"); };
    listener->onRewarded = [&](const std::string& placement) { events.push_back("rewarded:" + placement); };
    listener->onRewardedClosed = [&](const MediationNetworkService::AdInfo&) { events.push_back("closed"); };
    listener->onInterstitialShowFailed = [&](const AdError&) { events.push_back("interstitial failed"); };
    listener->onImpressionData = [&](const MediationNetworkService::ImpressionData& d) {
        events.push_back("impression:" + d.adUnit);
    };
    network.SetListener(listener);
    // Nothing in this test asks for a load: starting the network must fetch the first rewarded
    // video, and using it up must fetch the next.
    network.Init("key", {"interstitial", "rewarded_video"});
    // Longer than the longest default latency, which is at most 2 s.
    Seconds(2.5);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "available"}));
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    // No interstitial was loaded, so this fails and leaves the screen free for the rewarded video
    // requested next.
    network.ShowInterstitial("level_fail");
    network.ShowRewardedVideo("hint");
    // Covers the ad of 0.5 s and then up to 2 s for the load that follows it. The video must be
    // reported unavailable before its impression, and available again only after the close.
    Seconds(3);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "available", "interstitial failed", "unavailable",
                                                "impression:rewarded_video", "rewarded:hint", "closed",
                                                "available"}));
}

// One run of the consent flow: the conditions first, then what must come of them. The three flags
// say whether the update reports an error, whether a form appears and whether the form reports an
// error.
struct ConsentCase {
    const char* label;
    bool online;
    ConsentConfig config;
    bool updateFails;
    bool formShown;
    bool formFails;
};

class ConsentServiceTest : public AdNetworkServiceTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentServiceTest, TheFormIsShownWhereTheRegionRequiresIt) {
    const ConsentCase& c = GetParam();
    SetOnline(c.online);
    ServicesConfig config;
    config.consent = c.config;
    ServicesConfig::SetCurrent(config);
    // The outer optional tells whether the callback has run, the inner one whether it brought an
    // error. A success is therefore an outer value holding an empty inner one.
    std::optional<std::optional<ConsentError>> update, form;
    ConsentService::RequestConsentInfoUpdate(false,
                                             [&](const std::optional<ConsentError>& e) { update = e; });
    Seconds(0.5);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->has_value(), c.updateFails);
    // Without consent information there is no form to ask for, so the case ends here.
    if (c.updateFails) return;
    ConsentService::LoadAndShowConsentFormIfRequired([&](const std::optional<ConsentError>& e) { form = e; });
    Seconds(0.3);
    EXPECT_EQ(AdScreen::IsShowingConsentForm(), c.formShown);
    // An open form answers itself after this time; the extra tenth lets the answer arrive.
    Seconds(AdScreen::FORM_AUTO_ANSWER_SECONDS + 0.1);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->has_value(), c.formFails);
    EXPECT_EQ(ConsentService::FormsShown(), c.formShown ? 1 : 0);
    // A form that fails gives no consent, so the status stays Required, while a region without the
    // requirement ends as NotRequired with no form at all.
    EXPECT_EQ(ConsentService::Status(), c.formShown   ? ConsentStatus::Obtained
                                        : c.formFails ? ConsentStatus::Required
                                                      : ConsentStatus::NotRequired);
}

// The members of the inner braces are the region's requirement, the update error and the form
// error; an empty text means no error. The labels become part of the test names, where GoogleTest
// accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentServiceTest,
    ::testing::Values(ConsentCase{"NotRequired", true, {}, false, false, false},
                      ConsentCase{"Required", true, {true, "", ""}, false, true, false},
                      ConsentCase{"UpdateFails", true, {true, "bad request", ""}, true, false, false},
                      ConsentCase{"Offline", false, {true, "", ""}, true, false, false},
                      ConsentCase{"FormFails", true, {true, "", "no form"}, false, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine::services_test
