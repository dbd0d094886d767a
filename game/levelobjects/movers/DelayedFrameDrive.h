// The shared rule of IW2_MoveDeltaTime and Player85Fix: kinematic until half a second of real time
// after the line is finished, then dynamic and driven along one axis every frame.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class DelayedFrameDrive : public LineFinishedBehaviour {
public:
    static constexpr float START_DELAY_SECONDS = 0.5f;

    float _normalSpeed = 5;
    bool canMoving = false;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;

    void SwitchSpeed();

protected:
    void OnLineFinished() override { SwitchSpeed(); }
    // The driven axis gets _normalSpeed × frame duration; the other keeps the simulation's value.
    void Drive(bool alongX);
    // Final: a start delay still running turns the body dynamic but does not set it moving.
    void StopForGood();

private:
    void BeginMoving();

    bool _stopped = false;
};
