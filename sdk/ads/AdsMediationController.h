// The one component through which the placements reach the ad networks. It owns the primary, the
// backup and the app-open-only adapters, runs the consent flow, loads every format and reloads it
// after each show and failure (2, 4, 8, 16, 32 s apart, 10 s while offline) with a watchdog for
// stalled loads, picks the network that shows a requested ad (the backup's ad first), keeps the
// banner and MREC request stacks, and hands every caller callback to the main thread.
//
// Networks report on threads of their own. Their reports reach the controller through a link that
// the controller cuts when it goes, so a late report never touches a destroyed controller; counters
// and flags those reports set are atomic; everything that reads the remote switches, touches the
// banners or calls a caller runs on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/InlineFunction.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "sdk/ads/BannerAppearance.h"
#include "sdk/ads/BaseAdsMediation.h"

namespace NimbrelFoundation::Common {
class NBLMainThreadDispatcher;
}

namespace NimbrelFoundation::Ads {

class AdsMediationController : public engine::Behaviour {
public:
    static constexpr const char* AD_NETWORK_NAME_NONE = "none";
    static constexpr const char* OBJECT_NAME = "AdsMediationController";
    // Start-up waits: for the runtime data, then (app-open ads) for remote configuration.
    static constexpr float SDK_WAIT_SECONDS = 5;
    static constexpr float REMOTE_CONFIG_WAIT_SECONDS = 5;
    static constexpr float FIRST_LOAD_DELAY_SECONDS = 1;
    static constexpr float WATCHDOG_SECONDS = 45;
    static constexpr std::int64_t STALLED_LOAD_SECONDS = 60;
    static constexpr float OFFLINE_RETRY_SECONDS = 10;
    static constexpr int MAX_RETRY_EXPONENT = 5;
    // A banner the primary network loaded this long ago gives way to the backup at the next show.
    static constexpr std::int64_t PRIMARY_BANNER_MAX_AGE_SECONDS = 7;

    struct Adapters {
        std::shared_ptr<BaseAdsMediation> primary;
        std::shared_ptr<BaseAdsMediation> backup;
        std::shared_ptr<BaseAdsMediation> yandex;
    };
    using AdapterFactory = std::function<Adapters()>;

    // The existing controller, else one found in the loaded scenes, else a new persistent object
    // named after the class. Null only when no engine is running. Main thread.
    static AdsMediationController* Instance();
    // The controller if one exists; never makes one (for code that runs while objects go away).
    static AdsMediationController* Existing() { return s_instance.Get(); }
    // The adapters a new controller makes; none: the three networks. Tests put their own in place.
    static void SetAdapterFactory(AdapterFactory factory);
    // Clears the full-screen state and the adapter factory between tests.
    static void ResetForTests();

    static bool IsFullscreenAdsShowing() { return s_isFullScreenAdsShowing.load(); }
    static std::int64_t LastFullscreenAdsShown() { return s_lastFullscreenAdsShown.load(); }
    static std::int64_t MilisecondsFromLastFullscreenAdsShown();
    // Seconds of the retry wait after `attempt` failures in a row.
    static float GetRetryDelayForCurrentAttempt(int attempt);

    // The callback runs exactly once, on the main thread.
    void StartConsentProgress(std::function<void()> onConsentFinished);

    void InitInterstitial();
    void InitRewardedAds();
    void InitRewardedInterstitialAds();
    void InitAoa();

    bool IsInterstitialAvailable() const;
    bool IsRewardedAvailable() const;
    bool IsRewardedInterstitialAvailable() const;
    bool IsAoaAvailable() const;

    // Each request ends in exactly one callback, on the main thread: interstitials and app-open ads
    // with onFinished, rewarded formats with onShowFailed or onFinished(rewarded). A request made
    // while another full-screen ad is up fails at once.
    void ShowInterstitial(const std::string& placement, std::function<void(bool)> onFinished);
    void ShowRewardedAds(const std::string& placement, std::function<void()> onShowFailed,
                         std::function<void(bool)> onFinished);
    void ShowRewardedInterstitial(const std::string& placement, std::function<void()> onShowFailed,
                                  std::function<void(bool)> onFinished);
    void ShowAoa(const std::string& placement, std::function<void()> onFinished);

    // Any thread.
    void LoadInterstitial();
    void LoadRewardedAds();
    void LoadRewardedInterstitialAds();
    // Main thread: it reads the remote switches.
    void LoadAoa();

    // The backup's network when the backup holds that ad, else the primary's.
    std::string LoadedInterstitialNetwork() const;
    std::string LoadedRewardedNetwork() const;
    std::string LoadedAoaNetwork() const;

    // Raised on the main thread with true when the primary network has a rewarded video.
    engine::Event<bool> OnRewarededReady;

    // Banners and MRECs: the request stacks (main thread).
    void PushBannerAppearance(engine::GameObject* owner, BannerPosition position, bool show,
                              bool shouldShowBanner, bool showCollapsible);
    void PopBannerAppearance(engine::GameObject* owner, bool shouldShowBanner);
    void ClearBannerAppearance();
    void UpdateBannerAppearance();
    void PushMrecAppearance(engine::GameObject* owner, BannerPosition position, bool show,
                            bool shouldShowMrec);
    void PopMrecAppearance(engine::GameObject* owner, bool shouldShowMrec);
    void ClearMrecAppearance();
    void UpdateMrecAppearance();
    void ShowBanner(BannerPosition position, bool showCollapsible);
    void HideBanner();
    void ShowMrec(BannerPosition position);
    void HideMrec();
    const std::vector<BannerAppearance>& BannerAppearances() const { return _bannerAppearances; }
    const std::vector<BannerAppearance>& MrecAppearances() const { return _mrecAppearances; }
    bool IsBannerShowing() const { return _isBannerShowing; }
    // The adapter serving the banner now, or null.
    BaseAdsMediation* BannerMediation() const { return _bannerMediation.get(); }

    float BannerHeightInPixels() const { return _bannerHeightInPixels; }
    void SetBannerHeightInPixels(float pixels);
    float MrecHeightInPixels() const { return _mrecHeightInPixels; }
    void SetMrecHeightInPixels(float pixels);
    // Raised when the height of the banner or the MREC on screen changes.
    engine::Event<> OnBannerHeightChanged;
    engine::Event<> OnMrecHeightChanged;

    bool CollapsibleBannerEnabled() const;
    bool CollapsibleBannerFallbackEnabled() const;

    BaseAdsMediation* PrimaryMediation() const { return adsMediation.get(); }
    BaseAdsMediation* BackupMediation() const { return _admobMediation.get(); }
    BaseAdsMediation* YandexMediation() const { return _yandexMediation.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    // What the networks' reports hold: the controller while it lives.
    struct Link {
        std::recursive_mutex mutex;
        AdsMediationController* owner = nullptr;
        Common::NBLMainThreadDispatcher* dispatcher = nullptr;
    };
    // Kept inline on its way to the main thread, with the controller's reference beside it.
    using Work = engine::InlineFunction<void(AdsMediationController&), 32>;

    static std::int64_t NowSeconds();
    static void MarkFullscreenAdShown();

    // Runs `work` now on the main thread, else hands it to the main thread's dispatcher.
    void OnMainThread(Work work);
    // Subscribes a handler to an adapter event through the link.
    template <typename... Args>
    void Listen(AdEvent<Args...>& event, void (AdsMediationController::*handler)(Args...));
    void Subscribe();

    engine::Routine WaitForRuntimeData();
    engine::Routine InitInterstitialRoutine();
    engine::Routine InitRewardedRoutine();
    engine::Routine InitAoaRoutine();
    engine::Routine WaitForRemoteConfigThenLoadAoa();
    engine::Routine RetryAfter(float seconds, void (AdsMediationController::*load)());
    engine::Routine RetryAoa();
    void CloseRewarded();
    engine::Routine RewardedClosing(std::function<void(bool)> finished);
    engine::Routine RewardedInterstitialClosing(std::function<void(bool)> finished);
    engine::Routine AdAvailableCheck();
    void StartRetry(int attempt, void (AdsMediationController::*load)());

    void LoadAdmobInterstitial();
    void LoadAdmobRewarded();
    void FinishInterstitial(bool success);
    void FinishRewardedShowFailed();
    void FinishAoa();
    void ConsentFinished();

    // Adapter reports (any thread).
    void OnInterstitialClosed();
    void OnInterstitialDisplayFailed();
    void OnInterstitialLoaded(const std::string& network);
    void OnInterstitialLoadFailed();
    void OnRewardedClosed();
    void OnRewardedDisplayFailed();
    void OnRewardedLoaded(const std::string& network);
    void OnRewardedLoadFailed();
    void OnRewardedSuccess();
    void OnRewardedInterstitialClosed();
    void OnRewardedInterstitialDisplayFailed();
    void OnRewardedInterstitialLoaded();
    void OnRewardedInterstitialLoadFailed();
    void OnRewardedInterstitialSuccess();
    void OnBannerLoaded();
    void OnBannerLoadFailed();
    void OnAdmobBannerLoaded();
    void OnAdmobBannerLoadFailed();
    void OnAdmobMrecLoaded() {}
    void OnAdmobInterstitialClosed();
    void OnAdmobInterstitialDisplayFailed();
    void OnAdmobInterstitialLoaded(const std::string& network);
    void OnAdmobInterstitialLoadFailed();
    void OnAdmobRewardedClosed();
    void OnAdmobRewardedDisplayFailed();
    void OnAdmobRewardedLoaded(const std::string& network);
    void OnAdmobRewardedLoadFailed();
    void OnPrimaryAoaLoaded();
    void OnAdmobAoaLoaded();
    void OnYandexAoaLoaded();
    void OnPrimaryAoaLoadFailed();
    void OnAdmobAoaLoadFailed();
    void OnYandexAoaLoadFailed();
    void OnAoaClosed();

    static inline engine::Ref<AdsMediationController> s_instance;
    static inline std::atomic<bool> s_isFullScreenAdsShowing{false};
    static inline std::atomic<std::int64_t> s_lastFullscreenAdsShown{0};
    static inline AdapterFactory s_adapterFactory;

    std::shared_ptr<BaseAdsMediation> adsMediation;
    std::shared_ptr<BaseAdsMediation> _admobMediation;
    std::shared_ptr<BaseAdsMediation> _yandexMediation;
    // Callers' callbacks: main thread only.
    std::function<void(bool)> onIntersititalFinished;
    std::atomic<int> interstitialRetryAttempt{0};
    std::atomic<bool> gotRewarded{false};
    std::function<void()> onRewardedShowFailed;
    std::function<void(bool)> onRewardedFinished;
    // A close was reported and its result goes out next frame.
    bool _rewardedClosing = false;
    std::atomic<int> rewardedRetryAttempt{0};
    std::function<void()> onRewardedInterstitialShowFailed;
    std::function<void(bool)> onRewardedInterstitialFinished;
    std::function<void()> _onConsentFinished;
    std::atomic<int> rewardedInterstitialRetryAttempt{0};
    std::function<void()> _onAoaFinished;
    std::atomic<int> _aoaRetryAttempt{0};
    std::thread::id mainThread;
    std::atomic<int> _admobInterstitialRetryAttempt{0};
    std::atomic<int> _admobRewardedRetryAttempt{0};
    mutable std::mutex _aoaNetworkLock;
    std::string _loadedAoaNetwork = AD_NETWORK_NAME_NONE;
    engine::RoutineHandle _adAvailableCheckCoroutine;
    std::atomic<std::int64_t> _lastLoadInterstitialTimestamp{0};
    std::atomic<std::int64_t> _lastLoadRewardedTimestamp{0};
    std::atomic<bool> _interstitialLoading{false};
    std::atomic<bool> _rewardedLoading{false};

    // Banners and MRECs: main thread, except the primary's load time.
    std::vector<BannerAppearance> _bannerAppearances;
    std::vector<BannerAppearance> _mrecAppearances;
    bool _shouldShowBanner = false;
    bool _shouldShowMrec = false;
    std::atomic<std::int64_t> _lastAdMediationLoadedTimestamp{0};
    std::shared_ptr<BaseAdsMediation> _bannerMediation;
    bool _isBannerShowing = false;
    BannerPosition _lastBannerPosition = BannerPosition::Top;
    float _bannerHeightInPixels = 0;
    float _mrecHeightInPixels = 0;

    std::shared_ptr<Link> _link;
    // Event subscriptions on the adapters, cut when the controller goes.
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace NimbrelFoundation::Ads
