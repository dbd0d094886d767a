// The app's one sound manager: background music, effects and jingles, and vibration, each gated by
// the player's switches. It survives scene loads; copies brought by later scenes remove themselves.
// It provides the level's GameSounds.
#pragma once

#include "game/core/GameSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class AudioManage : public engine::Behaviour, public GameSounds {
public:
    static inline engine::Ref<AudioManage> Instance;

    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioSource> bgSource;
    engine::AudioClipPtr winSound;
    engine::AudioClipPtr loseSound;
    engine::AudioClipPtr clickButtonSound;
    engine::AudioClipPtr bombSound;
    engine::AudioClipPtr daibacSound;
    engine::AudioClipPtr stickmanDie;
    bool canSfx = true;
    bool canVib = true;
    bool canMusic = true;

    void PlayBackgroundSound() override;
    void StopBackgroundSound() override;
    void TurnBGMusic(bool turnMode);
    void ReSetSound();
    void PlayerClickSound();
    void SoundPlayBomb() override;
    void SoundPlayStickmanDie() override;
    void SoundPlayDaiBac() override;
    void PlayerWinSound();
    void PlayerLoseSound();
    void PlayerVib() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
