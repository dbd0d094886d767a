// A dropper: when the line is finished it carries its bombs (its children) to a target and
// releases them there, in list order.
#pragma once

#include <vector>

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"

class ManDropBomb49 : public LineFinishedBehaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody2D>> rbs;
    float timeMoving = 0;
    engine::Ref<engine::Transform> target;

protected:
    void OnLineFinished() override { StartMoving(); }

private:
    void StartMoving();
    void ReleaseBombs();
};
