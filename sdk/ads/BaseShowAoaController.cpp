/*
 * Runs one attempt at an app-open ad: a refusal or a missing ad closes the attempt at once, while
 * a real show closes it later through the callback handed to the mediation controller.
 */
#include "sdk/ads/BaseShowAoaController.h"

#include <cstdlib>

#include "platform/services/ServiceClock.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/BuiltinAnalytics.h"

namespace NimbrelFoundation::Ads::Impl {

void BaseShowAoaController::ShowIfAvailable() {
    const std::int64_t now = engine::ServiceClock::NowMilliseconds();
    // The distance is taken in either direction: with the last full-screen ad at 10000 ms, an
    // attempt at 11999 is refused and one at 12000 goes on. A refusal here is not reported to
    // analytics.
    if (!ShouldShowAoa() || AdsMediationController::IsFullscreenAdsShowing() ||
        std::llabs(now - AdsMediationController::LastFullscreenAdsShown()) <
            MIN_MILLISECONDS_AFTER_FULLSCREEN) {
        _onAdClosed.Invoke();
        return;
    }
    AdsMediationController* mediation = AdsMediationController::Instance();
    const bool available = mediation && mediation->IsAoaAvailable();
    Analytics::BuiltinAnalytics::LogWillShowAoa(
        available,
        mediation ? mediation->LoadedAoaNetwork() : std::string(AdsMediationController::AD_NETWORK_NAME_NONE),
        _placement, {});
    if (!available) {
        _onAdClosed.Invoke();
        return;
    }
    engine::Ref<BaseShowAoaController> self(this);
    mediation->ShowAoa(_placement, [self] {
        if (auto* placement = self.Get()) placement->InvokeOnAdClosed();
    });
}

void BaseShowAoaController::InvokeOnAdClosed() {
    _onAdClosed.Invoke();
}

}  // namespace NimbrelFoundation::Ads::Impl
