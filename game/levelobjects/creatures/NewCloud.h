// A cloud that drifts to a set point once the line is finished.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class NewCloud : public LineFinishedBehaviour {
public:
    engine::Ref<engine::Transform> target;
    float timeMoving = 1.0f;

    void StartMovingToTarget();

protected:
    void OnLineFinished() override { StartMovingToTarget(); }
};
