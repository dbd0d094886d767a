// Spins a separate visual transform of a saw (the picture turns, the collider holds still).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class SawVisual : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _sawVisual;

    void Start() override;
};
