// Over thousands of seeded random runs of the real adapters on the stand-in networks — fills and
// failures, load latencies, display failures, rewards granted or not, every callback on the
// network's thread or the main thread at random, the device going offline, and show requests of
// the three full-screen placements at random moments — every show request ends in exactly one
// completion, and every completion runs on the main thread.
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <random>

#include "AdsTest.h"
#include "platform/services/ConsentService.h"
#include "platform/services/MediationNetworkService.h"
#include "platform/services/ServicesHost.h"
#include "sdk/ads/BaseShowAoaController.h"
#include "sdk/ads/BaseShowInterstitialController.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "sdk/services/NimbrelSDK.h"

namespace {

using namespace adstest;
using namespace NimbrelFoundation::Ads::Impl;

#if defined(__SANITIZE_THREAD__)
// Fewer runs under the thread sanitizer, which slows the code several times over. The thresholds
// at the end of the test are a share of this number, so they follow it.
constexpr int SEQUENCES = 300;
#else
constexpr int SEQUENCES = 2000;
#endif
// With frames of 0.1 s, the 9 s request phase is about 90 frames. At one chance in ten per frame
// that makes about 9 requests a run, some 3 for each placement.
constexpr float DT = 0.1f;
constexpr double REQUESTS_FOR_SECONDS = 9.0;
// Upper limit for the wait after the last request; a request still unanswered by then counts as
// lost.
constexpr double DRAIN_SECONDS = 20.0;
const char* const NETWORKS[] = {"ironSource", "admob", "yandex"};

// Counts what a placement was asked and what it answered, and whether an answer came off the
// main thread.
struct Tally {
    int shows = 0;
    int completions = 0;
    bool offMain = false;
    // Taken when the tally is constructed, so a Tally has to be created on the main thread for the
    // comparison in Completed to mean anything.
    std::thread::id main = std::this_thread::get_id();
    void Completed() {
        ++completions;
        // Sticky: once one completion has come from another thread, later ones on the main thread
        // do not clear it.
        offMain = offMain || std::this_thread::get_id() != main;
    }
    // Above zero while requests await their answer, below zero when there were more answers than
    // requests.
    int Pending() const { return shows - completions; }
};

class Interstitial : public BaseShowInterstitialController {
public:
    // A gap of zero seconds, since the request loop may ask again on the very next frame.
    std::int64_t MinShowIntervalInSeconds() const override { return 0; }
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
};

class Rewarded : public BaseShowRewardedController {
protected:
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
    void OnNoInternetConnection() override {}
};

class Aoa : public BaseShowAoaController {
public:
    bool ShouldShowAoa() const override { return true; }
};

// Picks a callback thread at random, from whichever thread the network asks.
class ThreadDice {
public:
    // Each network gets dice with a generator of their own, because the test's generator is in use
    // on the main thread while a network may roll on another.
    explicit ThreadDice(std::uint32_t seed) : _random(seed) {}
    engine::AdCallbackThread Roll() {
        // Drawing changes the generator's state, so rolls from several threads have to take turns.
        std::lock_guard lock(_mutex);
        return std::bernoulli_distribution(0.5)(_random) ? engine::AdCallbackThread::Main
                                                         : engine::AdCallbackThread::Network;
    }

private:
    std::mutex _mutex;
    std::mt19937 _random;
};

// Sets the SDK up once, then leaves the test without an engine. Each seeded run resets the shared
// services, installs its configuration and builds its own engine, in that order.
class AdsPropertyTest : public AdsTest {
protected:
    AdsPropertyTest() {
        // The runtime-data step ends at once offline, so the formats start loading without waiting.
        SetOnline(false);
        Engine().CreateGameObject("SDK")->AddComponent<NimbrelFoundation::NimbrelSDK>();
        SetOnline(true);
        EXPECT_TRUE(NimbrelFoundation::NimbrelSDK::IsRuntimeApiLoaded());
        // Network work still under way has to finish before the engine goes.
        engine::AdNetworkService::WaitIdle();
        _engine.reset();
    }

    // Clears the static state that would carry over from one seed to the next. It is called while
    // no engine exists: the constructor and the end of each completed run have dropped theirs.
    static void ResetNetworks() {
        engine::AdNetworkService::ResetForTests();
        engine::MediationNetworkService::ResetForTests();
        engine::ConsentService::ResetForTests();
        engine::ServicesHost::ResetForTests();
        AdsMediationController::ResetForTests();
        NimbrelFoundation::Firebase::FirebaseManager::ResetInstanceForTests();
        // The test reads this after each run to learn whether an interstitial was shown, so a
        // value left from an earlier seed would be counted again.
        BaseShowInterstitialController::s_lastShown = 0;
    }

    // All values are drawn from the run's own generator, so a seed gives the same configuration
    // again. Adding, removing or reordering a draw changes what every later draw yields for that
    // seed.
    static engine::ServicesConfig RandomConfig(std::mt19937& random) {
        engine::ServicesConfig config;
        // Picks uniformly from the list, which must not be empty: size() - 1 would wrap around.
        auto pick = [&](std::initializer_list<double> values) {
            return *(values.begin() +
                     std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random));
        };
        for (const char* name : NETWORKS) {
            engine::AdNetworkConfig& network = config.adNetworks[name];
            network.fillRate = pick({0.0, 0.5, 0.9, 1.0});
            // The repeated zero is a weight: two networks in three, on average, never fail to
            // display.
            network.displayFailRate = pick({0.0, 0.0, 0.3});
            network.loadLatencyMinSeconds = pick({0.0, 0.05, 0.2});
            // Built on the minimum, so the range cannot be inverted: 0.2 + 0.3 gives 0.2 to 0.5 s,
            // and 0.2 + 0.0 a fixed latency.
            network.loadLatencyMaxSeconds = network.loadLatencyMinSeconds + pick({0.0, 0.3, 1.0});
            network.initSeconds = pick({0.0, 0.1, 0.5});
            network.adSeconds = pick({0.0, 0.1, 0.4});
            network.rewardedSeconds = pick({0.0, 0.2, 0.5});
            network.rewardGranted = pick({0.0, 1.0}) > 0;
            network.failureKinds = {"no_fill", "timeout", "network_error"};
        }
        return config;
    }
};

TEST_F(AdsPropertyTest, EveryShowRequestEndsInExactlyOneCompletionOnTheMainThread) {
    // Runs in which ads were actually shown, so the property is not met by refusals alone.
    int interstitialsShown = 0;
    int rewardsGranted = 0;
    for (int seed = 0; seed < SEQUENCES; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        ResetNetworks();
        engine::ServicesConfig::SetCurrent(RandomConfig(random));
        // The choosers keep raw pointers to the dice. Holding them by unique_ptr keeps their
        // addresses fixed while the vector grows.
        std::vector<std::unique_ptr<ThreadDice>> dice;
        for (const char* name : NETWORKS) {
            engine::AdNetworkService& network = engine::AdNetworkService::Get(name);
            network.SetSeed(random());
            dice.push_back(std::make_unique<ThreadDice>(random()));
            network.SetCallbackThreadChooser([d = dice.back().get()] { return d->Roll(); });
        }
        _engine = std::make_unique<engine::Engine>(engine::EngineConfig{INKWARD_SOURCE_DIR "/assets"});
        SetOnline(true);

        AdsMediationController* controller = AdsMediationController::Instance();
        controller->InitRewardedAds();
        controller->InitInterstitial();
        controller->InitAoa();
        // The listeners below capture this array by reference, so it has to outlive their calls. A
        // run that reaches its end waits for the networks and drops the engine while the array
        // still exists.
        std::array<Tally, 3> tally;
        auto* interstitial = Engine().CreateGameObject("GameOver")->AddComponent<Interstitial>();
        interstitial->_showAdBreakPanel = std::bernoulli_distribution(0.5)(random);
        interstitial->_onFinished.AddListener([&] { tally[0].Completed(); });
        auto* rewarded = Engine().CreateGameObject("Hint")->AddComponent<Rewarded>();
        // A rewarded request can end in three ways: not available, failed to show, or closed. All
        // three feed one tally, so two of them firing for one request shows up as an extra
        // completion.
        rewarded->_onRewardedAdsNotAvailable.AddListener([&] { tally[1].Completed(); });
        rewarded->_onRewardedAdsFailedToShow.AddListener([&] { tally[1].Completed(); });
        rewarded->_onRewardedAdsClosed.AddListener([&](bool reward) {
            tally[1].Completed();
            rewardsGranted += reward ? 1 : 0;
        });
        auto* aoa = Engine().CreateGameObject("Loading")->AddComponent<Aoa>();
        aoa->_onAdClosed.AddListener([&] { tally[2].Completed(); });

        const double start = Now();
        while (Now() - start < REQUESTS_FOR_SECONDS) {
            // Requests do not wait for earlier ones, so one may arrive while another ad is loading
            // or showing, and it too must be answered.
            if (std::bernoulli_distribution(0.1)(random)) {
                const int which = std::uniform_int_distribution<int>(0, 2)(random);
                // Counted before the call, because a refusal may complete inside it and would
                // otherwise take Pending to -1.
                ++tally[which].shows;
                if (which == 0) interstitial->Show();
                if (which == 1) rewarded->Show();
                if (which == 2) aoa->ShowIfAvailable();
            }
            // About one frame in a hundred draws the connection anew, online with a chance of 0.7,
            // so a draw may also leave it as it was.
            if (std::bernoulli_distribution(0.01)(random))
                SetOnline(std::bernoulli_distribution(0.7)(random));
            Tick(DT);
            // A double answer can hide behind another pending request: 2 shows and 2 completions
            // from the first read 0, and the count turns negative once the second is answered.
            for (const Tally& t : tally) ASSERT_GE(t.Pending(), 0) << "a request answered twice";
        }
        // Drains online, so a run that ended offline does not keep its last requests waiting for a
        // connection.
        SetOnline(true);
        // The result is not checked here; a timeout leaves a count above zero, which the loop
        // below reports with the placement's name.
        RunUntil(
            [&] { return tally[0].Pending() == 0 && tally[1].Pending() == 0 && tally[2].Pending() == 0; },
            DRAIN_SECONDS, DT);
        const char* names[] = {"interstitial", "rewarded", "app-open"};
        for (size_t i = 0; i < tally.size(); ++i) {
            EXPECT_EQ(tally[i].Pending(), 0) << names[i] << ": " << tally[i].shows << " requests, "
                                             << tally[i].completions << " completions";
            EXPECT_FALSE(tally[i].offMain) << names[i];
        }
        // Adds at most one per run, while rewardsGranted grows with each rewarded close that
        // grants a reward.
        interstitialsShown += BaseShowInterstitialController::s_lastShown != 0 ? 1 : 0;
        engine::AdNetworkService::WaitIdle();
        _engine.reset();
        if (HasFailure()) break;
    }
    // With 2000 runs both totals must exceed 500, with 300 runs 75.
    EXPECT_GT(interstitialsShown, SEQUENCES / 4);
    EXPECT_GT(rewardsGranted, SEQUENCES / 4);
}

}  // namespace
