// A swinger that carries a figure out to a far point when the line is finished, lets it go there
// with a spin, and swings back home.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"

class Tazan90 : public LineFinishedBehaviour {
public:
    float timeTravel = 0;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Rigidbody2D> man;
    float torqueForce = 0;
    engine::Vector3 originTransform;

    void StartTravel();
    // The far end is reached: fling the figure and swing back.
    void StartAction();

protected:
    void OnStart() override;
    void OnLineFinished() override { StartTravel(); }
};
