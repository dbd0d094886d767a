// Turns a collider's shapes into Box2D fixtures on the body that carries it. Colliders describe
// shapes in their own space; the builder applies the offset, the transform's scale and the
// collider's pose on the body, and checks every shape first, because Box2D aborts the process on a
// shape it rejects.
#pragma once

#include <cstddef>
#include <span>

#include "platform/engine/Math.h"

class b2Body;
class b2Shape;

namespace engine {

class Collider2D;

// Where a collider's space sits on its body: pose relative to the body and the transform's scale.
struct ShapeFrame {
    Vector2 position;
    float angle = 0;  // radians
    Vector2 scale{1, 1};

    bool Matches(const ShapeFrame& o) const;
};

class ShapeBuilder {
public:
    ShapeBuilder(Collider2D& collider, b2Body& body, const ShapeFrame& frame);

    // A point of the collider's space (before its offset) on the body.
    Vector2 ToBody(Vector2 local) const;
    // A radius scaled like the engines we mirror: by the larger absolute scale axis.
    float ScaleRadius(float radius) const;

    // Shapes in body space. Each returns false (and adds nothing) for a shape Box2D would reject.
    bool AddCircle(Vector2 center, float radius);
    // Any simple polygon, split into convex pieces when needed; `radius` rounds the corners. A
    // polygon Box2D takes as it is (a box, say) is built without allocating: shapes that scale or
    // change every step are rebuilt every step.
    bool AddPolygon(std::span<const Vector2> loop, float radius = 0);
    // An already checked convex polygon (IsAcceptedConvex, counter-clockwise).
    bool AddConvex(std::span<const Vector2> ccwLoop, float radius = 0);
    bool AddEdge(Vector2 a, Vector2 b);
    // A box along a segment with the given half-width (edge radius minus Box2D's polygon skin).
    bool AddSegmentBox(Vector2 a, Vector2 b, float halfWidth);

    size_t fixtureCount() const;
    // Reports a shape problem once per rebuild, naming the object and the collider type.
    void Fail(const char* problem) const;

private:
    bool Create(const b2Shape& shape);
    // False, with the problem reported, for a point beyond PhysicsLimits::MAX_COORDINATE.
    bool InReach(Vector2 bodyPoint) const;
    Collider2D& _collider;
    b2Body& _body;
    ShapeFrame _frame;
    float _cos = 1, _sin = 0;
};

}  // namespace engine
