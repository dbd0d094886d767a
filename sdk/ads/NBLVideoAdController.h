// A view that plays one house ad: it asks for an ad a frame after it starts, shows its title and a
// call-to-action caption, plays the video while it is shown, reports one impression in its life and
// a click for every press of the call-to-action, which opens the ad's tracking address.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/VideoPlayer.h"
#include "platform/ui/Text.h"
#include "sdk/ads/NBLAd.h"

namespace NimbrelFoundation::CrossPromotion {

class NBLVideoAdController : public engine::Behaviour {
public:
    // Set from data.
    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::Ref<engine::Text> _txtTitle;
    engine::Ref<engine::Text> _txtCta;
    std::string _placement = "default";

    void OnAdRequestCompleted(const NBLAd& ad);
    void ReportImpression();
    // Bound to the call-to-action button.
    void OnCtaClick();

    bool VideoLoaded() const { return _videoLoaded; }
    const std::optional<NBLAd>& Ad() const { return _ad; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    engine::Routine RequestAdNextFrame();
    void Play();

    bool _videoLoaded = false;
    std::optional<NBLAd> _ad;
    bool _isPresenting = false;
    bool _impressionReported = false;
};

}  // namespace NimbrelFoundation::CrossPromotion
