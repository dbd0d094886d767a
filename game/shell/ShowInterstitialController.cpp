/*
 * Two hooks around the ad switch the background music through AudioManage::Instance and do nothing
 * while no instance is set; the interval is passed on in seconds, unchanged.
 */
#include "game/shell/ShowInterstitialController.h"

#include "game/shell/AudioManage.h"
#include "sdk/services/RemoteConfigManager.h"

std::int64_t ShowInterstitialController::MinShowIntervalInSeconds() const {
    return RemoteConfigManager::GetLong(INTERVAL_KEY);
}

void ShowInterstitialController::OnPreAdsShowing() {
    if (auto* audio = AudioManage::Instance.Get()) audio->TurnBGMusic(false);
}

void ShowInterstitialController::OnPostAdsShowing() {
    if (auto* audio = AudioManage::Instance.Get()) audio->TurnBGMusic(true);
}
