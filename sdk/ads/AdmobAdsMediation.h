// The backup network's adapter: interstitials, rewarded videos, app-open ads and rewarded
// interstitials as loaded ad objects, MRECs, and the banner with its collapsible requests and its
// refresh timer. Banner work runs on the main thread: the network's reports that start a refresh
// hand the timer over to it, and the timer's forced reload runs there too.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/InlineFunction.h"
#include "platform/engine/Routine.h"
#include "platform/services/AdNetworkService.h"
#include "sdk/ads/BaseAdsMediation.h"

namespace NimbrelFoundation::Ads {

class AdmobAdsMediation : public BaseAdsMediation {
public:
    static constexpr const char* PLATFORM = "admob";
    static constexpr const char* REVENUE_SOURCE = "admob_sdk";
    static constexpr std::int64_t MIN_TIME_BETWEEN_BANNER_REFRESH = 5;

    void Init() override;
    void InitInterstitial() override {}
    bool IsInterstitialAvailable() const override { return interstitialAd.load() != 0; }
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    void InitRewardedAds() override {}
    bool IsRewardedAdsAvailable() const override { return rewardedAd.load() != 0; }
    void LoadRewardedAds() override;
    void ShowRewardedAds(const std::string& placement) override;
    void ShowBanner(BannerPosition position) override;
    void HideBanner() override;
    void InitAoa() override {}
    void LoadAoa() override;
    bool IsAoaAvailable() const override { return _appOpenAd.load() != 0; }
    void ShowAoa(const std::string& placement) override;

    bool IsRewardedInterstitialAvailable() const override { return rewardedInterstitialAd.load() != 0; }
    std::string AdPlatform() const override { return PLATFORM; }
    void PauseBannerAutoRefresh() override;
    void ResumeBannerAutoRefresh() override;
    // The second argument asks for a collapsible banner.
    void ShowBanner(BannerPosition position, bool showCollapsibleBanner) override;
    void DestroyBanner() override;
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override;
    void ShowRewardedInterstitial(const std::string& placement) override;
    void ShowMrec(BannerPosition position) override;
    void HideMrec() override;

    // Ad units from the app settings record on every use: the run-time one when set. The record's
    // own texts, not copies: a retried load (while a level runs) reads one. Main thread.
    static const std::string& BannerAdUnitId();
    static const std::string& InterstitialAdUnitId();
    static const std::string& AOAAdUnitId();
    static const std::string& RewardedAdUnitId();
    static const std::string& RewardedInterstitialAdUnitId();
    static const std::string& MrecBannerAdUnitId();

    // The five "ad_impression" parameters of a paid report.
    static std::vector<Parameter> RevenueParameters(std::int64_t valueMicros, const std::string& currency,
                                                    const std::string& format, const std::string& placement);
    // Attribution and analytics for one paid report.
    static void ReportRevenue(std::int64_t valueMicros, const std::string& currency,
                              const std::string& format, const std::string& placement);

    // Banner state, for the screens that show it and for tests.
    bool IsBannerLoaded() const { return isBannerLoaded; }
    bool IsRefreshPending() const;
    // Seconds of the pending refresh timer; 0 when none.
    double PendingRefreshSeconds() const;
    const std::string& CurrentCollapsibleUUID() const { return _currentCollapsibleUUID; }
    const std::string& LastCollapsibleUUID() const { return _lastCollapsibleUUID; }

private:
    struct RefreshTimer {
        std::atomic<bool> cancelled{false};
        double seconds = 0;
    };

    static engine::AdNetworkService& Network() { return engine::AdNetworkService::Get(PLATFORM); }
    static std::int64_t NowSeconds();
    static std::string NewUUID();
    static engine::Routine AsyncRefreshBanner(std::weak_ptr<AdmobAdsMediation> self,
                                              std::shared_ptr<RefreshTimer> timer);

    void OnInitialized();
    // A load waiting for the network's start; kept inline, as a retry asks for one while a level runs.
    using PendingLoad = engine::InlineFunction<void(), 32>;
    // Now when the network has started, else once it has.
    void LoadWhenInitialized(PendingLoad load);
    void LoadInterstitialNow();
    void LoadRewardedNow();
    void LoadAoaNow();
    void ShowBanner(BannerPosition position, bool showCollapsible, bool forceReload);
    void LoadBanner(BannerPosition position);
    void DestroyBannerView();
    // Main thread.
    void StartRefreshTimer(double waitSeconds);
    void CancelRefreshTimer();
    void LoadMrec(BannerPosition position);
    static void Forget(std::atomic<std::uint64_t>& field, std::uint64_t ad);

    // What one full-screen format's show needs: its ad slot and the handlers its reports reach.
    struct FullScreenShow {
        std::atomic<std::uint64_t> AdmobAdsMediation::*slot;
        const char* format;
        void (BaseAdsMediation::*logShown)();
        std::string (BaseAdsMediation::*placement)() const;
        void (BaseAdsMediation::*rewarded)();  // none for formats without a reward
        void (BaseAdsMediation::*closed)();
        void (BaseAdsMediation::*failed)();
    };
    // Shows the slot's ad once; it is forgotten when it closes or fails to show.
    void ShowFullScreen(const FullScreenShow& show, const std::string& placement);

    std::atomic<std::uint64_t> bannerView{0};
    std::atomic<std::uint64_t> mrecBannerView{0};
    std::atomic<std::uint64_t> interstitialAd{0};
    std::atomic<std::uint64_t> rewardedAd{0};
    std::atomic<std::uint64_t> rewardedInterstitialAd{0};
    std::atomic<std::uint64_t> _appOpenAd{0};
    // Main thread from here on, unless said otherwise.
    bool isBannerLoaded = false;
    bool isMrecLoaded = false;
    BannerPosition currentMrecPosition = BannerPosition::Top;
    // Under the lock: the network reports its start on a thread of its own.
    mutable std::mutex _pendingLock;
    std::vector<PendingLoad> pendingActions;
    bool _isInitialized = false;
    bool _isBannerShowing = false;
    std::string _currentCollapsibleUUID;
    std::string _lastCollapsibleUUID;
    std::int64_t _lastCollapsibleTimestamp = 0;
    int _loadCount = 0;
    std::shared_ptr<RefreshTimer> cancellationTokenSource;
    bool _currentShowCollapsible = false;
    // Written by the network's thread.
    std::atomic<std::int64_t> _lastBannerLoaded{0};
    bool _isAppPausing = false;
};

}  // namespace NimbrelFoundation::Ads
