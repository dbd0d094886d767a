// Null-checked calls into AudioManage.
#include "game/levelobjects/projectiles/LevelSounds.h"

#include "game/shell/AudioManage.h"

// Instance is read afresh on every call because AudioManage resets it when the manager is
// destroyed, so a kept pointer could dangle.
void LevelSounds::PlayCannonShot() {
    if (auto* audio = AudioManage::Instance.Get()) audio->SoundPlayDaiBac();
}

void LevelSounds::PlayExplosion() {
    if (auto* audio = AudioManage::Instance.Get()) audio->SoundPlayBomb();
}

void LevelSounds::PlayStickmanDie() {
    if (auto* audio = AudioManage::Instance.Get()) audio->SoundPlayStickmanDie();
}
