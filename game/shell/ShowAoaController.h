// The game's app-open placement: always willing; the music is left alone.
#pragma once

#include "sdk/ads/BaseShowAoaController.h"

class ShowAoaController : public NimbrelFoundation::Ads::Impl::BaseShowAoaController {
public:
    bool ShouldShowAoa() const override { return true; }
};
