/*
 * Starts the attribution service when the component wakes and turns level outcomes into tracked
 * events, with StartADTracking picking one of the component's public token fields and
 * TrackWithToken handing it on.
 */
#include "sdk/services/IW3_AdjustTrack.h"

#include "platform/engine/Engine.h"
#include "platform/services/AttributionService.h"
#include "sdk/services/GameSDKSettings.h"

void IW3_AdjustTrack::Awake() {
    Instance = this;
    engine::AttributionConfig config;
    config.appToken = GameSDKSettings::adjustAppId;
    config.environment = engine::AttributionEnvironment::Production;
    config.sendInBackground = true;
    engine::AttributionService::Start(config);
    // Keeps the object, and the tokens set on it, alive across scene loads.
    engine::DontDestroyOnLoad(gameObject());
}

// A value outside the three enumerators matches no case and tracks nothing.
void IW3_AdjustTrack::StartADTracking(TypeTrack typeTrack) {
    switch (typeTrack) {
        case TypeTrack::Start:
            TrackWithToken(t_levelStart);
            break;
        case TypeTrack::Passed:
            TrackWithToken(t_levelPassed);
            break;
        case TypeTrack::Failed:
            TrackWithToken(t_levelFailed);
            break;
    }
}

void IW3_AdjustTrack::TrackWithToken(const std::string& myToken) {
    engine::AttributionService::TrackEvent(myToken);
}
