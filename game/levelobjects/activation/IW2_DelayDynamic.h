// A body held kinematic that starts to fall a set real-time delay after the line is finished.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class IW2_DelayDynamic : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody2D> rb;
    float delayCall = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SwitchBodyType();

private:
    LineFinishedHandler<IW2_DelayDynamic> _lineFinished;
};
