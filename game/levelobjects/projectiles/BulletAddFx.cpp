// Owns its flash from creation, like the delayed cannon.
#include "game/levelobjects/projectiles/BulletAddFx.h"

#include "game/levelobjects/common/LevelEffects.h"
#include "game/levelobjects/common/LevelSounds.h"

void BulletAddFx::Awake() {
    bulletShotFx = LevelEffects::PrepareHidden(LevelEffects::BULLET_SHOT_FX_PATH);
}

void BulletAddFx::PlayShotFx() {
    LevelEffects::Show(bulletShotFx.Get(), transform()->position(), transform()->eulerAngles());
    LevelSounds::PlayCannonShot();
}
