// Reusable interstitial placement: the interval rule, the will-show report, an ad-break overlay
// for a moment before the ad, and one `_onFinished` per Show whatever happens, so the game's flow
// always continues.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"
#include "platform/engine/Routine.h"
#include "platform/services/AnalyticsParameter.h"

namespace NimbrelFoundation::Ads::Impl {

class BaseShowInterstitialController : public engine::Behaviour {
public:
    static constexpr float AD_BREAK_SECONDS = 0.7f;

    // When the last interstitial closed normally, in whole seconds since 1970 UTC; shared by every
    // interstitial placement of the run.
    static inline std::int64_t s_lastShown = 0;

    const std::string& Placement() const { return _placement; }
    void SetPlacement(const std::string& value) { _placement = value; }

    // Set from data; public so the type registry can reach them.
    engine::EditorEvent<> _onFinished;
    std::string _placement;
    bool _showAdBreakPanel = true;

    virtual bool ShouldShowInterstitial() const;
    // Real seconds the overlay stays before the ad.
    virtual float AdBreakPopupShowTime() const { return AD_BREAK_SECONDS; }
    virtual std::int64_t MinShowIntervalInSeconds() const = 0;
    virtual void Show();
    virtual void ShowAdBreakPanel();
    virtual void HideAdBreakPanel();
    virtual std::optional<std::vector<engine::AnalyticsParameter>>
    GetWillShowInterstitialAdsExtrasParameters();
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnCannotShowAd() {}

    void LogWillShowInterstitialAds(bool hasAds);
    void OnInterstitialFinished(bool success);
    void InvokeOnAdFinished();

    bool UsesFrameCallbacks() const override { return false; }

protected:
    engine::Routine IEShowAdBreakBeforeInterstitial();
    void RequestInterstitial();
};

}  // namespace NimbrelFoundation::Ads::Impl
