// An adapter without a network: nothing is ever available and every operation does nothing, except
// the app-open show, which the controller never asks of an adapter with nothing available and which
// therefore fails loudly.
#pragma once

#include "sdk/ads/BaseAdsMediation.h"

namespace NimbrelFoundation::Ads {

class DummyAdsMediation : public BaseAdsMediation {
public:
    void Init() override {}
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
    void InitAoa() override {}
    void LoadAoa() override {}
    bool IsAoaAvailable() const override { return false; }
    // Throws std::logic_error: not implemented.
    void ShowAoa(const std::string& placement) override;

    bool IsRewardedInterstitialAvailable() const override { return false; }
    std::string AdPlatform() const override { return "dummy"; }
    void ShowBanner(BannerPosition, bool) override {}
    void DestroyBanner() override {}
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial(const std::string&) override {}
    void ShowMrec(BannerPosition) override {}
    void HideMrec() override {}
};

}  // namespace NimbrelFoundation::Ads
