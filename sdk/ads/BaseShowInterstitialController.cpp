// The outcome may come after this placement's scene is gone; a weak reference drops it then.
#include "sdk/ads/BaseShowInterstitialController.h"

#include <cmath>

#include "platform/services/ServiceClock.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/NBLAdBreakPanel.h"
#include "sdk/services/BuiltinAnalytics.h"

namespace NimbrelFoundation::Ads::Impl {

namespace {

// Integer division drops the milliseconds: 1999 ms gives 1.
std::int64_t NowSeconds() {
    return engine::ServiceClock::NowMilliseconds() / 1000;
}

}  // namespace

bool BaseShowInterstitialController::ShouldShowInterstitial() const {
    // The difference is taken in whole seconds first: as floats, instants of today are 128 s apart.
    const float elapsed = std::fabs(static_cast<float>(NowSeconds() - s_lastShown));
    // Strictly greater: with an interval of 30 and a last ad at 1000, second 1030 is still refused
    // and 1031 passes.
    return elapsed > static_cast<float>(MinShowIntervalInSeconds());
}

void BaseShowInterstitialController::Show() {
    // A refusal by the interval is not reported as a will-show, but it still finishes the flow.
    if (!ShouldShowInterstitial()) {
        _onFinished.Invoke();
        OnPostAdsShowing();
        OnCannotShowAd();
        return;
    }
    AdsMediationController* mediation = AdsMediationController::Instance();
    if (!mediation || !mediation->IsInterstitialAvailable()) {
        LogWillShowInterstitialAds(false);
        _onFinished.Invoke();
        // OnPostAdsShowing runs here without an OnPreAdsShowing before it, as in the refusal
        // above, so implementations must tolerate an unpaired call.
        OnPostAdsShowing();
        OnCannotShowAd();
        return;
    }
    OnPreAdsShowing();
    LogWillShowInterstitialAds(true);
    if (_showAdBreakPanel)
        StartCoroutine(IEShowAdBreakBeforeInterstitial());
    else
        RequestInterstitial();
}

engine::Routine BaseShowInterstitialController::IEShowAdBreakBeforeInterstitial() {
    ShowAdBreakPanel();
    // The wait is in real time, so a paused or slowed game does not stretch it.
    const engine::WaitForSecondsRealtime wait{AdBreakPopupShowTime()};
    co_await wait;
    // The overlay comes down only after the ad has been requested, so it covers the game up to
    // that point.
    RequestInterstitial();
    HideAdBreakPanel();
}

void BaseShowInterstitialController::RequestInterstitial() {
    AdsMediationController* mediation = AdsMediationController::Instance();
    if (!mediation) {
        // OnPreAdsShowing has already run by now, so a controller that is gone must still end in
        // the common finish, counted as a failure.
        OnInterstitialFinished(false);
        return;
    }
    engine::Ref<BaseShowInterstitialController> self(this);
    mediation->ShowInterstitial(_placement, [self](bool success) {
        if (auto* placement = self.Get()) placement->OnInterstitialFinished(success);
    });
}

void BaseShowInterstitialController::ShowAdBreakPanel() {
    NBLAdBreakPanel::Show();
}

void BaseShowInterstitialController::HideAdBreakPanel() {
    NBLAdBreakPanel::Hide();
}

std::optional<std::vector<engine::AnalyticsParameter>>
BaseShowInterstitialController::GetWillShowInterstitialAdsExtrasParameters() {
    return std::nullopt;
}

void BaseShowInterstitialController::LogWillShowInterstitialAds(bool hasAds) {
    AdsMediationController* mediation = AdsMediationController::Instance();
    // No extras and an empty list are reported alike.
    const auto extras = GetWillShowInterstitialAdsExtrasParameters();
    Analytics::BuiltinAnalytics::LogWillShowInterstitialAds(
        hasAds,
        mediation ? mediation->LoadedInterstitialNetwork()
                  : std::string(AdsMediationController::AD_NETWORK_NAME_NONE),
        _placement, extras ? *extras : std::vector<engine::AnalyticsParameter>{});
}

void BaseShowInterstitialController::OnInterstitialFinished(bool success) {
    // Only a success restarts the interval; after a failure the next Show may try at once. The
    // time is stored before _onFinished, so a listener that calls Show again meets the new
    // interval.
    if (success)
        s_lastShown = NowSeconds();
    else
        OnCannotShowAd();
    _onFinished.Invoke();
    OnPostAdsShowing();
}

// Finishes the flow without touching s_lastShown or calling OnCannotShowAd.
void BaseShowInterstitialController::InvokeOnAdFinished() {
    _onFinished.Invoke();
    OnPostAdsShowing();
}

}  // namespace NimbrelFoundation::Ads::Impl
