// A cannon that fires one new bullet from its muzzle when the line is finished; no flash, no sound.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

class CanonShootBullet : public engine::Behaviour {
public:
    engine::TemplateRef bulletPrefap;
    engine::Ref<engine::Transform> shootStart;
    engine::Vector2 forceBullet;

    void Start() override;
    void OnDestroy() override;
    void StartShoot();

private:
    LineFinishedHandler<CanonShootBullet> _lineFinished;
};
