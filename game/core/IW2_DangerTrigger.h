// On the character, with a trigger-capable collider: touching a zone tagged "DangerTrigger" kills it.
#pragma once

#include "game/core/DeathEffectBehaviour.h"

class IW2_DangerTrigger : public DeathEffectBehaviour {
public:
    static constexpr const char* DANGER_TAG = "DangerTrigger";

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
