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
    if (_exploded) {
        // The bomb is still in the world until the end of the frame: a deadly contact after a
        // harmless explosion still decides the level, though nothing explodes a second time.
        if (outcome != Outcome::LevelLost) return;
        if (logLine) engine::Log::Info(logLine);
        DangerContact::LoseLevel();
        return;
    }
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
