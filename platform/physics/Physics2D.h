// Queries against the physics world: ray casts, circle casts and overlap tests, filtered by a layer
// mask. Queries see trigger colliders. A cast that starts inside a collider does not report that
// collider (a beam does not hit its own source); overlap tests report whatever the shape touches,
// containing colliders included.
#pragma once

#include <limits>
#include <vector>

#include "platform/engine/ProjectSettings.h"
#include "platform/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
public:
    static constexpr float INFINITY_DISTANCE = std::numeric_limits<float>::infinity();
    // Casts longer than this (an "infinite" one included) are cut to it.
    static constexpr float MAX_CAST_DISTANCE = 100000.0f;

    // Every layer but "Ignore Raycast".
    static LayerMask DefaultRaycastLayers();
    static constexpr LayerMask AllLayers() { return LayerMask::Everything(); }

    // The closest hit along the ray; a zero direction hits nothing.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITY_DISTANCE);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
    // One hit per collider, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask mask);

    // A circle moved along `direction`; with a zero direction, the circle at `origin` is tested and
    // the nearest collider it touches is reported at distance 0.
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = INFINITY_DISTANCE);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask);

    static Collider2D* OverlapCircle(Vector2 point, float radius);
    static Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask mask);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, LayerMask mask);
    static Collider2D* OverlapPoint(Vector2 point);
    static Collider2D* OverlapPoint(Vector2 point, LayerMask mask);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, LayerMask mask);

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    // Changes the project's layer matrix and reapplies it to every collider.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace engine
