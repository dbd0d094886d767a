// The game's rewarded-video placement: the music pauses while the video plays.
#pragma once

#include "sdk/ads/BaseShowRewardedController.h"

class ShowRewardedController : public NimbrelFoundation::Ads::Impl::BaseShowRewardedController {
protected:
    void OnPreAdsShowing() override;
    void OnPostAdsShowing() override;
    void OnNoInternetConnection() override;
};
