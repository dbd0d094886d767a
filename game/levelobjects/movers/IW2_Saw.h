// A saw that runs sideways from the moment the line is finished and never stops; its body keeps
// the type the level template gives it.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class IW2_Saw : public LineFinishedBehaviour {
public:
    float _speed = 0;
    bool canMove = false;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void FixedUpdate() override;

    void StartMove();

protected:
    void OnLineFinished() override { StartMove(); }
};
