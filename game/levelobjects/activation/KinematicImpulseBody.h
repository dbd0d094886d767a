// The shared rule of bodies that wait kinematic until an editor event calls ForceObj, which
// releases them with an impulse of _normalSpeed × forceDir. Every call pushes again.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class KinematicImpulseBody : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Vector2 forceDir;
    float _normalSpeed = 0;

    void Start() override;

    void ForceObj();
};
