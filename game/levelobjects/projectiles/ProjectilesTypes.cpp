// One statement per component; Arrow21 takes the fields of SlowBullet, so that comes first.
#include "game/levelobjects/projectiles/ProjectilesTypes.h"

#include "game/levelobjects/projectiles/Arrow21.h"
#include "game/levelobjects/projectiles/Ballon21.h"
#include "game/levelobjects/projectiles/Box61Fix.h"
#include "game/levelobjects/projectiles/Bullet61.h"
#include "game/levelobjects/projectiles/Bullet61Fix.h"
#include "game/levelobjects/projectiles/BulletAddFx.h"
#include "game/levelobjects/projectiles/CanonShootBullet.h"
#include "game/levelobjects/projectiles/GunSoundOneShot.h"
#include "game/levelobjects/projectiles/IW2_DelayShoot.h"
#include "game/levelobjects/projectiles/SlowBullet.h"
#include "platform/engine/Reflection.h"

// SlowBullet names this exact function as its friend; renaming it or moving the field list into a
// helper would cut off access to the private speeds.
void RegisterProjectilesTypes() {
    using engine::Register;
    Register<Bullet61>("Bullet61")
        .Field("forceDir", &Bullet61::forceDir)
        .Field("fxPrefaps", &Bullet61::fxPrefaps)
        .Field("rb", &Bullet61::rb);
    Register<Bullet61Fix>("Bullet61Fix");
    Register<Box61Fix>("Box61Fix")
        .Field("fxPrefaps", &Box61Fix::fxPrefaps)
        .Field("canCol", &Box61Fix::canCol);
    // StartShoot is also what the finished line runs, and it keeps no record of having fired, so
    // an editor event that calls it adds another bullet.
    Register<CanonShootBullet>("CanonShootBullet")
        .Field("bulletPrefap", &CanonShootBullet::bulletPrefap)
        .Field("shootStart", &CanonShootBullet::shootStart)
        .Field("forceBullet", &CanonShootBullet::forceBullet)
        .Method("StartShoot", &CanonShootBullet::StartShoot);
    // Each StartShoot call schedules its own delayed shot. Two calls with delayShoot at 0.5 give
    // two bullets, each half a second after its call. Awake assigns bulletShotFx itself.
    Register<IW2_DelayShoot>("IW2_DelayShoot")
        .Field("bulletPrefap", &IW2_DelayShoot::bulletPrefap)
        .Field("shootStart", &IW2_DelayShoot::shootStart)
        .Field("forceBullet", &IW2_DelayShoot::forceBullet)
        .Field("delayShoot", &IW2_DelayShoot::delayShoot)
        .Field("fxPos", &IW2_DelayShoot::fxPos)
        .Field("bulletShotFx", &IW2_DelayShoot::bulletShotFx)
        .Method("StartShoot", &IW2_DelayShoot::StartShoot);
    // No method is listed: PlayShotFx is private, so the flash is left to the finished line.
    Register<BulletAddFx>("BulletAddFx").Field("bulletShotFx", &BulletAddFx::bulletShotFx);
    Register<GunSoundOneShot>("GunSoundOneShot").Method("StartSound", &GunSoundOneShot::StartSound);
    // Awake assigns rb from the object's own body. SwitchSpeed clears isFlyingSlow, which stops
    // Update from overwriting the launch velocity.
    Register<SlowBullet>("SlowBullet")
        .Field("_slowSpeed", &SlowBullet::_slowSpeed)
        .Field("_normalSpeed", &SlowBullet::_normalSpeed)
        .Field("useGravity", &SlowBullet::useGravity)
        .Field("isFlyingSlow", &SlowBullet::isFlyingSlow)
        .Field("rb", &SlowBullet::rb);
    Register<Arrow21>("Arrow21").Base<SlowBullet>();
    Register<Ballon21>("Ballon21")
        .Field("man", &Ballon21::man)
        .Method("DestroyBallon", &Ballon21::DestroyBallon);
}
