// A body held kinematic (optionally as a pass-through trigger area) until the line is finished,
// then released with a one-step push along the world axes it is set for.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

class ObjForce : public LineFinishedBehaviour {
public:
    bool forceX = false;
    bool forceY = false;
    engine::Vector2 forced;
    bool startFromTrigger = false;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Collider2D> myCol;

    void Awake() override;

    void ForceObj();

protected:
    void OnStart() override;
    void OnLineFinished() override { ForceObj(); }
};
