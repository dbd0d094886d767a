// The Yandex network's adapter, for app-open ads only: a loader made at InitAoa, one loaded ad at a
// time, and a revenue record from the network's impression JSON. Every other operation is empty.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/AdNetworkService.h"
#include "sdk/ads/BaseAdsMediation.h"

namespace NimbrelFoundation::Ads {

class YandexAdMediation : public BaseAdsMediation {
public:
    static constexpr const char* PLATFORM = "yandex";

    void Init() override;
    void InitInterstitial() override {}
    bool IsInterstitialAvailable() const override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial(const std::string&) override {}
    void InitRewardedAds() override {}
    bool IsRewardedAdsAvailable() const override { return false; }
    void LoadRewardedAds() override {}
    void ShowRewardedAds(const std::string&) override {}
    void ShowBanner(BannerPosition) override {}
    void HideBanner() override {}
    void InitAoa() override;
    void LoadAoa() override;
    bool IsAoaAvailable() const override { return _appOpenAd.load() != 0; }
    void ShowAoa(const std::string& placement) override;

    bool IsRewardedInterstitialAvailable() const override { return false; }
    std::string AdPlatform() const override { return PLATFORM; }
    void ShowBanner(BannerPosition, bool) override {}
    void DestroyBanner() override {}
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial(const std::string&) override {}
    void ShowMrec(BannerPosition) override {}
    void HideMrec() override {}

    // The dynamic ad unit when there is one, else the built-in one; read at every load.
    static std::string AoaAdUnitId();
    // The seven "ad_impression" parameters for an impression of `value` dollars.
    static std::vector<Parameter> ImpressionParameters(double value, const std::string& placement);
    // The network's impression report: revenue when its text has some, and the show success always.
    void OnImpression(const std::string& impressionJson);

private:
    static engine::AdNetworkService& Network() { return engine::AdNetworkService::Get(PLATFORM); }
    void OnLoaderLoaded(std::uint64_t ad);
    // Forgets the ad: it can be shown once.
    void DestroyAd(std::uint64_t ad);

    std::atomic<std::uint64_t> _appOpenAd{0};
    std::atomic<bool> _appOpenAdLoader{false};
};

}  // namespace NimbrelFoundation::Ads
