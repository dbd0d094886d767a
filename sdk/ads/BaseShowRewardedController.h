// Reusable rewarded-video placement: decides whether a video can be offered, asks the mediation
// controller to show it and turns the outcome into editor events. Exactly one of not-available,
// failed-to-show or closed follows every Show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"
#include "platform/services/AnalyticsParameter.h"

namespace NimbrelFoundation::Ads::Impl {

// Raised when a rewarded video closes; the argument tells whether the reward was earned.
using OnRewardedClosedEvent = engine::EditorEvent<bool>;

class BaseShowRewardedController : public engine::Behaviour {
public:
    const std::string& Placement() const { return _placement; }
    void SetPlacement(const std::string& value) { _placement = value; }

    virtual void Show();

    // Set from data; public so the type registry can reach them.
    std::string _placement;
    engine::EditorEvent<> _onRewardedAdsNotAvailable;
    engine::EditorEvent<> _onRewardedAdsStart;
    engine::EditorEvent<> _onRewardedAdsFailedToShow;
    OnRewardedClosedEvent _onRewardedAdsClosed;

protected:
    virtual std::optional<std::vector<engine::AnalyticsParameter>> GetWillShowRewardedAdsExtrasParameters();
    virtual void InvokeOnRewardedAdsNotAvailable();
    virtual void InvokenOnRewardedAdsClosed(bool success);
    // Hooks around a full-screen video, e.g. for the game's music.
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnNoInternetConnection() = 0;

    void LogWillShowRewarededAds(bool hasAds);
    void InvokeOnRewardedAdsStart();
    void InvokeOnRewaredAdsFailedToShow();
};

}  // namespace NimbrelFoundation::Ads::Impl
