// The delay is a real-time delayed call bound to this component: it runs at a time scale of 0 and
// is dropped if the cannon is gone before it fires.
#include "game/levelobjects/projectiles/IW2_DelayShoot.h"

#include "game/levelobjects/common/LevelEffects.h"
#include "game/levelobjects/common/LevelSounds.h"
#include "game/levelobjects/projectiles/BulletLauncher.h"
#include "platform/tween/Tweens.h"

void IW2_DelayShoot::Awake() {
    bulletShotFx = LevelEffects::PrepareHidden(LevelEffects::BULLET_SHOT_FX_PATH);
}

void IW2_DelayShoot::StartShoot() {
    engine::Tweens::DelayedCall(this, delayShoot, [this] { Shoot(); });
}

void IW2_DelayShoot::Shoot() {
    BulletLauncher::Fire(bulletPrefap, shootStart.Get(), forceBullet);
    if (const engine::Transform* at = fxPos.Get())
        LevelEffects::Show(bulletShotFx.Get(), at->position(), at->eulerAngles());
    LevelSounds::PlayCannonShot();
}
