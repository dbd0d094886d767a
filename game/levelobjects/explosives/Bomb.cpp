// The "CanBomb" layer is looked up as soon as the bomb exists: contacts count from then on, and the
// physics steps of a level's first frame run before any Start, when an unset layer would read as
// "Default" and set the bomb off on ordinary objects.
#include "game/levelobjects/explosives/Bomb.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void Bomb::Awake() {
    rb = LevelBody::HoldKinematic(*this);
    canBomb = engine::LayerMask::NameToLayer(CAN_BOMB_LAYER);
}

void Bomb::SwitchDrop() {
    BombBlast::Release(rb.Get(), canForce, forcedDir);
}

void Bomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    const engine::GameObject* other = collision.collider->gameObject();
    if (other->layer() == canBomb) {
        _blast.Explode(*this, bombVfxPrefaps, BombBlast::Outcome::LevelLost, LOG_BOOM);
    } else if (other->CompareTag(GAI_TAG)) {
        _blast.Explode(*this, bombVfxPrefaps, BombBlast::Outcome::LevelGoesOn);
    }
}
