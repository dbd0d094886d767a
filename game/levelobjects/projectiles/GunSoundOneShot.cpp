// For guns whose shot is otherwise silent.
#include "game/levelobjects/projectiles/GunSoundOneShot.h"

#include "game/levelobjects/common/LevelSounds.h"

void GunSoundOneShot::StartSound() {
    LevelSounds::PlayCannonShot();
}
