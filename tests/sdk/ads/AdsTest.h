// The advertising layer over the stand-in networks: a temporary data folder and settings store, an
// engine on the game's assets whose frames also move the service clock, the stand-ins reset, and
// a recording adapter that tests drive by hand (what a network reports, on any thread).
#pragma once

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/AdNetworkService.h"
#include "platform/services/ServiceThread.h"
#include "platform/ui/UiTypes.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/AdsTypes.h"
#include "sdk/ads/BaseAdsMediation.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/SdkServicesTest.h"

namespace adstest {

using NimbrelFoundation::Ads::AdsMediationController;
using NimbrelFoundation::Ads::BannerPosition;
using NimbrelFoundation::Ads::BaseAdsMediation;

// An adapter whose network is the test: it records every call and raises what the test says.
class FakeAdapter : public BaseAdsMediation {
public:
    explicit FakeAdapter(std::string platform) : _platform(std::move(platform)) {}

    std::atomic<bool> interstitial{false}, rewarded{false}, aoa{false};

    std::vector<std::string> Calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : Calls()) n += c == call ? 1 : 0;
        return n;
    }
    // Real times (app seconds) of every call of this name.
    std::vector<double> Times(const std::string& call) const {
        std::lock_guard lock(_mutex);
        std::vector<double> times;
        for (size_t i = 0; i < _calls.size(); ++i)
            if (_calls[i] == call) times.push_back(_times[i]);
        return times;
    }
    void ClearCalls() {
        std::lock_guard lock(_mutex);
        _calls.clear();
        _times.clear();
    }

    void Init() override { Record("Init"); }
    void InitInterstitial() override { Record("InitInterstitial"); }
    bool IsInterstitialAvailable() const override { return interstitial; }
    void LoadInterstitial() override { Record("LoadInterstitial"); }
    void ShowInterstitial(const std::string& placement) override {
        SetCurrentInterPlacement(placement);
        Record("ShowInterstitial");
    }
    void InitRewardedAds() override { Record("InitRewardedAds"); }
    bool IsRewardedAdsAvailable() const override { return rewarded; }
    void LoadRewardedAds() override { Record("LoadRewardedAds"); }
    void ShowRewardedAds(const std::string& placement) override {
        SetCurrentRewardedPlacement(placement);
        Record("ShowRewardedAds");
    }
    void ShowBanner(BannerPosition position) override { ShowBanner(position, false); }
    void HideBanner() override { Record("HideBanner"); }
    void InitAoa() override { Record("InitAoa"); }
    void LoadAoa() override { Record("LoadAoa"); }
    bool IsAoaAvailable() const override { return aoa; }
    void ShowAoa(const std::string& placement) override {
        SetCurrentAoaPlacement(placement);
        Record("ShowAoa");
    }
    bool IsRewardedInterstitialAvailable() const override { return false; }
    std::string AdPlatform() const override { return _platform; }
    void ShowBanner(BannerPosition position, bool needReload) override {
        Record("ShowBanner(" + std::to_string(static_cast<int>(position)) +
               (needReload ? ",collapsible)" : ")"));
    }
    void DestroyBanner() override { Record("DestroyBanner"); }
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial(const std::string&) override {}
    void ShowMrec(BannerPosition position) override {
        Record("ShowMrec(" + std::to_string(static_cast<int>(position)) + ")");
    }
    void HideMrec() override { Record("HideMrec"); }
    void PauseBannerAutoRefresh() override { Record("PauseBannerAutoRefresh"); }
    void ResumeBannerAutoRefresh() override { Record("ResumeBannerAutoRefresh"); }

    // What the network reports.
    void InterstitialLoaded(const std::string& network) {
        interstitial = true;
        SetLoadedInterstitialNetworkName(network);
        InvokeOnInterstitialLoaded(network);
    }
    void InterstitialLoadFailed() { InvokeOnInterstitialLoadFailed(); }
    void InterstitialClosed() {
        interstitial = false;
        InvokeOnInterstitialClosed();
    }
    void InterstitialDisplayFailed() {
        interstitial = false;
        InvokeOnInterstitialDisplayFailed();
    }
    void RewardedLoaded(const std::string& network) {
        rewarded = true;
        SetLoadedRewardedNetworkName(network);
        InvokeOnRewardedLoaded(network);
    }
    void RewardedLoadFailed() { InvokeOnRewardedLoadFailed(); }
    void RewardedSuccess() { InvokeOnRewardedSuccess(); }
    void RewardedClosed() {
        rewarded = false;
        InvokeOnRewardedClosed();
    }
    void RewardedDisplayFailed() {
        rewarded = false;
        InvokeOnRewardedDisplayFailed();
    }
    void AoaLoaded() {
        aoa = true;
        InvokeOnAoaLoaded();
    }
    void AoaLoadFailed() { InvokeOnAoaLoadFailed(); }
    void AoaClosed() {
        aoa = false;
        InvokeOnAoaClosed();
    }
    void BannerLoaded(float heightPixels) {
        SetBannerHeightInPixels(heightPixels);
        InvokeOnBannerLoaded();
    }
    void BannerLoadFailed() { InvokeOnBannerLoadFailed(); }

private:
    void Record(std::string call) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
        // Calls may come from a network's thread, where the engine's clock is not to be read.
        _times.push_back(std::this_thread::get_id() == _main ? engine::Time::realtimeSinceStartupAsDouble()
                                                             : -1);
    }

    std::string _platform;
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
    std::vector<double> _times;
    std::thread::id _main = std::this_thread::get_id();
};

class AdsTest : public SdkServicesTest {
protected:
    AdsTest() {
        engine::Device::SetDpi(420);
        AdsMediationController::ResetForTests();
        _engine = std::make_unique<engine::Engine>(engine::EngineConfig{INKWARD_SOURCE_DIR "/assets"});
        engine::RegisterEngineTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        RegisterAdsTypes();
    }
    ~AdsTest() override {
        engine::AdNetworkService::WaitIdle();
        _engine.reset();
        AdsMediationController::ResetForTests();
        engine::Time::SetTimeScale(1);
        engine::Device::SetDpi(0);
    }

    // One frame: what other threads handed over is in, and the service clock moves with it.
    void Tick(float dt = FRAME) {
        engine::AdNetworkService::WaitIdle();
        engine::ServiceThread::WaitIdle();
        _clockMs += static_cast<double>(dt) * 1000.0;
        SetNow(engine::services_test::FIXED_TIME + std::llround(_clockMs));
        Engine().Frame(dt);
        engine::AdNetworkService::WaitIdle();
    }
    void Run(double seconds, float dt = FRAME) {
        const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds - 1e-9;
        while (engine::Time::realtimeSinceStartupAsDouble() < end) Tick(dt);
    }
    // Frames until `done`, at most `seconds` of them.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30, float dt = FRAME) {
        const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
        while (!done()) {
            if (engine::Time::realtimeSinceStartupAsDouble() >= end) return false;
            Tick(dt);
        }
        return true;
    }
    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

    // A controller over three recording adapters.
    AdsMediationController& FakeController() {
        primary = std::make_shared<FakeAdapter>("ironSource");
        backup = std::make_shared<FakeAdapter>("admob");
        yandex = std::make_shared<FakeAdapter>("yandex");
        AdsMediationController::SetAdapterFactory([this] {
            return AdsMediationController::Adapters{primary, backup, yandex};
        });
        return *AdsMediationController::Instance();
    }

    // In-app defaults standing in for remote values that were never fetched. Once the analytics
    // platform runs, the service takes them on its thread: that is waited for.
    static void RemoteDefaults(const NimbrelFoundation::Firebase::RemoteConfigDefaults& values) {
        NimbrelFoundation::Firebase::FirebaseManager::Instance().InitializeFirebaseRemoteConfig(values);
        engine::ServiceThread::WaitIdle();
    }

    // Runs `report` on a thread of its own, as a network would, and waits for it.
    static void FromNetworkThread(const std::function<void()>& report) {
        std::thread network(report);
        network.join();
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& record : Analytics())
            if (record.type == engine::AnalyticsService::RecordType::Event) names.push_back(record.name);
        return names;
    }

    std::shared_ptr<FakeAdapter> primary, backup, yandex;
    double _clockMs = 0;
};

}  // namespace adstest
