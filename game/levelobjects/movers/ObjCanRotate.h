// An object that, once the line is finished, floats free of gravity and spins about its own z axis
// until it touches the line.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

class ObjCanRotate : public LineFinishedBehaviour {
public:
    float torqueForce = 0;
    bool canRotate = false;
    engine::Layer layerLineDrawn;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void SwitchRotate();

protected:
    void OnLineFinished() override { SwitchRotate(); }

private:
    bool _stopped = false;
};
