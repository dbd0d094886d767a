// On a character the drawn line must not touch: the first collision with the finished line kills it.
#pragma once

#include "game/core/DeathEffectBehaviour.h"

class TriggerWithLineDrawn : public DeathEffectBehaviour {
public:
    int layerLineDrawn = -1;
    bool canCol = true;

    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
