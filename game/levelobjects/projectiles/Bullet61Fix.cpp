// Same contact rules as the launched bullet, without the effect.
#include "game/levelobjects/projectiles/Bullet61Fix.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void Bullet61Fix::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    BulletImpact::OnContact(*this, *collision.collider->gameObject(), nullptr);
}
