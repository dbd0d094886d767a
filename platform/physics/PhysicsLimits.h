// What the physics world accepts. Box2D aborts the process on a non-finite pose or shape and loses
// all precision far from the origin, so level data is held to these bounds when it loads, and the
// world clamps or refuses anything beyond them that code sets at run time.
#pragma once

#include <cmath>
#include <cstddef>

#include "platform/engine/Math.h"

namespace engine {

struct PhysicsLimits {
    // Metres from the origin for a body, and from its body for any point of a shape (after the
    // offset and the transform's scale).
    static constexpr float MAX_COORDINATE = 100000.0f;
    // Metres: sizes, radii, offsets and shape points as data gives them.
    static constexpr float MAX_SIZE = 10000.0f;
    static constexpr float MAX_MASS = 1.0e6f;  // kg
    static constexpr float MAX_DENSITY = 1.0e6f;
    static constexpr float MAX_SPEED = 10000.0f;        // m/s
    static constexpr float MAX_ANGULAR_SPEED = 1.0e6f;  // degrees per second
    static constexpr float MAX_GRAVITY_SCALE = 1000.0f;
    static constexpr float MAX_DRAG = 1.0e6f;
    // A polygon is split into convex pieces in cubic time; lines drawn by code have edge colliders.
    static constexpr std::size_t MAX_POLYGON_POINTS = 64;
    static constexpr std::size_t MAX_EDGE_POINTS = 10000;

    static bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
    static bool InReach(Vector2 v) {
        return Finite(v) && std::fabs(v.x) <= MAX_COORDINATE && std::fabs(v.y) <= MAX_COORDINATE;
    }
    // The nearest point in reach; a non-finite coordinate becomes 0.
    static Vector2 ClampToReach(Vector2 v) {
        auto clamp = [](float c) {
            if (!std::isfinite(c)) return 0.0f;
            return std::fmax(-MAX_COORDINATE, std::fmin(MAX_COORDINATE, c));
        };
        return {clamp(v.x), clamp(v.y)};
    }
};

}  // namespace engine
