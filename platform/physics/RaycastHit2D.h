// The result of a ray or circle cast. Reads true when something was hit.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    // The hit body's transform when the collider has one, else the collider's.
    Transform* transform = nullptr;
    Vector2 point;
    Vector2 normal;
    // Along the cast from its origin; 0 for a shape that already overlapped at the start.
    float distance = 0;
    // distance divided by the cast's length.
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
