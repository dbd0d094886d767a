// Snow held still until the line is finished, then given one push along its own right and up axes.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class Snow35 : public engine::Behaviour {
public:
    float forceX = 0;
    float forceY = 0;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartSnowing();

private:
    LineFinishedHandler<Snow35> _lineFinished;
};
