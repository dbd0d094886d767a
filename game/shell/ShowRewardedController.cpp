// The game's rewarded placement: the music pauses for the video and comes back after it.
#include "game/shell/ShowRewardedController.h"

#include "game/shell/AudioManage.h"

void ShowRewardedController::OnPreAdsShowing() {
    if (auto* audio = AudioManage::Instance.Get()) audio->TurnBGMusic(false);
}

void ShowRewardedController::OnPostAdsShowing() {
    if (auto* audio = AudioManage::Instance.Get()) audio->TurnBGMusic(true);
}

void ShowRewardedController::OnNoInternetConnection() {}
