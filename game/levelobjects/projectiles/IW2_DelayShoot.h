// A cannon that fires a while after the line is finished (in real time), with its muzzle flash and
// the cannon-shot sound.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

class IW2_DelayShoot : public LineFinishedBehaviour {
public:
    engine::TemplateRef bulletPrefap;
    engine::Ref<engine::Transform> shootStart;
    engine::Vector2 forceBullet;
    float delayShoot = 0;
    engine::Ref<engine::Transform> fxPos;
    engine::Ref<engine::GameObject> bulletShotFx;

    void Awake() override;

    void StartShoot();

protected:
    void OnLineFinished() override { StartShoot(); }

private:
    void Shoot();
};
