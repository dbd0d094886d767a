// The rewarded placement's decision: offline first (a loaded video is not offered without a
// network), then availability, then the show with its hooks and outcome events.
#include "sdk/ads/BaseShowRewardedController.h"

#include "platform/net/Reachability.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/BuiltinAnalytics.h"

namespace NimbrelFoundation::Ads::Impl {

void BaseShowRewardedController::Show() {
    AdsMediationController* mediation = AdsMediationController::Instance();
    // Worked out before the network check because the offline report also tells whether a video
    // was loaded.
    const bool available = mediation && mediation->IsRewardedAvailable();
    // Offline, the report may say a video was available although none is shown.
    // OnNoInternetConnection comes last, after the event and OnPostAdsShowing.
    if (engine::Reachability::Current() == engine::NetworkReachability::NotReachable) {
        InvokeOnRewardedAdsNotAvailable();
        LogWillShowRewarededAds(available);
        OnNoInternetConnection();
        return;
    }
    if (!available) {
        LogWillShowRewarededAds(false);
        InvokeOnRewardedAdsNotAvailable();
        return;
    }
    // The hook and the start event come before the mediation call, so the game is prepared even if
    // an outcome arrives during that call.
    OnPreAdsShowing();
    InvokeOnRewardedAdsStart();
    LogWillShowRewarededAds(true);
    // The outcome may come after this placement's scene is gone; a weak reference drops it then.
    engine::Ref<BaseShowRewardedController> self(this);
    mediation->ShowRewardedAds(
        _placement,
        [self] {
            if (auto* c = self.Get()) c->InvokeOnRewaredAdsFailedToShow();
        },
        [self](bool success) {
            if (auto* c = self.Get()) c->InvokenOnRewardedAdsClosed(success);
        });
}

std::optional<std::vector<engine::AnalyticsParameter>>
BaseShowRewardedController::GetWillShowRewardedAdsExtrasParameters() {
    return std::nullopt;
}

// Show gets here before OnPreAdsShowing has run, so OnPostAdsShowing must cope with having nothing
// to undo.
void BaseShowRewardedController::InvokeOnRewardedAdsNotAvailable() {
    _onRewardedAdsNotAvailable.Invoke();
    OnPostAdsShowing();
}

// A close with false still counts as a close, not as a failure to show; listeners hear the result
// before OnPostAdsShowing runs.
void BaseShowRewardedController::InvokenOnRewardedAdsClosed(bool success) {
    _onRewardedAdsClosed.Invoke(success);
    OnPostAdsShowing();
}

void BaseShowRewardedController::LogWillShowRewarededAds(bool hasAds) {
    // Looked up again and checked, since the offline and not-available paths can report without a
    // controller; the network name then falls back to the constant.
    AdsMediationController* mediation = AdsMediationController::Instance();
    const auto extras = GetWillShowRewardedAdsExtrasParameters();
    Analytics::BuiltinAnalytics::LogWillShowRewardedAds(
        hasAds,
        mediation ? mediation->LoadedRewardedNetwork()
                  : std::string(AdsMediationController::AD_NETWORK_NAME_NONE),
        _placement, extras ? *extras : std::vector<engine::AnalyticsParameter>{});
}

void BaseShowRewardedController::InvokeOnRewardedAdsStart() {
    _onRewardedAdsStart.Invoke();
}

// By now OnPreAdsShowing and the start event have run, so OnPostAdsShowing is needed to undo the
// preparation even though no video played.
void BaseShowRewardedController::InvokeOnRewaredAdsFailedToShow() {
    _onRewardedAdsFailedToShow.Invoke();
    OnPostAdsShowing();
}

}  // namespace NimbrelFoundation::Ads::Impl
