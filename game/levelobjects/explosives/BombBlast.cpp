// The explosion effect is left in the level: nothing removes it.
#include "game/levelobjects/explosives/BombBlast.h"

#include "game/core/DangerContact.h"
#include "game/core/PlayerTag.h"
#include "game/levelobjects/common/LevelBody.h"
#include "game/levelobjects/common/LevelEffects.h"
#include "game/levelobjects/common/LevelSounds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void BombBlast::Release(engine::Rigidbody2D* body, bool thrown, engine::Vector2 impulse) {
    if (thrown)
        LevelBody::Release(body, impulse);
    else
        LevelBody::Release(body);
}

void BombBlast::Explode(engine::Component& bomb, const engine::TemplateRef& effect, Outcome outcome,
                        const char* logLine) {
    if (_exploded) return;
    _exploded = true;
    LevelSounds::PlayExplosion();
    if (logLine) engine::Log::Info(logLine);
    LevelEffects::SpawnAt(effect, bomb.transform()->position());
    if (outcome == Outcome::LevelLost) DangerContact::LoseLevel();
    engine::Destroy(bomb.gameObject());
}

void BombBlast::ExplodeOnCharacterOrFire(engine::Component& bomb, const engine::GameObject& other,
                                         const engine::TemplateRef& effect, engine::EditorEvent<>& onBoomed) {
    if (_exploded || !(other.CompareTag(PLAYER_TAG) || other.CompareTag(FIREBOMB_TAG))) return;
    onBoomed.Invoke();
    Explode(bomb, effect, Outcome::LevelLost);
}
