// An object tagged as a balloon but carrying no balloon component is a content slip: nothing pops.
#include "game/levelobjects/projectiles/Arrow21.h"

#include "game/levelobjects/projectiles/Ballon21.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void Arrow21::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    engine::GameObject* other = collision.collider->gameObject();
    if (!other->CompareTag(BALLOON_TAG)) return;
    if (auto* balloon = other->GetComponent<Ballon21>()) balloon->DestroyBallon();
}
