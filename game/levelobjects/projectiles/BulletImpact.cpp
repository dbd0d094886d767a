// Nothing is destroyed twice: Destroy marks an object once and removes it at the end of the frame,
// and the level controller ignores a loss once the level is decided.
#include "game/levelobjects/projectiles/BulletImpact.h"

#include "game/core/DangerContact.h"
#include "game/core/PlayerTag.h"
#include "game/levelobjects/common/LevelEffects.h"
#include "platform/engine/Engine.h"

void BulletImpact::OnContact(engine::Component& bullet, engine::GameObject& other,
                             const engine::TemplateRef* effect) {
    const bool character = other.CompareTag(PLAYER_TAG);
    if (!character && !other.CompareTag(BOX_TAG)) return;
    if (effect) LevelEffects::SpawnAt(*effect, other.transform()->position());
    engine::Destroy(&other);
    if (character) DangerContact::LoseLevel();
    engine::Destroy(bullet.gameObject());
}
