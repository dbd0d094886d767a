// Released like the plain bomb; set off by the shared character-or-fire rule.
#include "game/levelobjects/explosives/IW4_NewBomb.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void IW4_NewBomb::Awake() {
    rb = LevelBody::HoldKinematic(*this);
}

void IW4_NewBomb::SwitchDrop() {
    BombBlast::Release(rb.Get(), canForce, forcedDir);
}

void IW4_NewBomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    _blast.ExplodeOnCharacterOrFire(*this, *collision.collider->gameObject(), bombVfxPrefaps, OnBoomed);
}
