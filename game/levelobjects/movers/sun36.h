// An object that, once the line is finished, orbits a target point about the world z axis,
// turning with its orbit, until it touches the line.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collision2D.h"

class sun36 : public LineFinishedBehaviour {
public:
    engine::Ref<engine::Transform> target;
    float angleSpeed = 0;
    bool canRotate = false;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void StartMoving();

protected:
    void OnLineFinished() override { StartMoving(); }

private:
    int _lineLayer = -1;
    bool _stopped = false;
};
