// Swings its object to a target position and back forever, from the start of the level.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class IW2_MoveLoop : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetPos;
    float timeMove = 0;

    void Start() override;
};
