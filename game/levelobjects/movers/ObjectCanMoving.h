// A kinematic object that, once the line is finished, becomes dynamic and is driven along x every
// physics step, with or without gravity.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class ObjectCanMoving : public LineFinishedBehaviour {
public:
    engine::Vector3 _direction;
    bool useGravity = false;
    bool enableMove = false;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void FixedUpdate() override;

    void SwitchToMove();

protected:
    void OnLineFinished() override { SwitchToMove(); }
};
