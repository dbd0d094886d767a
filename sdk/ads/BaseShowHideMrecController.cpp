/*
 * Turns a component's enabling and disabling into a push and a pop of an MREC request for its game
 * object.
 */
#include "sdk/ads/BaseShowHideMrecController.h"

#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/NBLData.h"

namespace NimbrelFoundation::Ads::Impl {

bool BaseShowHideMrecController::ActualShowOnEnabled() const {
    return Data::NBLData::MrecEnabled() && _showOnEnabled;
}

void BaseShowHideMrecController::OnEnable() {
    // The request is pushed even when ActualShowOnEnabled() is false; the remote switch changes
    // what it asks for, not whether it is made.
    if (auto* mediation = AdsMediationController::Instance())
        mediation->PushMrecAppearance(gameObject(), _position, ActualShowOnEnabled(), ShouldShowMrec());
}

void BaseShowHideMrecController::OnDisable() {
    if (auto* mediation = AdsMediationController::Existing())
        mediation->PopMrecAppearance(gameObject(), ShouldShowMrec());
}

void BaseShowHideMrecController::ForceHideMrec() {
    if (auto* mediation = AdsMediationController::Instance()) mediation->ClearMrecAppearance();
}

}  // namespace NimbrelFoundation::Ads::Impl
