// Released like the plain bomb; set off by the shared character-or-fire rule.
#include "game/levelobjects/explosives/IW4_NewBomb.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void IW4_NewBomb::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void IW4_NewBomb::Start() {
    _lineFinished.Bind(this, &IW4_NewBomb::SwitchDrop);
}

void IW4_NewBomb::OnDestroy() {
    _lineFinished.Unbind();
}

void IW4_NewBomb::SwitchDrop() {
    BombBlast::Release(rb.Get(), canForce, forcedDir);
}

void IW4_NewBomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    _blast.ExplodeOnCharacterOrFire(*this, *collision.collider->gameObject(), bombVfxPrefaps, OnBoomed);
}
