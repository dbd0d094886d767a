// On the character's collider: a collision with any object marked DangerObject kills the character.
#pragma once

#include "game/core/DeathEffectBehaviour.h"

class TriggerWithDangerObj : public DeathEffectBehaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
