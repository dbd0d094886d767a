// Base of the character components that end in the death effect: each owns one hidden instance of
// "gamefx/IW_desvfx" from the start of the level and shows it where the character dies.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class DeathEffectBehaviour : public engine::Behaviour {
public:
    static constexpr const char* DEATH_EFFECT_PATH = "gamefx/IW_desvfx";

    engine::Ref<engine::GameObject> desVfx;

    void Awake() override;

protected:
    // Moves the effect to this component's world position and rotation and activates it.
    void ShowDeathEffect();
    // Effect, then removal of the character's object at the end of the frame.
    void DieHere();
};
