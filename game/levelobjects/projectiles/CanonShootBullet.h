// A cannon that fires one new bullet from its muzzle when the line is finished; no flash, no sound.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

class CanonShootBullet : public LineFinishedBehaviour {
public:
    engine::TemplateRef bulletPrefap;
    engine::Ref<engine::Transform> shootStart;
    engine::Vector2 forceBullet;

    void StartShoot();

protected:
    void OnLineFinished() override { StartShoot(); }
};
