// A trigger area that places the character entering it at a destination, velocity untouched.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"

class IW2_Teleport : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetToTele;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
