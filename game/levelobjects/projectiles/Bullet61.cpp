// Kinematic while waiting so the drawing player sees it hang where the level put it.
#include "game/levelobjects/projectiles/Bullet61.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void Bullet61::Awake() {
    rb = LevelBody::HoldKinematic(*this);
}

void Bullet61::StartForce() {
    LevelBody::Release(rb.Get(), forceDir);
}

void Bullet61::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    BulletImpact::OnContact(*this, *collision.collider->gameObject(), &fxPrefaps);
}
