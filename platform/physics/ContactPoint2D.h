// One point of a solid contact as behaviours see it.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

struct ContactPoint2D {
    Vector2 point;
    // Points from the other collider toward the receiving one: the direction the receiver is pushed.
    Vector2 normal;
    // Negative when the shapes overlap.
    float separation = 0;
};

}  // namespace engine
