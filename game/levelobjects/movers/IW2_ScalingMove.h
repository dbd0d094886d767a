// An ObjectCanScale that any contact sends straight back, optionally shoving what it touched
// sideways.
#pragma once

#include "game/levelobjects/movers/ObjectCanScale.h"
#include "platform/physics/Collision2D.h"

class IW2_ScalingMove : public ObjectCanScale {
public:
    bool canForce = false;
    float forceSpeed = 0;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
