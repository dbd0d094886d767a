// What every ad network adapter offers the mediation controller, in the contract's order.
#pragma once

#include <string>

#include "sdk/ads/BannerPosition.h"

namespace NimbrelFoundation::Ads {

// Interstitial, rewarded and app-open ads have separate calls to load, to ask for availability and
// to show; a banner has just show and hide.
class IAdsMediation {
public:
    // Virtual so that deleting an adapter through this interface runs the adapter's own
    // destructor.
    virtual ~IAdsMediation() = default;

    virtual void Init() = 0;
    virtual void InitInterstitial() = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void InitRewardedAds() = 0;
    virtual bool IsRewardedAdsAvailable() const = 0;
    virtual void LoadRewardedAds() = 0;
    virtual void ShowRewardedAds(const std::string& placement) = 0;
    // A derived class that declares another ShowBanner hides this one unless it declares it too.
    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void InitAoa() = 0;
    virtual void LoadAoa() = 0;
    virtual bool IsAoaAvailable() const = 0;
    virtual void ShowAoa(const std::string& placement) = 0;
};

}  // namespace NimbrelFoundation::Ads
