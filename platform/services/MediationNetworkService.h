// Stand-in for the primary network's mediation SDK, over the "ironSource" ad network: a classic
// interface with one interstitial and one rewarded video at a time (the rewarded video loads by
// itself once the SDK is initialised, and again after every show, and never reports a failure),
// banner-ad objects, and an impression-data report for every ad shown. Listener calls come on the
// thread the network delivers on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdNetworkService.h"

namespace engine {

class MediationNetworkService {
public:
    static constexpr const char* NETWORK = "ironSource";
    // How long the SDK waits before it tries again to get a rewarded video.
    static constexpr double REWARDED_RETRY_SECONDS = 5.0;

    struct AdInfo {
        std::string adNetwork;
        std::string instanceName;
        std::string adUnit;
    };
    struct ImpressionData {
        // The format: "interstitial", "rewarded_video", "banner" or "mrec".
        std::string adUnit;
        std::string placement;
        std::string adNetwork;
        std::string instanceName;
        std::optional<double> revenue;
    };
    struct Listener {
        std::function<void()> onInitializationCompleted;
        std::function<void(const AdInfo&)> onInterstitialReady;
        std::function<void(const AdError&)> onInterstitialLoadFailed;
        std::function<void(const AdError&)> onInterstitialShowFailed;
        std::function<void(const AdInfo&)> onInterstitialShowSucceeded;
        std::function<void(const AdInfo&)> onInterstitialClosed;
        std::function<void(const AdInfo&)> onRewardedAvailable;
        std::function<void()> onRewardedUnavailable;
        std::function<void(const std::string& placement)> onRewarded;
        std::function<void(const AdError&)> onRewardedShowFailed;
        std::function<void(const AdInfo&)> onRewardedClosed;
        std::function<void(const ImpressionData&)> onImpressionData;
    };

    static MediationNetworkService& Instance();

    // Any thread. Replaces the listener of an earlier user.
    void SetListener(std::shared_ptr<const Listener> listener);
    void SetConsent(bool consent);
    bool Consent() const;
    void SetNetworkStateTracking(bool enabled);
    // Full-screen ads stop the game's time scale while they are up.
    void SetPauseGame(bool pause);
    // The classic interface for the given formats ("interstitial", "rewarded_video"); reports the end
    // of its initialisation to the listener.
    void Init(const std::string& appKey, const std::vector<std::string>& formats);
    // The mediation interface (banners); `onSuccess` is called once it is ready.
    void InitMediation(const std::string& appKey, const std::vector<std::string>& formats,
                       std::function<void()> onSuccess);
    bool IsInitialized() const;

    void LoadInterstitial();
    bool IsInterstitialReady() const;
    void ShowInterstitial(const std::string& placement);
    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo(const std::string& placement);

    void OnApplicationPause(bool paused);
    bool IsApplicationPaused() const;

    static int DeviceScreenWidthDp() { return AdNetworkService::ScreenWidthDp(); }
    static int MaximalAdaptiveHeight(int widthDp) {
        return AdNetworkService::AdaptiveBannerHeightDp(widthDp);
    }

    // Banner-ad objects: banners and MRECs; their impressions are reported as impression data.
    AdNetworkService::AdId CreateBannerAd(const BannerViewOptions& options);
    void LoadBannerAd(AdNetworkService::AdId ad, std::function<void()> onLoaded,
                      std::function<void(const AdError&)> onLoadFailed);
    void ShowBannerAd(AdNetworkService::AdId ad);
    void HideBannerAd(AdNetworkService::AdId ad);
    void DestroyBannerAd(AdNetworkService::AdId ad);

    AdNetworkService& Network() const;
    // Forgets the listener, the loaded ads and the initialisation.
    static void ResetForTests();

private:
    MediationNetworkService() = default;
    std::shared_ptr<const Listener> CurrentListener() const;
    void LoadRewarded();
    void RetryRewardedLater();
    static AdInfo InfoOf(const AdLoadResult& result, AdFormat format);
    static ImpressionData DataOf(const AdImpression& impression);

    mutable std::mutex _mutex;
    std::shared_ptr<const Listener> _listener;
    bool _consent = false;
    bool _tracking = false;
    bool _initialized = false;
    bool _paused = false;
    bool _rewardedWanted = false;
    bool _rewardedLoading = false;
    AdNetworkService::AdId _interstitial = 0;
    AdInfo _interstitialInfo;
    AdNetworkService::AdId _rewarded = 0;
    AdInfo _rewardedInfo;
    // Loads and shows answered after a reset belong to an earlier run.
    std::uint64_t _generation = 0;
};

}  // namespace engine
