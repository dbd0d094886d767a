/*
 * Turns a component's enabling and disabling into a push and a pop of a banner request, working
 * out first whether it asks to show and whether the banner may collapse.
 */
#include "sdk/ads/BaseShowHideBannerController.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/services/DateTime.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/NBLData.h"

namespace NimbrelFoundation::Ads::Impl {

using Data::NBLData;

void BaseShowHideBannerController::Awake() {
    _showHideMrecController = gameObject()->GetComponent<BaseShowHideMrecController>();
}

bool BaseShowHideBannerController::ShowCollapsible() const {
    if (!_showCollapsible) return false;
    // The first-open date reads back as the UTC clock time, compared as it stands with today's
    // local date.
    const double days = (engine::DateTime::Now().Date() - NBLData::FirstOpenDate().Date()).TotalDays();
    // Both sides are dates without a time, so calendar days are counted: first opened on the 10th,
    // the 12th gives 2, which meets a setting of 2 but not 3.
    return static_cast<std::int64_t>(std::floor(days)) >= NBLData::EnableCollapsibleBannerFromDay();
}

bool BaseShowHideBannerController::ActualShowOnEnabled() const {
    // This reads the MREC's raw setting on purpose: its ActualShowOnEnabled() is false whenever
    // MRECs are disabled, so with it this case could never hold.
    if (const auto* mrec = _showHideMrecController.Get();
        mrec && mrec->ShowOnEnabled() && !NBLData::MrecEnabled())
        return true;
    return _showOnEnabled;
}

void BaseShowHideBannerController::OnEnable() {
    if (auto* mediation = AdsMediationController::Instance())
        mediation->PushBannerAppearance(gameObject(), _position, ActualShowOnEnabled(), ShouldShowBanner(),
                                        ShowCollapsible());
}

void BaseShowHideBannerController::OnDisable() {
    if (auto* mediation = AdsMediationController::Existing())
        mediation->PopBannerAppearance(gameObject(), ShouldShowBanner());
}

// A later OnDisable still asks for its pop, although this placement's request is already gone.
void BaseShowHideBannerController::ForceHideBanner() {
    if (auto* mediation = AdsMediationController::Instance()) mediation->ClearBannerAppearance();
}

}  // namespace NimbrelFoundation::Ads::Impl
