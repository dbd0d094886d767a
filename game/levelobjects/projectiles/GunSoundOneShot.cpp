// For guns whose shot is otherwise silent.
#include "game/levelobjects/projectiles/GunSoundOneShot.h"

#include "game/levelobjects/projectiles/LevelSounds.h"

void GunSoundOneShot::Start() {
    _lineFinished.Bind(this, &GunSoundOneShot::StartSound);
}

void GunSoundOneShot::OnDestroy() {
    _lineFinished.Unbind();
}

void GunSoundOneShot::StartSound() {
    LevelSounds::PlayCannonShot();
}
