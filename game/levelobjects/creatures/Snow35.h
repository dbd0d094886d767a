// Snow held still until the line is finished, then given one push along its own right and up axes.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class Snow35 : public LineFinishedBehaviour {
public:
    float forceX = 0;
    float forceY = 0;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;

    void StartSnowing();

protected:
    void OnLineFinished() override { StartSnowing(); }
};
