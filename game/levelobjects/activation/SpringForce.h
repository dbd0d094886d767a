// A spring pad: every body that runs into it gets the same world-axis impulse, once per contact.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collision2D.h"

class SpringForce : public engine::Behaviour {
public:
    engine::Vector2 forcedDir;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
