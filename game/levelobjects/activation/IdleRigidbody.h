// Keeps a body where the level placed it while the player draws, then sets it free.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class IdleRigidbody : public LineFinishedBehaviour {
public:
    bool canUsePhysic = false;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void Update() override;

    void StartUsePhysics();

protected:
    void OnLineFinished() override { StartUsePhysics(); }
};
