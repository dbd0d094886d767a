// A bullet that something else moves: it kills the character or breaks a box it reaches, with no
// effect and no launch of its own.
#pragma once

#include "game/levelobjects/projectiles/BulletImpact.h"
#include "platform/engine/Component.h"

class Bullet61Fix : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
