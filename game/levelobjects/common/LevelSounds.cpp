// Through the sounds provided now; none in a scene without the sound manager.
#include "game/levelobjects/common/LevelSounds.h"

#include "game/core/GameSounds.h"

void LevelSounds::PlayCannonShot() {
    if (auto* sounds = GameSounds::Current()) sounds->SoundPlayDaiBac();
}

void LevelSounds::PlayExplosion() {
    if (auto* sounds = GameSounds::Current()) sounds->SoundPlayBomb();
}

void LevelSounds::PlayStickmanDie() {
    if (auto* sounds = GameSounds::Current()) sounds->SoundPlayStickmanDie();
}
