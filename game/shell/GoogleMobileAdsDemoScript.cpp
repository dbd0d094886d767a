/*
 * Times each absence with two real-time stamps, taken on pause and on resume.
 */
#include "game/shell/GoogleMobileAdsDemoScript.h"

#include "platform/engine/Time.h"
#include "sdk/ads/AdsMediationController.h"

void GoogleMobileAdsDemoScript::OnApplicationPause(bool paused) {
    if (paused) {
        timeStartUp = engine::Time::realtimeSinceStartup();
        return;
    }
    timeOpenApp = engine::Time::realtimeSinceStartup();
    auto* mediation = NimbrelFoundation::Ads::AdsMediationController::Instance();
    // Paused at 100 seconds, a return at 110 qualifies and one at 109 does not.
    if (mediation && mediation->IsAoaAvailable() && timeOpenApp - timeStartUp >= MIN_SECONDS_AWAY) {
        if (auto* placement = showAoaController.Get()) placement->ShowIfAvailable();
    }
}
