// A blade that throws whatever body touches it toward −x.
#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/Collision2D.h"

class Saw52Fix : public engine::Behaviour {
public:
    float velocityForce = -5;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
