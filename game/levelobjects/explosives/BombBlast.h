// What the bombs share: the release when the line is finished, the explosion (sound, effect at the
// bomb, the loss where the bomb is deadly, the bomb's removal), and the rule of the bombs that the
// character and fire set off.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody2D.h"

class BombBlast {
public:
    static constexpr const char* FIREBOMB_TAG = "Firebomb";

    enum class Outcome { LevelGoesOn, LevelLost };

    // The hanging bomb drops: its body turns dynamic and, when thrown, gets `impulse` (world axes).
    static void Release(engine::Rigidbody2D* body, bool thrown, engine::Vector2 impulse);

    // A bomb stays in the world until the end of the frame and may touch more in that frame (in the
    // same step or a later one): it explodes once (one sound, one effect), but every contact's
    // outcome counts, so a deadly touch after a harmless one still loses the level. `logLine`
    // (optional) goes to the log after the sound, and with a later loss.
    void Explode(engine::Component& bomb, const engine::TemplateRef& effect, Outcome outcome,
                 const char* logLine = nullptr);
    // The character or fire ("Player", "Firebomb") sets it off: `onBoomed` first, then the
    // explosion, and the level is lost. Anything else does nothing.
    void ExplodeOnCharacterOrFire(engine::Component& bomb, const engine::GameObject& other,
                                  const engine::TemplateRef& effect, engine::EditorEvent<>& onBoomed);
    bool exploded() const { return _exploded; }

private:
    bool _exploded = false;
};
