// A saw that runs sideways from the moment the line is finished and never stops; its body keeps
// the type the level template gives it.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class IW2_Saw : public engine::Behaviour {
public:
    float _speed = 0;
    bool canMove = false;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void StartMove();

private:
    LineFinishedHandler<IW2_Saw> _lineFinished;
};
