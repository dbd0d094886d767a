// A bullet that creeps along x while the player draws and is shot along its own right axis when the
// line is finished, with or without gravity.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "game/levelobjects/projectiles/ProjectilesTypes.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class SlowBullet : public LineFinishedBehaviour {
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
    void Update() override;

protected:
    void OnLineFinished() override { SwitchSpeed(); }

private:
    void SwitchSpeed();
};
