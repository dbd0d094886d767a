// A cloud that drifts to a set point once the line is finished.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class NewCloud : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float timeMoving = 1.0f;

    void Start() override;
    void OnDestroy() override;

    void StartMovingToTarget();

private:
    LineFinishedHandler<NewCloud> _lineFinished;
};
