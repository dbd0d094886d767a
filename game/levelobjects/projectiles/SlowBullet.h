// A bullet that creeps along x while the player draws and is shot along its own right axis when the
// line is finished, with or without gravity.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "game/levelobjects/projectiles/ProjectilesTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class SlowBullet : public engine::Behaviour {
private:
    // Level data sets them; only the registration reaches them.
    friend void RegisterProjectilesTypes();
    float _slowSpeed = 0;
    float _normalSpeed = 5;

public:
    bool useGravity = true;
    bool isFlyingSlow = true;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SwitchSpeed();

    LineFinishedHandler<SlowBullet> _lineFinished;
};
