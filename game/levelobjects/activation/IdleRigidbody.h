// Keeps a body where the level placed it while the player draws, then sets it free.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class IdleRigidbody : public engine::Behaviour {
public:
    bool canUsePhysic = false;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartUsePhysics();

private:
    LineFinishedHandler<IdleRigidbody> _lineFinished;
};
