// The primary network's adapter: interstitials and rewarded videos through the network's classic
// interface, banners and MRECs through its banner-ad objects, and a revenue record for analytics and
// attribution from every impression the network reports. Loads asked for before the network has
// finished its start are kept and made once it has.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/services/MediationNetworkService.h"
#include "sdk/ads/BaseAdsMediation.h"

namespace NimbrelFoundation::Ads {

class IronSourceAdsMediation : public BaseAdsMediation {
public:
    static constexpr const char* PLATFORM = "ironSource";
    static constexpr const char* REVENUE_SOURCE = "ironsource_sdk";

    void Init() override;
    void InitInterstitial() override {}
    bool IsInterstitialAvailable() const override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    // The network loads rewarded videos by itself once it has started.
    void InitRewardedAds() override {}
    bool IsRewardedAdsAvailable() const override;
    void LoadRewardedAds() override {}
    void ShowRewardedAds(const std::string& placement) override;
    void ShowBanner(BannerPosition position) override;
    void HideBanner() override;
    void InitAoa() override {}
    void LoadAoa() override {}
    bool IsAoaAvailable() const override { return false; }
    void ShowAoa(const std::string&) override {}

    bool IsRewardedInterstitialAvailable() const override { return false; }
    std::string AdPlatform() const override { return PLATFORM; }
    // The second argument means nothing to this network.
    void ShowBanner(BannerPosition position, bool needReload) override;
    void DestroyBanner() override;
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial(const std::string& placement) override;
    void ShowMrec(BannerPosition position) override;
    void HideMrec() override;

    // From the app settings record, on every use.
    static std::string IronSourceDevKey();
    static bool AdaptiveBannerEnabled();

    // The seven "ad_impression" parameters of one impression.
    static std::vector<Parameter> ImpressionParameters(
        const engine::MediationNetworkService::ImpressionData& data);
    // "mrec" when the placement names an MREC, else the ad unit in lower case.
    static std::string ShowSuccessFormat(const engine::MediationNetworkService::ImpressionData& data);

    // The network's impression-data report: show success for banners and MRECs, then revenue.
    void OnImpressionData(const engine::MediationNetworkService::ImpressionData& data);

private:
    static engine::MediationNetworkService& Network() { return engine::MediationNetworkService::Instance(); }
    static engine::Routine RecreateBannerNextFrame(std::weak_ptr<IronSourceAdsMediation> self,
                                                   BannerPosition position);

    void OnInitializationCompleted();
    void LoadBanner(BannerPosition position);
    void LoadMrec(BannerPosition position);

    std::atomic<bool> _isBannerLoaded{false};
    std::atomic<bool> _isAdaptiveBanner{false};
    std::atomic<bool> _isBannerShowing{false};
    std::atomic<bool> _sdkInitialized{false};
    std::atomic<std::uint64_t> _bannerAd{0};
    std::atomic<std::uint64_t> _mrecBannerAd{0};
    std::mutex _pendingLock;
    std::vector<std::function<void()>> _pendingActions;
};

}  // namespace NimbrelFoundation::Ads
