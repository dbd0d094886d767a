// Reusable MREC placement: while its object is active it keeps one request on the MREC stack.
#pragma once

#include "platform/engine/Component.h"
#include "sdk/ads/BannerPosition.h"

namespace NimbrelFoundation::Ads::Impl {

class BaseShowHideMrecController : public engine::Behaviour {
public:
    // Set from data.
    bool _showOnEnabled = false;
    BannerPosition _position = BannerPosition::Center;

    bool ShowOnEnabled() const { return _showOnEnabled; }
    virtual bool ShouldShowMrec() const = 0;
    // Shown only while MRECs are enabled remotely.
    bool ActualShowOnEnabled() const;
    // Empties the whole MREC stack.
    void ForceHideMrec();

    void OnEnable() override;
    void OnDisable() override;
    bool UsesFrameCallbacks() const override { return false; }
};

// Put with `_showOnEnabled` false on a screen, it hides any MREC the screens below it asked for.
class InternalHideMrecController : public BaseShowHideMrecController {
public:
    bool ShouldShowMrec() const override { return true; }
};

}  // namespace NimbrelFoundation::Ads::Impl
