// An arrow: a slow bullet that pops the balloons it reaches.
#pragma once

#include "game/levelobjects/projectiles/SlowBullet.h"

class Arrow21 : public SlowBullet {
public:
    static constexpr const char* BALLOON_TAG = "Ballon21";

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
