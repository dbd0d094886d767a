// Holds a body in whatever type the level gives it until the line is finished, then lets it fall.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class DynamicAfterDraw : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SwitchBodyType();

private:
    LineFinishedHandler<DynamicAfterDraw> _lineFinished;
};
