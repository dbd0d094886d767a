// A bullet placed in the level: held still until the line is finished, then launched; it kills the
// character or breaks a box it reaches, leaving its hit effect there.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "game/levelobjects/projectiles/BulletImpact.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody2D.h"

class Bullet61 : public LineFinishedBehaviour {
public:
    engine::Vector2 forceDir;
    engine::TemplateRef fxPrefaps;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    void OnLineFinished() override { StartForce(); }

private:
    void StartForce();
};
