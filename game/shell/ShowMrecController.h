// The game's MREC placement: a screen that carries it asks for the MREC while it is active.
#pragma once

#include "sdk/ads/BaseShowHideMrecController.h"

class ShowMrecController : public NimbrelFoundation::Ads::Impl::BaseShowHideMrecController {
public:
    bool ShouldShowMrec() const override { return true; }
};
