/*
 * Keeps three switches in step with DataPlayer, where 1 means on. Enabling the component redraws
 * all three; a press reads the stored value, shows and stores the opposite, then has the sound
 * manager reset itself. The manager is looked up on each use and skipped when absent, so settings
 * still change without it.
 */
#include "game/shell/SwapSetting.h"

#include "game/core/DataPlayer.h"
#include "game/shell/AudioManage.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

AudioManage* Audio() {
    return AudioManage::Instance.Get();
}

void ReSetSound() {
    if (auto* audio = Audio()) audio->ReSetSound();
}

engine::Image* ButtonImage(engine::Button* button) {
    if (!button) return nullptr;
    // An unset target graphic, or one that is not an Image, makes the cast give null, and the
    // Image beside the button is used instead.
    if (auto* image = dynamic_cast<engine::Image*>(button->targetGraphic.Get())) return image;
    return button->GetComponent<engine::Image>();
}

}  // namespace

void SwapSetting::OnEnable() {
    ShowState(sfxBt, DataPlayer::GetSfx() == 1);
    ShowState(vibBt, DataPlayer::GetVib() == 1);
    const bool music = DataPlayer::GetMusic() == 1;
    ShowState(musicBt, music);
    // Only a stored off is passed on to the sound; a stored on just redraws, so enabling the panel
    // does not turn the music on.
    if (!music)
        if (auto* audio = Audio()) audio->TurnBGMusic(false);
}

void SwapSetting::SetSfx() {
    // Read before the write, since it decides both steps: a stored 1 draws notSet and then
    // disables.
    const bool on = DataPlayer::GetSfx() == 1;
    ShowState(sfxBt, !on);
    on ? DataPlayer::DisableSfx() : DataPlayer::EnableSfx();
    ReSetSound();
}

void SwapSetting::SetVibrate() {
    const bool on = DataPlayer::GetVib() == 1;
    ShowState(vibBt, !on);
    on ? DataPlayer::DisableVib() : DataPlayer::EnableVib();
    ReSetSound();
}

void SwapSetting::SetMusic() {
    if (DataPlayer::GetMusic() == 1) {
        if (auto* audio = Audio()) audio->TurnBGMusic(false);
        ShowState(musicBt, false);
        DataPlayer::DisableMusic();
    } else {
        if (auto* audio = Audio()) audio->TurnBGMusic(true);
        ShowState(musicBt, true);
        DataPlayer::EnableMusic();
    }
    ReSetSound();
}

void SwapSetting::SwapImg() {
    engine::Button* own = GetComponent<engine::Button>();
    engine::Image* image = ButtonImage(own);
    if (!image) image = GetComponent<engine::Image>();
    if (image) image->SetSprite(isOne ? notSet : isSet);
    isOne = !isOne;
}

void SwapSetting::ShowState(const engine::Ref<engine::Button>& button, bool on) const {
    if (auto* image = ButtonImage(button.Get())) image->SetSprite(on ? isSet : notSet);
}
