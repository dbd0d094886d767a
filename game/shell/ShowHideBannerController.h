// The game's banner placement: a screen that carries it asks for the banner while it is active.
#pragma once

#include "sdk/ads/BaseShowHideBannerController.h"

class ShowHideBannerController : public NimbrelFoundation::Ads::Impl::BaseShowHideBannerController {
public:
    bool ShouldShowBanner() const override { return true; }
};
