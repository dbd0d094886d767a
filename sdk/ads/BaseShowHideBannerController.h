// Reusable banner placement: while its object is active it keeps one request on the banner stack,
// collapsible from the configured day after the first open. A disabled MREC on the same object is
// stood in for by the banner.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "sdk/ads/BannerPosition.h"
#include "sdk/ads/BaseShowHideMrecController.h"

namespace NimbrelFoundation::Ads::Impl {

class BaseShowHideBannerController : public engine::Behaviour {
public:
    // Set from data.
    bool _showOnEnabled = true;
    BannerPosition _position = BannerPosition::Bottom;
    bool _showCollapsible = false;
    // Found on the same object when the component is created.
    engine::Ref<BaseShowHideMrecController> _showHideMrecController;

    virtual bool ShouldShowBanner() const = 0;
    bool ShowCollapsible() const;
    bool ActualShowOnEnabled() const;
    // Empties the whole banner stack.
    void ForceHideBanner();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool UsesFrameCallbacks() const override { return false; }
};

}  // namespace NimbrelFoundation::Ads::Impl
