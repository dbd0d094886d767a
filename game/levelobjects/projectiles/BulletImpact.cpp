// The character's loss goes through the level controller, which ignores it once the level is
// decided, so a second bullet ends nothing more.
#include "game/levelobjects/projectiles/BulletImpact.h"

#include "game/core/DangerContact.h"
#include "game/core/PlayerTag.h"
#include "game/levelobjects/common/LevelEffects.h"
#include "platform/engine/Engine.h"

void BulletImpact::OnContact(engine::Component& bullet, engine::GameObject& other,
                             const engine::TemplateRef* effect) {
    if (_spent) return;
    const bool character = other.CompareTag(PLAYER_TAG);
    if (!character && !other.CompareTag(BOX_TAG)) return;
    _spent = true;
    if (effect) LevelEffects::SpawnAt(*effect, other.transform()->position());
    engine::Destroy(&other);
    if (character) DangerContact::LoseLevel();
    engine::Destroy(bullet.gameObject());
}
