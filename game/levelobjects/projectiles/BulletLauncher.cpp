// The shooters keep no reference to what they fire: the bullet lives until something destroys it.
#include "game/levelobjects/projectiles/BulletLauncher.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

engine::GameObject* BulletLauncher::Fire(const engine::TemplateRef& bullet, const engine::Transform* muzzle,
                                         engine::Vector2 impulse) {
    if (!muzzle || !bullet.IsSet()) return nullptr;
    engine::GameObject* shot = bullet.Instantiate(muzzle->position(), muzzle->eulerAngles());
    if (!shot) return nullptr;
    LevelBody::Release(shot->GetComponent<engine::Rigidbody2D>(), impulse);
    return shot;
}
