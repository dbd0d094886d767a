// The game's interstitial placement: the interval between interstitials comes from remote
// configuration, and the music pauses while the ad plays.
#pragma once

#include <cstdint>

#include "sdk/ads/BaseShowInterstitialController.h"

class ShowInterstitialController : public NimbrelFoundation::Ads::Impl::BaseShowInterstitialController {
public:
    static constexpr const char* INTERVAL_KEY = "interstitial_interval_seconds";

    // Read on every call, so a fetched value applies at once.
    std::int64_t MinShowIntervalInSeconds() const override;
    void OnPreAdsShowing() override;
    void OnPostAdsShowing() override;
};
