// A body held kinematic that starts to fall a set real-time delay after the line is finished.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class IW2_DelayDynamic : public LineFinishedBehaviour {
public:
    engine::Ref<engine::Rigidbody2D> rb;
    float delayCall = 0;

    void Awake() override;

    void SwitchBodyType();

protected:
    void OnLineFinished() override { SwitchBodyType(); }
};
