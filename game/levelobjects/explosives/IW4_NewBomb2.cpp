// The body is only looked up, never changed.
#include "game/levelobjects/explosives/IW4_NewBomb2.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

// Looks up the body on waking and passes each contact that has a collider to _blast, which tests
// the tags and remembers whether the bomb has already exploded.
void IW4_NewBomb2::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void IW4_NewBomb2::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    _blast.ExplodeOnCharacterOrFire(*this, *collision.collider->gameObject(), bombVfxPrefaps, OnBoomed);
}
