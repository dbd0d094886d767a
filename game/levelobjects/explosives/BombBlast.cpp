// The explosion effect is left in the level: nothing removes it.
#include "game/levelobjects/explosives/BombBlast.h"

#include "game/core/DangerContact.h"
#include "game/levelobjects/projectiles/LevelEffects.h"
#include "game/levelobjects/projectiles/LevelSounds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void BombBlast::Release(engine::Rigidbody2D* body, bool thrown, engine::Vector2 impulse) {
    if (!body) return;
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    if (thrown) body->AddForce(impulse, engine::ForceMode2D::Impulse);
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
