// canCol keeps a box hit by several bullets in one step to a single break effect.
#include "game/levelobjects/projectiles/Box61Fix.h"

#include "game/levelobjects/common/LevelEffects.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void Box61Fix::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !canCol) return;
    engine::GameObject* bullet = collision.collider->gameObject();
    if (!bullet->CompareTag(BULLET_TAG)) return;
    canCol = false;
    LevelEffects::SpawnAt(fxPrefaps, transform()->position());
    engine::Destroy(bullet);
    engine::Destroy(gameObject());
}
