// One effect per contact with the character.
#include "game/levelobjects/explosives/NewBomb67Fix.h"

#include "game/core/PlayerTag.h"
#include "game/levelobjects/common/LevelEffects.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

// Spawns the effect at the character's position rather than at this object's own. No state is kept
// and neither object is removed, so a later contact spawns another.
void NewBomb67Fix::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    const engine::GameObject* other = collision.collider->gameObject();
    if (!other->CompareTag(PLAYER_TAG)) return;
    LevelEffects::SpawnAt(preDesVfx, other->transform()->position());
}
