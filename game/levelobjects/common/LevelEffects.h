// Effect instances of level objects: a hidden copy made when the object is created (shown later
// without a load at the moment that needs it), and one-off copies left where something happened.
#pragma once

#include "game/core/DeathEffectBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

class LevelEffects {
public:
    static constexpr const char* BULLET_SHOT_FX_PATH = "gamefx/IW_bulletShotFx";
    static constexpr const char* DEATH_FX_PATH = DeathEffectBehaviour::DEATH_EFFECT_PATH;

    LevelEffects() = delete;

    // A copy of the template at `resourcePath`, at the template's own place, not parented and
    // inactive; empty when the template cannot be loaded (already logged by Resources).
    static engine::Ref<engine::GameObject> PrepareHidden(const char* resourcePath);
    // Places a prepared effect at the given world position and rotation and activates it.
    static void Show(engine::GameObject* effect, engine::Vector3 position, engine::Vector3 eulerAngles);
    // A new copy of `effect` at `position` with no rotation; nothing when the template is unset.
    static engine::GameObject* SpawnAt(const engine::TemplateRef& effect, engine::Vector3 position);
};
