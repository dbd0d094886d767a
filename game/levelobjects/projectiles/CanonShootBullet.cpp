// Fires through the launcher the delayed cannon uses too.
#include "game/levelobjects/projectiles/CanonShootBullet.h"

#include "game/levelobjects/projectiles/BulletLauncher.h"

void CanonShootBullet::StartShoot() {
    BulletLauncher::Fire(bulletPrefap, shootStart.Get(), forceBullet);
}
