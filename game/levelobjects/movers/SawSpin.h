// The endless spin of saw blades: half a turn per second, linear, each loop continuing from where
// the last one ended. Started before the first frame and never stopped by the level.
#pragma once

#include "platform/engine/Transform.h"

class SawSpin {
public:
    static constexpr float HALF_TURN_SECONDS = 1.0f;

    // Nothing without a transform; the tween ends by itself when the transform is destroyed.
    static void Start(engine::Transform* target);
};
