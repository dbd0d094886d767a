// The sound manager: effects follow the sound-effects switch, music and the two jingles the music
// switch, vibration its own switch. The switches are copied from the progress store at start and
// on ReSetSound, so playback never reads the store.
#include "game/shell/AudioManage.h"

#include "game/shell/PersistentSingleton.h"

#include "game/core/DataPlayer.h"
#include "game/shell/Vibration.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/services/NBDebug.h"

namespace {

constexpr long long VIBRATION_MILLISECONDS = 75;

void LoadIfUnset(engine::AudioClipPtr& clip, const char* name) {
    if (!clip) clip = engine::AudioClips::Load(name);
}

void OneShot(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

void AudioManage::Awake() {
    // A copy is switched off at once: a source of it set to play on awake may have started.
    if (!KeepFirstPersistent(this, Instance)) return;
    Provide(this, *this);
    // Scenes may leave the clips unnamed; the game's own sounds are the fallback.
    LoadIfUnset(winSound, "win");
    LoadIfUnset(loseSound, "lose");
    LoadIfUnset(clickButtonSound, "click");
    LoadIfUnset(bombSound, "bomb");
    LoadIfUnset(daibacSound, "shot");
    LoadIfUnset(stickmanDie, "death");
    if (bgSource && !bgSource->clip) {
        bgSource->clip = engine::AudioClips::Load("music");
        bgSource->loop = true;
    }
}

void AudioManage::Start() {
    ReSetSound();
}

void AudioManage::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
    Withdraw(this);
}

void AudioManage::PlayBackgroundSound() {
    if (canMusic && bgSource) bgSource->Play();
}

void AudioManage::StopBackgroundSound() {
    if (bgSource) bgSource->Stop();
}

void AudioManage::TurnBGMusic(bool turnMode) {
    NBDebug::Log(turnMode ? "Turn music: True" : "Turn music: False");
    if (!bgSource) return;
    bgSource->SetEnabled(turnMode);
    if (!turnMode) return;
    // Music the player switched off stays off after an ad; the settings panel turns the music on
    // before it stores the switch, and ReSetSound then starts it.
    if (!canMusic) {
        bgSource->Stop();
        return;
    }
    // Ads call this also when the music never stopped; a playing track keeps its place.
    if (!bgSource->isPlaying()) bgSource->Play();
}

void AudioManage::ReSetSound() {
    const bool musicWasOn = canMusic;
    canSfx = DataPlayer::GetSfx() == 1;
    canVib = DataPlayer::GetVib() == 1;
    canMusic = DataPlayer::GetMusic() == 1;
    if (canMusic && !musicWasOn && bgSource && bgSource->isActiveAndEnabled() && !bgSource->isPlaying())
        bgSource->Play();
}

void AudioManage::PlayerClickSound() {
    if (canSfx) OneShot(source, clickButtonSound);
}

void AudioManage::SoundPlayBomb() {
    if (canSfx) OneShot(source, bombSound);
}

void AudioManage::SoundPlayStickmanDie() {
    if (canSfx) OneShot(source, stickmanDie);
}

void AudioManage::SoundPlayDaiBac() {
    if (canSfx) OneShot(source, daibacSound);
}

void AudioManage::PlayerWinSound() {
    if (!canMusic || !source) return;
    OneShot(source, winSound);
    source->loop = false;
}

void AudioManage::PlayerLoseSound() {
    if (!canMusic || !source) return;
    OneShot(source, loseSound);
    source->loop = false;
}

void AudioManage::PlayerVib() {
    if (canVib) Vibration::Vibrate(VIBRATION_MILLISECONDS);
}
